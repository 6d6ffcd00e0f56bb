/*
 * Turns points of the drawing area into grid columns and rows, and columns and rows back into
 * pixel rectangles. Both directions use the same pitch, so a point inside a cell's rectangle maps
 * back to that cell. Nothing is stored, and indices are not checked against the visible grid.
 */
#include "grid_geometry.h"

#include <cmath>

namespace {

// Separators and the past-end area reach two pixels past the drawing area on every side;
// the clipping keeps only what lies inside.
constexpr std::int32_t kSpanLeft = -2;
constexpr std::int32_t kSpanTop = -2;
constexpr std::int32_t SpanRight(const GridArea& a) { return a.width + 2; } // last column included
constexpr std::int32_t SpanBottom(const GridArea& a) { return a.height; } // last row included
constexpr std::int32_t kIndexLimit = 1000000;

std::int32_t CellIndex(float coordinate, std::int32_t pitch)
{
    // floor, unlike truncation, keeps the strip left of column 0 apart from it: x = -1 gives -1, x
    // = 27 gives 0.
    const double index = std::floor(static_cast<double>(coordinate) / pitch);
    // The limits are applied before the cast because converting an out-of-range double to an
    // integer is undefined.
    if (!(index > -kIndexLimit)) // NaN too
        return -kIndexLimit;
    if (index > kIndexLimit)
        return kIndexLimit;
    return static_cast<std::int32_t>(index);
}

} // namespace

GridCell GridCellAt(float x, float y)
{
    return { CellIndex(x, kGridPitchX), CellIndex(y, kGridPitchY) };
}

GridRect GridCellRect(std::int32_t column, std::int32_t row)
{
    return { kGridPitchX * column, kGridPitchY * row, kGridCellWidth, kGridCellHeight };
}

GridPoint GridCellTextOrigin(std::int32_t column, std::int32_t row)
{
    return { kGridPitchX * column + 2, kGridPitchY * row };
}

GridRect GridColumnSeparator(std::int32_t i, const GridArea& area)
{
    const std::int32_t width = kGridPitchX - kGridCellWidth;
    // For i = 1 this covers x 26 and 27; the + 1 counts the inclusive last row.
    return { kGridPitchX * i - width, kSpanTop, width, SpanBottom(area) - kSpanTop + 1 };
}

GridRect GridRowSeparator(std::int32_t t, const GridArea& area)
{
    const std::int32_t height = kGridPitchY - kGridCellHeight;
    return { kSpanLeft, kGridPitchY * t - height, SpanRight(area) - kSpanLeft + 1, height };
}

GridRect GridPastEnd(std::int32_t i, const GridArea& area)
{
    const std::int32_t left = kGridPitchX * i;
    return { left, kSpanTop, SpanRight(area) - left + 1, SpanBottom(area) - kSpanTop + 1 };
}
