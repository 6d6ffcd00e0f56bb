#pragma once

#include <cstdint>

// Where things stand in the grid's drawing area, in pixels from its top-left corner: the one
// place that knows the grid's pitch and cell size. Rectangles are given by their left, top,
// width and height.
inline constexpr std::int32_t kGridPitchX = 28; // a column, separator included
inline constexpr std::int32_t kGridPitchY = 24; // a row, separator included
inline constexpr std::int32_t kGridCellWidth = 26; // a cell's interior
inline constexpr std::int32_t kGridCellHeight = 22;
// The drawing area inside the grid's 2-pixel border; drawing outside it is clipped.
inline constexpr std::int32_t kGridAreaWidth = 445;
inline constexpr std::int32_t kGridAreaHeight = 165;

// The size of a grid's drawing area in pixels; the classic grid's by default. A grid of c
// columns and r rows is GridAreaOf(c, r): the last column's and row's separators fall outside.
struct GridArea {
    std::int32_t width = kGridAreaWidth;
    std::int32_t height = kGridAreaHeight;

    bool operator==(const GridArea&) const = default;
};

constexpr GridArea GridAreaOf(std::int32_t columns, std::int32_t rows)
{
    return { kGridPitchX * columns - 3, kGridPitchY * rows - 3 };
}

// The whole columns and rows a drawing area holds: 16 and 7 for the classic grid.
constexpr std::int32_t GridColumnsIn(const GridArea& area)
{
    return (area.width + 3) / kGridPitchX;
}
constexpr std::int32_t GridRowsIn(const GridArea& area) { return (area.height + 3) / kGridPitchY; }

struct GridRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const GridRect&) const = default;
};

struct GridPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const GridPoint&) const = default;
};

struct GridCell {
    std::int32_t column = 0;
    std::int32_t row = 0;

    bool operator==(const GridCell&) const = default;
};

// The column and row under a point, floor(x / 28) and floor(y / 24); also outside the 16
// columns and 7 rows. Far-off and NaN coordinates give -1000000 or 1000000 (NaN the former),
// so callers never see an index outside the 32-bit range.
GridCell GridCellAt(float x, float y);

// A cell's 26 x 22 interior; also for columns and rows outside the visible grid.
GridRect GridCellRect(std::int32_t column, std::int32_t row);

// Where a cell's text starts: two pixels in from the cell's left edge, at its top.
GridPoint GridCellTextOrigin(std::int32_t column, std::int32_t row);

// The two-pixel separator right of column i - 1 (i 1..15 on the classic grid), over the full
// height of `area`.
GridRect GridColumnSeparator(std::int32_t i, const GridArea& area = {});

// The two-pixel separator below row t - 1 (t 1..6 on the classic grid), across the full width.
GridRect GridRowSeparator(std::int32_t t, const GridArea& area = {});

// From column i's left edge to the right end, over the full height: the area past the
// song's end when column i is its first step outside the song.
GridRect GridPastEnd(std::int32_t i, const GridArea& area = {});
