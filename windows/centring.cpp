/*
 * Works out the centred position in twips, then rounds it back to whole pixels.
 */
#include "windows/centring.h"

#include <cmath>

namespace {

constexpr float kTwipsPerPixel = 15.0f;

float Twips(std::int32_t pixels) { return static_cast<float>(pixels) * kTwipsPerPixel; }

std::int32_t Pixels(float twips)
{
    // Floor after adding 0.5 sends halves upward even below zero: -2.5 gives -2, where lround
    // would give -3.
    return static_cast<std::int32_t>(std::floor(twips / kTwipsPerPixel + 0.5f));
}

} // namespace

TopLeft CentreOver(const OuterBounds& owner, std::int32_t width, std::int32_t height)
{
    const float left = Twips(owner.left) + (Twips(owner.width) - Twips(width)) / 2.0f;
    const float top = Twips(owner.top) + (Twips(owner.height) - Twips(height)) / 2.0f;
    return { Pixels(left), Pixels(top) };
}
