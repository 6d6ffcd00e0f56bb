#include "builtin_patches.h"

#include <array>

namespace {

// One operator: detune, multiple, total level, rate scaling, attack, decay 1, decay 2,
// sustain level, release; no SSG-EG, no tremolo.
constexpr FmOperator Op(std::uint8_t dt, std::uint8_t mul, std::uint8_t tl, std::uint8_t rs,
    std::uint8_t ar, std::uint8_t d1r, std::uint8_t d2r, std::uint8_t sl, std::uint8_t rr)
{
    return { dt, mul, tl, rs, ar, d1r, d2r, sl, rr, 0, 0 };
}

FmPatch Voice(const char* name, std::uint8_t algorithm, std::uint8_t feedback,
    std::array<FmOperator, 4> operators)
{
    FmPatch patch;
    patch.name = name;
    patch.algorithm = algorithm;
    patch.feedback = feedback;
    patch.operators = operators;
    return patch;
}

std::array<FmPatch, 8> MakeBuiltIns()
{
    return { {
        kDefaultPatch,
        // OP1 (half pitch, feedback) and OP2 roughen OP4, OP3 thickens it: a plucked low
        // voice that settles to a steady body.
        Voice("Bass", 3, 6,
            { {
                Op(0, 0, 28, 0, 31, 10, 2, 3, 8),
                Op(0, 1, 30, 0, 31, 12, 3, 4, 8),
                Op(0, 1, 24, 0, 31, 8, 0, 2, 8),
                Op(0, 1, 2, 0, 31, 4, 2, 2, 9),
            } }),
        // Modulators that rise more slowly than the carrier: the tone opens after the onset,
        // and strong feedback gives the buzz of a horn.
        Voice("Brass", 3, 7,
            { {
                Op(0, 1, 30, 0, 18, 6, 0, 1, 8),
                Op(0, 1, 26, 0, 16, 5, 0, 1, 8),
                Op(0, 1, 30, 0, 20, 5, 0, 1, 8),
                Op(0, 1, 4, 0, 20, 3, 0, 1, 7),
            } }),
        // Two pairs detuned against each other (up and down) for an ensemble's beating, with
        // a slow attack and release; the second pair's modulator at 3 times the pitch thins
        // every third partial.
        Voice("Strings", 4, 3,
            { {
                Op(1, 1, 26, 0, 12, 2, 0, 1, 5),
                Op(1, 1, 6, 0, 12, 2, 0, 1, 5),
                Op(5, 3, 34, 0, 12, 2, 0, 1, 5),
                Op(5, 1, 6, 0, 11, 2, 0, 1, 5),
            } }),
        // Modulators at 7 and 5 times the pitch over carriers at 2 and 1: a cluster of high
        // partials that rings long after the strike.
        Voice("Bell", 4, 0,
            { {
                Op(3, 7, 34, 1, 31, 6, 4, 4, 4),
                Op(0, 2, 4, 1, 31, 4, 2, 3, 4),
                Op(7, 5, 40, 1, 31, 5, 3, 4, 4),
                Op(0, 1, 10, 1, 31, 3, 2, 2, 4),
            } }),
        // Four carriers as drawbars at 1, 2, 4 and 3 times the pitch, held while the key is.
        Voice("Organ", 7, 4,
            { {
                Op(0, 1, 20, 0, 31, 0, 0, 0, 10),
                Op(0, 2, 22, 0, 31, 0, 0, 0, 10),
                Op(0, 4, 28, 0, 31, 0, 0, 0, 10),
                Op(0, 3, 26, 0, 31, 0, 0, 0, 10),
            } }),
        // A hollow held tone: modulators at twice the carriers' pitch give odd partials only,
        // like a square wave; feedback sharpens it, the second pair is a little detuned.
        Voice("Lead", 4, 6,
            { {
                Op(0, 2, 22, 0, 31, 0, 0, 0, 8),
                Op(0, 1, 4, 0, 31, 2, 0, 1, 8),
                Op(2, 2, 26, 0, 31, 0, 0, 0, 8),
                Op(2, 1, 12, 0, 31, 2, 0, 1, 8),
            } }),
        // A fully fed-back modulator at 15 times the pitch gives noise; a half-pitch carrier
        // the drum's body. Everything dies within a fraction of a second.
        Voice("Percussion", 4, 7,
            { {
                Op(0, 15, 6, 0, 31, 18, 16, 8, 15),
                Op(0, 1, 6, 0, 31, 16, 14, 10, 15),
                Op(0, 1, 18, 0, 31, 20, 20, 15, 15),
                Op(0, 0, 4, 0, 31, 14, 12, 10, 15),
            } }),
    } };
}

} // namespace

std::span<const FmPatch> BuiltInPatches()
{
    static const std::array<FmPatch, 8> patches = MakeBuiltIns();
    return patches;
}
