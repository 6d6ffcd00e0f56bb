#pragma once

#include <array>
#include <cstdint>
#include <string>

// One FM operator's settings, each in the range of its YM2612 register field.
struct FmOperator {
    std::uint8_t detune = 0; // 0..7: 0 and 4 none, 1..3 up, 5..7 down
    std::uint8_t multiple = 1; // 0..15, 0 = one half
    std::uint8_t totalLevel = 0; // 0..127, attenuation in 0.75 dB steps
    std::uint8_t rateScaling = 0; // 0..3
    std::uint8_t attackRate = 31; // 0..31
    std::uint8_t firstDecayRate = 0; // 0..31
    std::uint8_t secondDecayRate = 0; // 0..31
    std::uint8_t firstDecayLevel = 0; // 0..15, the sustain level
    std::uint8_t releaseRate = 15; // 0..15
    std::uint8_t ssgEg = 0; // 0..15, bit 3 enables it
    std::uint8_t amplitudeModulation = 0; // 0 or 1: the LFO's tremolo reaches this operator

    bool operator==(const FmOperator&) const = default;
};

// A four-operator voice: operators in the order OP1, OP2, OP3, OP4 (the chip's registers
// hold them as OP1, OP3, OP2, OP4), the channel-wide fields and a name.
struct FmPatch {
    std::string name;
    std::uint8_t algorithm = 0; // 0..7
    std::uint8_t feedback = 0; // 0..7, of OP1 into itself
    std::uint8_t amSensitivity = 0; // 0..3, how deep the LFO's tremolo goes
    std::uint8_t fmSensitivity = 0; // 0..7, how deep the LFO's vibrato goes
    std::uint8_t left = 1; // 0 or 1: heard on the left speaker
    std::uint8_t right = 1; // 0 or 1: heard on the right speaker
    std::array<FmOperator, 4> operators {};

    bool operator==(const FmPatch&) const = default;
};

// The voice every channel plays unless a song says otherwise: a struck, piano-like tone.
// Algorithm 4 gives two pairs: OP1 at 14 times the pitch puts a short bright strike on
// carrier OP2, OP3 gives carrier OP4 its body; both carriers sound the fundamental and fade
// like a struck string, faster for higher notes. No detune, so the pitch is the F-number's
// exactly; no LFO, both speakers.
inline const FmPatch kDefaultPatch = {
    "Piano",
    4,
    1,
    0,
    0,
    1,
    1,
    { {
        // detune, multiple, level, rate scaling, attack, decay 1, decay 2, level 1, release
        { 0, 14, 40, 1, 31, 14, 6, 6, 6 }, // OP1: strike, modulates OP2
        { 0, 1, 6, 1, 31, 11, 4, 4, 7 }, // OP2: carrier
        { 0, 1, 30, 1, 31, 9, 4, 3, 6 }, // OP3: body, modulates OP4
        { 0, 1, 14, 1, 31, 11, 4, 4, 7 }, // OP4: carrier
    } },
};

// The six patches of a song, one per track.
using SongPatches = std::array<FmPatch, 6>;

inline const SongPatches kDefaultPatches
    = { kDefaultPatch, kDefaultPatch, kDefaultPatch, kDefaultPatch, kDefaultPatch, kDefaultPatch };
