/*
 * Draws the step grid into an image in layers: background and lines, then the cursor's cross, then
 * the cell texts, each over the ones before. A single cell can also be redrawn alone, its colour
 * worked out directly instead of by layering, so both ways must keep agreeing. The first step on
 * view and the song's length decide which columns belong to the song.
 */
#include "grid_painting.h"

#include "image_fill.h"
#include "song/cell_codes.h"

namespace {

constexpr QRgb kBackground = qRgb(0, 255, 255);
constexpr QRgb kColumnSeparator = qRgb(255, 255, 250);
constexpr QRgb kBeatLine = qRgb(180, 0, 90);
constexpr QRgb kPastEnd = qRgb(0, 0, 0);
constexpr QRgb kCursor = qRgb(0, 255, 0);

void Fill(QImage& image, const GridRect& r, QRgb colour)
{
    FillOpaque(image, QRect(r.x, r.y, r.width, r.height), colour);
}

void PaintText(QImage& image, const GridPicture& picture, CellTextCache& texts,
    const GridCellCode& codeAt, std::int32_t column, std::int32_t row)
{
    const std::int32_t code = codeAt(row, picture.first + column);
    if (code == kCellEmpty)
        return;
    const GridPoint text = GridCellTextOrigin(column, row);
    texts.draw(image, text.x, text.y, code);
}

} // namespace

QRgb GridPicture::cellColour(std::int32_t column, std::int32_t row) const
{
    // The cursor's column is coloured in every row, even past the song's end, while its row stops
    // with the song.
    if (column == cursorCol || (row == cursorRow && holdsStep(column)))
        return kCursor;
    return column >= 1 && !holdsStep(column) ? kPastEnd : kBackground;
}

void PaintGridLines(QImage& image, const GridPicture& picture)
{
    image.fill(kBackground);
    const GridArea area = picture.area();
    std::int32_t pos = picture.first + 1; // steps counted from 1 for the beat test
    for (std::int32_t i = 1; i < picture.columns; ++i) {
        // The zero test guards the remainder. With first 0 and spacing 4, beat lines stand at i =
        // 4, 8 and 12.
        const bool beat = picture.beatSpacing == 0 || pos % picture.beatSpacing == 0;
        Fill(image, GridColumnSeparator(i, area), beat ? kBeatLine : kColumnSeparator);
        ++pos;
        // pos is now column i's step counted from 1. With first 0 and length 3 this holds at i =
        // 3; the separator just drawn lies left of the black area and stays visible.
        if (pos > picture.length) {
            Fill(image, GridPastEnd(i, area), kPastEnd);
            break;
        }
    }
    for (std::int32_t t = 1; t < picture.rows; ++t)
        Fill(image, GridRowSeparator(t, area), kBeatLine);
}

void PaintGridCursor(QImage& image, const GridPicture& picture)
{
    for (std::int32_t i = 0; i < picture.columns && picture.holdsStep(i); ++i)
        Fill(image, GridCellRect(i, picture.cursorRow), kCursor);
    for (std::int32_t t = 0; t < picture.rows; ++t)
        Fill(image, GridCellRect(picture.cursorCol, t), kCursor);
}

void PaintGridNotes(
    QImage& image, const GridPicture& picture, CellTextCache& texts, const GridCellCode& codeAt)
{
    for (std::int32_t i = 0; i < picture.columns && picture.holdsStep(i); ++i)
        for (std::int32_t j = 0; j < picture.tracks(); ++j)
            PaintText(image, picture, texts, codeAt, i, j);
}

void PaintGridCell(QImage& image, const GridPicture& picture, CellTextCache& texts,
    const GridCellCode& codeAt, std::int32_t column, std::int32_t row)
{
    Fill(image, GridCellRect(column, row), picture.cellColour(column, row));
    // The effects row is the last row and has no track, so codeAt is not asked about it.
    if (row < picture.tracks() && picture.holdsStep(column))
        PaintText(image, picture, texts, codeAt, column, row);
}
