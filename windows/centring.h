#pragma once

#include <cstdint>

// A window's outer bounds (frame included) in pixels.
struct OuterBounds {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};

struct TopLeft {
    std::int32_t left;
    std::int32_t top;

    bool operator==(const TopLeft&) const = default;
};

// Where a box of the given outer size goes to stand centred over the owner's outer bounds.
// The sums are made in twips (15 to the pixel) in single precision, as the box always has;
// a result between two pixels goes to the right or lower one, so that moving the owner by a
// pixel moves the box by exactly a pixel wherever it stands.
TopLeft CentreOver(const OuterBounds& owner, std::int32_t width, std::int32_t height);
