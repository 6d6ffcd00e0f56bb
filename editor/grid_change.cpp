#include "grid_change.h"

#include <algorithm>
#include <cassert>

void GridChange::addWrite(const CellWrite& write)
{
    assert(writeCount < kMaxWrites);
    writeList[writeCount++] = write;
}

bool GridChange::changesSong() const
{
    return lengthAfter != lengthBefore
        || std::any_of(writes().begin(), writes().end(),
            [](const CellWrite& w) { return w.before != w.after; });
}

bool GridChange::operator==(const GridChange& other) const
{
    return cursorBefore == other.cursorBefore && cursorAfter == other.cursorAfter
        && firstBefore == other.firstBefore && firstAfter == other.firstAfter
        && lengthBefore == other.lengthBefore && lengthAfter == other.lengthAfter
        && std::equal(
            writes().begin(), writes().end(), other.writes().begin(), other.writes().end())
        && fullRedraw == other.fullRedraw;
}

GridChange NoGridChange(const Module1& m, std::int32_t firstVisibleStep)
{
    GridChange change;
    change.cursorBefore = change.cursorAfter = { m.CursorCol, m.CursorRow };
    change.firstBefore = change.firstAfter = firstVisibleStep;
    change.lengthBefore = change.lengthAfter = m.SongLength;
    return change;
}

namespace {

// Grows or shrinks the song to `length` steps. Growing goes through the cursor, as every
// growth of the song does: the cursor is put on the new last step and back.
void SetSongLength(Module1& m, std::int32_t length)
{
    while (m.SongLength > length)
        m.DropLastStep();
    if (m.SongLength < length) {
        const std::int32_t col = m.CursorCol;
        m.CursorCol = 0;
        m.ExtendSongToCursor(length - 1);
        m.CursorCol = col;
    }
    assert(m.SongLength == length);
}

} // namespace

void ApplyGridChange(Module1& m, const GridChange& change)
{
    assert(m.SongLength == change.lengthBefore);
    m.CursorCol = change.cursorAfter.col;
    m.CursorRow = change.cursorAfter.row;
    SetSongLength(m, change.lengthAfter);
    for (const CellWrite& w : change.writes())
        if (w.step < m.SongLength) // the cells of a dropped step went with it
            m.cell(w.track, w.step) = w.after;
}

void RevertGridChange(Module1& m, const GridChange& change)
{
    assert(m.SongLength == change.lengthAfter);
    SetSongLength(m, change.lengthBefore);
    const auto writes = change.writes();
    for (auto w = writes.rbegin(); w != writes.rend(); ++w)
        if (w->step < m.SongLength) // cells of steps the change added went with them
            m.cell(w->track, w->step) = w->before;
    m.CursorCol = change.cursorBefore.col;
    m.CursorRow = change.cursorBefore.row;
}
