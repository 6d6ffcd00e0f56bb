#include "piano_note_entry.h"

#include "song/cell_codes.h"

GridChange PianoNoteEntry(const Module1& m, std::int32_t firstVisibleStep, std::int32_t code)
{
    GridChange change = NoGridChange(m, firstVisibleStep);
    if (m.CursorRow > Module1::kTracks - 1)
        return change;
    const std::int32_t step = m.cursorStep(firstVisibleStep);
    const bool grows = m.SongLength <= step;
    if (grows)
        change.lengthAfter = step + 1;
    change.addWrite({ m.CursorRow, step, grows ? kCellEmpty : m.cell(m.CursorRow, step), code });
    change.fullRedraw = grows;
    return change;
}
