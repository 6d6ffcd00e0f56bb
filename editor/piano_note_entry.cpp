/*
 * Describes one note write as a GridChange instead of making it; the Module1 version only builds
 * the place for the other.
 */
#include "piano_note_entry.h"

#include "song/cell_codes.h"

GridChange PianoNoteEntryAt(const GridPlace& place, std::int32_t code)
{
    GridChange change = NoGridChangeAt(place);
    const GridCursor cursor = place.cursor;
    if (cursor.row > place.frame.tracks - 1)
        return change;
    const std::int32_t step = place.firstVisibleStep + cursor.col;
    // Steps count from 0: at length 8, step 8 is past the end, so the length becomes 9.
    const bool grows = place.cells.length() <= step;
    if (grows)
        change.lengthAfter = step + 1;
    change.addWrite(
        { cursor.row, step, grows ? kCellEmpty : place.cells.cell(cursor.row, step), code });
    change.fullRedraw = grows;
    return change;
}

GridChange PianoNoteEntry(const Module1& m, std::int32_t firstVisibleStep, std::int32_t code)
{
    const ModuleGridCells cells(m);
    return PianoNoteEntryAt(MainWindowPlace(cells, m, firstVisibleStep), code);
}
