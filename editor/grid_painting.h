#pragma once

#include "cell_text_cache.h"
#include "grid_geometry.h"

#include <QImage>

#include <cstdint>
#include <functional>

// What a picture of the grid shows: how many columns and rows it has, the first step on view,
// the song's length and beat spacing, and the cursor. The classic grid is 16 columns of six
// tracks and the effects row; a wider grid draws by the same rules.
struct GridPicture {
    std::int32_t columns = 16;
    std::int32_t rows = 7; // the tracks, then the effects row
    std::int32_t first = 0;
    std::int32_t length = 1;
    std::int32_t beatSpacing = 4;
    std::int32_t cursorCol = 0;
    std::int32_t cursorRow = 0;

    GridArea area() const { return GridAreaOf(columns, rows); }
    std::int32_t tracks() const { return rows - 1; }
    // The colour a cell's interior has before its text: the cursor's cross, the area past the
    // song's end, or the background. Column 0 is never past the end.
    QRgb cellColour(std::int32_t column, std::int32_t row) const;
    bool holdsStep(std::int32_t column) const { return first + column < length; }
};

// A cell's code by track and step; only asked for steps inside the song.
using GridCellCode = std::function<std::int32_t(std::int32_t track, std::int32_t step)>;

// The grid's drawing rules, applied in this order by the full redraw. Each draws into `image`
// (the drawing area, clipped to it) and leaves the rest as it was.
// The background, the column separators (beat lines every beatSpacing steps), the row
// separators and the area past the song's end.
void PaintGridLines(QImage& image, const GridPicture& picture);
// The cursor's cross: its row as far as the song goes, its column over every row.
void PaintGridCursor(QImage& image, const GridPicture& picture);
// The cell texts of the steps on view.
void PaintGridNotes(
    QImage& image, const GridPicture& picture, CellTextCache& texts, const GridCellCode& codeAt);
// One cell's interior as the three rules leave it, when nothing around it changed.
void PaintGridCell(QImage& image, const GridPicture& picture, CellTextCache& texts,
    const GridCellCode& codeAt, std::int32_t column, std::int32_t row);
