/*
 * Decodes UTF-8 far enough to tell valid sequences from broken ones. Utf8SequenceLength judges one
 * sequence, and IsUtf8 steps through a text by the lengths it returns. Utf8Prefix works alone: it
 * looks only at continuation bits near the cut and does not validate.
 */
#include "utf8_text.h"

#include <cstdint>

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    if (at >= text.size())
        return 0;
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint32_t point = 0;
    // C0 and C1 could only start overlong forms, and F5 and above would pass U+10FFFF, so none of
    // them is a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        point = point << 6 | (byte(i) & 0x3F);
    }
    // Two-byte forms need no test here, since lead C2 already starts at 0x80.
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    if (overlong || surrogate || point > 0x10FFFF)
        return 0;
    return length;
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    const auto continues
        = [&](std::size_t at) { return (static_cast<std::uint8_t>(text[at]) & 0xC0) == 0x80; };
    // Back over continuation bytes to the lead byte of the character the cut falls in; a
    // character has at most three, so a longer run is no character and is cut where it stands.
    std::size_t cut = maxBytes;
    while (cut > 0 && maxBytes - cut < 3 && continues(cut))
        --cut;
    // With the bytes 61 E2 82 AC and maxBytes 3, cut steps 3, 2, 1 and stops at E2, so only 61 is
    // kept.
    return text.substr(0, continues(cut) ? maxBytes : cut);
}
