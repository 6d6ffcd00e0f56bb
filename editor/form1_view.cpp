// The grid view: separators, beat lines, the area past the song's end, the cursor
// cross and the cell texts, drawn into the grid's persistent image.
#include "form1.h"

#include "song/cell_codes.h"

#include <QPainter>

namespace {

const QColor kBackground(0, 255, 255);
const QColor kColumnSeparator(255, 255, 250);
const QColor kBeatLine(180, 0, 90);
const QColor kPastEnd(0, 0, 0);
const QColor kCursor(0, 255, 0);

// A filled rectangle given by its two corner pixels, both included.
void fillCorners(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour)
{
    painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colour);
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
    QPainter painter(&Tracker->image);
    painter.fillRect(Tracker->image.rect(), kBackground);

    const std::int32_t first = firstVisibleStep();
    std::int32_t pos = first + 1; // steps counted from 1 for the beat test
    for (int i = 1; i <= 15; ++i) {
        const bool beat = m.BeatSpacing == 0 || pos % m.BeatSpacing == 0;
        fillCorners(painter, 28 * i - 2, -2, 28 * i - 1, 165, beat ? kBeatLine : kColumnSeparator);
        ++pos;
        if (pos > m.SongLength) {
            fillCorners(painter, 28 * i, -2, 447, 165, kPastEnd);
            break;
        }
    }
    for (int t = 1; t <= 6; ++t)
        fillCorners(painter, -2, 24 * t - 2, 447, 24 * t - 1, kBeatLine);
    Tracker->Refresh();
}

void Form1::DrawCursor()
{
    QPainter painter(&Tracker->image);
    const std::int32_t first = firstVisibleStep();
    for (int i = 0; i <= 15 && first + i < m.SongLength; ++i)
        fillCorners(painter, 28 * i, 24 * m.CursorRow, 28 * i + 25, 24 * m.CursorRow + 21, kCursor);
    for (int t = 0; t <= 6; ++t)
        fillCorners(painter, 28 * m.CursorCol, 24 * t, 28 * m.CursorCol + 25, 24 * t + 21, kCursor);
    Tracker->Refresh();
}

void Form1::DrawNotes()
{
    QPainter painter(&Tracker->image);
    const std::int32_t first = firstVisibleStep();
    for (int i = 0; i <= 15; ++i) {
        const std::int32_t step = first + i;
        if (step >= m.SongLength)
            break;
        for (int j = 0; j < Module1::kTracks; ++j) {
            const std::int32_t code = m.cell(j, step);
            if (code != kCellEmpty)
                m_cellTexts->draw(painter, 28 * i + 2, 24 * j, code);
        }
    }
    Tracker->Refresh();
}
