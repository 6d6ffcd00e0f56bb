// The grid view: separators, beat lines, the area past the song's end, the cursor
// cross and the cell texts, drawn into the grid's persistent image.
#include "form1.h"

#include "editor/grid_geometry.h"
#include "editor/image_fill.h"
#include "song/cell_codes.h"

#include <QImage>

namespace {

const QColor kBackground(0, 255, 255);
const QColor kColumnSeparator(255, 255, 250);
const QColor kBeatLine(180, 0, 90);
const QColor kPastEnd(0, 0, 0);
const QColor kCursor(0, 255, 0);

void Fill(QImage& image, const GridRect& r, const QColor& colour)
{
    FillOpaque(image, QRect(r.x, r.y, r.width, r.height), colour.rgb());
}

} // namespace

void Form1::FullRedraw()
{
    DrawGrid();
    DrawCursor();
    DrawNotes();
}

void Form1::DrawGrid()
{
    ++m_drawGridCount;
    QImage& image = Tracker->image;
    image.fill(kBackground);

    const std::int32_t first = firstVisibleStep();
    std::int32_t pos = first + 1; // steps counted from 1 for the beat test
    for (int i = 1; i <= 15; ++i) {
        const bool beat = m.BeatSpacing == 0 || pos % m.BeatSpacing == 0;
        Fill(image, GridColumnSeparator(i), beat ? kBeatLine : kColumnSeparator);
        ++pos;
        if (pos > m.SongLength) {
            Fill(image, GridPastEnd(i), kPastEnd);
            break;
        }
    }
    for (int t = 1; t <= 6; ++t)
        Fill(image, GridRowSeparator(t), kBeatLine);
    Tracker->Refresh();
}

void Form1::DrawCursor()
{
    QImage& image = Tracker->image;
    const std::int32_t first = firstVisibleStep();
    for (int i = 0; i <= 15 && first + i < m.SongLength; ++i)
        Fill(image, GridCellRect(i, m.CursorRow), kCursor);
    for (int t = 0; t <= 6; ++t)
        Fill(image, GridCellRect(m.CursorCol, t), kCursor);
    Tracker->Refresh();
}

void Form1::DrawNotes()
{
    QImage& image = Tracker->image;
    const std::int32_t first = firstVisibleStep();
    for (int i = 0; i <= 15; ++i) {
        const std::int32_t step = first + i;
        if (step >= m.SongLength)
            break;
        for (int j = 0; j < Module1::kTracks; ++j) {
            const std::int32_t code = m.cell(j, step);
            if (code != kCellEmpty) {
                const GridPoint text = GridCellTextOrigin(i, j);
                m_cellTexts->draw(image, text.x, text.y, code);
            }
        }
    }
    Tracker->Refresh();
}
