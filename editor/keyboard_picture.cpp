#include "keyboard_picture.h"

#include <array>
#include <cassert>

namespace {

// Separators that carry a black key: all but the one between E and F (j = 3).
constexpr std::array<std::int32_t, 5> kBlackKeySeparators = { 1, 2, 4, 5, 6 };

// Columns 168n + 24j and 168n + 24j + 1 for some j in 1..6.
bool IsSeparator(std::int32_t x)
{
    for (std::int32_t n = 0; n < 3; ++n) {
        for (std::int32_t j = 1; j <= 6; ++j) {
            const std::int32_t left = kKeyboardOctaveWidth * n + kKeyboardKeyPitch * j;
            if (x == left || x == left + 1)
                return true;
        }
    }
    return false;
}

// Sixteen columns centred on separator j = 1, 2, 4, 5, 6 (none between E and F).
bool IsBlackKeyColumn(std::int32_t x)
{
    for (std::int32_t n = 0; n < 3; ++n) {
        for (const std::int32_t j : kBlackKeySeparators) {
            const std::int32_t centre = kKeyboardOctaveWidth * n + kKeyboardKeyPitch * j;
            if (x >= centre - 7 && x <= centre + 8)
                return true;
        }
    }
    return false;
}

bool IsOctaveLine(std::int32_t x)
{
    for (std::int32_t n = 0; n <= 3; ++n) {
        if (x == kKeyboardOctaveWidth * n || x == kKeyboardOctaveWidth * n + 1)
            return true;
    }
    return false;
}

} // namespace

std::int32_t KeyboardPixel(std::int32_t x, std::int32_t y)
{
    assert(x >= 0 && x < kKeyboardWidth && y >= 0 && y < kKeyboardHeight);
    // Layers from the top down: the first that covers the pixel decides its colour.
    if (IsOctaveLine(x))
        return kKeyboardMagenta;
    if (y <= kKeyboardBlackKeyLastRow && IsBlackKeyColumn(x))
        return kKeyboardGrey;
    if (IsSeparator(x))
        return kKeyboardBlack;
    if (y == 0 || y == kKeyboardHeight - 1)
        return kKeyboardBlack;
    return kKeyboardWhite;
}

std::int32_t ReadKeyboardPixel(std::int32_t x, std::int32_t y)
{
    if (x < 0 || x >= kKeyboardWidth || y < 0 || y >= kKeyboardHeight)
        return -1;
    return KeyboardPixel(x, y);
}
