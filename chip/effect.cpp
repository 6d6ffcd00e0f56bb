/*
 * Converts an effect to its three-character grid text and back. Both directions use one letter
 * table, so the text of an effect listed there reads back as the same effect.
 */
#include "effect.h"

#include <array>

namespace {

struct KindLetter {
    EffectKind kind;
    char letter;
};

// EffectKind::None has no row, so it comes out as "...", which EffectFromText turns down because a
// dot is no hex digit.
constexpr std::array<KindLetter, 10> kLetters = { {
    { EffectKind::Arpeggio, '0' },
    { EffectKind::SlideUp, '1' },
    { EffectKind::SlideDown, '2' },
    { EffectKind::Portamento, '3' },
    { EffectKind::Vibrato, '4' },
    { EffectKind::VolumeSlide, 'A' },
    { EffectKind::Panning, '8' },
    { EffectKind::NoteCut, 'C' },
    { EffectKind::NoteDelay, 'D' },
    { EffectKind::PatchChange, 'P' },
} };

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Lower-case letters end here too.
    return -1;
}

} // namespace

std::string EffectText(const Effect& effect)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const KindLetter& k : kLetters) {
        if (k.kind == effect.kind)
            return { k.letter, kHex[effect.high()], kHex[effect.low()] };
    }
    return "...";
}

std::optional<Effect> EffectFromText(const std::string& text)
{
    if (text.size() != 3)
        return std::nullopt;
    const int high = HexDigit(text[1]);
    const int low = HexDigit(text[2]);
    if (high < 0 || low < 0)
        return std::nullopt;
    for (const KindLetter& k : kLetters) {
        // "A0F" gives VolumeSlide with the value 0 << 4 | 15 = 15.
        if (k.letter == text[0])
            return Effect { k.kind, static_cast<std::uint8_t>(high << 4 | low) };
    }
    return std::nullopt;
}
