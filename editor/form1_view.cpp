// The grid view: separators, beat lines, the area past the song's end, the cursor
// cross and the cell texts, drawn into the grid's persistent image by the grid's drawing rules.
#include "form1.h"

#include "editor/grid_painting.h"

namespace {

GridPicture FrameOf(const Form1& form)
{
    GridPicture picture;
    picture.first = form.firstVisibleStep();
    picture.length = form.m.SongLength;
    picture.beatSpacing = form.m.BeatSpacing;
    picture.cursorCol = form.m.CursorCol;
    picture.cursorRow = form.m.CursorRow;
    return picture;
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
    PaintGridLines(Tracker->image, FrameOf(*this));
    Tracker->Refresh();
}

void Form1::DrawCursor()
{
    PaintGridCursor(Tracker->image, FrameOf(*this));
    Tracker->Refresh();
}

void Form1::DrawNotes()
{
    PaintGridNotes(Tracker->image, FrameOf(*this), *m_cellTexts,
        [this](std::int32_t track, std::int32_t step) { return m.cell(track, step); });
    Tracker->Refresh();
}
