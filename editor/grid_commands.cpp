#include "grid_commands.h"

#include "grid_geometry.h"
#include "song/cell_codes.h"

#include <algorithm>

namespace {

// The state a command has reached so far, which later parts of the same command read.
struct Working {
    const GridPlace& place;
    GridChange change;

    std::int32_t cursorStep() const { return change.firstAfter + change.cursorAfter.col; }
};

Working StartFrom(const GridPlace& place) { return { place, NoGridChangeAt(place) }; }

void ScrollLeft(Working& w)
{
    if (w.change.firstAfter != 0)
        --w.change.firstAfter;
}

void ScrollRight(Working& w)
{
    const std::int32_t first = w.change.firstAfter;
    if (first == w.place.frame.keyboardScrollStop || first >= w.place.frame.maxFirstVisibleStep)
        return;
    ++w.change.firstAfter;
}

// The key commands other than Delete, from the state reached so far.
void KeyCommand(Working& w, std::int16_t keyCode, std::int16_t shift)
{
    const GridFrame& frame = w.place.frame;
    GridCursor& cursor = w.change.cursorAfter;
    switch (keyCode) {
    case kKeyLeft:
        if (shift != 0 && cursor.col != 0) {
            --cursor.col;
            w.change.fullRedraw = true;
        } else {
            ScrollLeft(w);
        }
        break;
    case kKeyRight:
        if (shift != 0 && cursor.col != frame.columns - 1) {
            ++cursor.col;
            w.change.fullRedraw = true;
        } else {
            ScrollRight(w);
        }
        break;
    case kKeyUp:
        if (cursor.row != 0) {
            // From the effects row this lands on the last track.
            cursor.row = std::min(cursor.row - 1, frame.tracks - 1);
            w.change.fullRedraw = true;
        }
        break;
    case kKeyDown: {
        const std::int32_t lowest = frame.downReachesEffectsRow ? frame.tracks : frame.tracks - 1;
        if (cursor.row >= 0 && cursor.row < lowest) {
            ++cursor.row;
            w.change.fullRedraw = true;
        }
        break;
    }
    default:
        break;
    }
}

// Grows the song so that the cursor step is inside it, as the song's own operation does.
void ExtendToCursor(Working& w)
{
    w.change.lengthAfter = std::max(w.change.lengthAfter, w.cursorStep() + 1);
}

} // namespace

GridPlace MainWindowPlace(const GridCells& cells, const Module1& m, std::int32_t first)
{
    return { cells, GridFrame {}, first, { m.CursorCol, m.CursorRow } };
}

GridChange NoGridChangeAt(const GridPlace& place)
{
    GridChange change;
    change.cursorBefore = change.cursorAfter = place.cursor;
    change.firstBefore = change.firstAfter = place.firstVisibleStep;
    change.lengthBefore = change.lengthAfter = place.cells.length();
    return change;
}

GridChange GridKeyCommandAt(const GridPlace& place, std::int16_t keyCode, std::int16_t shift)
{
    if (keyCode == kKeyDelete)
        return GridDeleteCommandAt(place);
    Working w = StartFrom(place);
    KeyCommand(w, keyCode, shift);
    return w.change;
}

GridChange GridDeleteCommandAt(const GridPlace& place)
{
    const GridCells& cells = place.cells;
    Working w = StartFrom(place);
    const std::int32_t step = w.cursorStep();
    const std::int32_t track = w.change.cursorAfter.row;
    const std::int32_t length = cells.length();
    // The effects row has no cells: Delete has nothing to clear there.
    if (step >= length || track >= place.frame.tracks)
        return w.change;
    if (cells.cell(track, step) == kCellEmpty) {
        if (step == 0)
            return w.change;
        if (step + 1 == length) {
            // The dropped step's other cells go with it; undoing must bring them back.
            for (std::int32_t t = 0; t < place.frame.tracks; ++t)
                if (cells.cell(t, step) != kCellEmpty)
                    w.change.addWrite({ t, step, cells.cell(t, step), kCellEmpty });
            w.change.lengthAfter = length - 1;
            if (w.change.cursorAfter.col != 0)
                --w.change.cursorAfter.col;
            else
                ScrollLeft(w); // the first visible step is at least 1 here
        }
    }
    const std::int32_t cleared = w.cursorStep();
    w.change.addWrite({ track, cleared, cells.cell(track, cleared), kCellEmpty });
    w.change.fullRedraw = true;
    return w.change;
}

GridChange GridCellCommandAt(const GridPlace& place, std::int16_t button, GridCell cell)
{
    const GridCells& cells = place.cells;
    Working w = StartFrom(place);
    const bool writes = button == kButtonRight || button == kButtonMiddle;
    if (cell.column == place.cursor.col && cell.row == place.cursor.row && !writes)
        return w.change;
    if (cell.row < 0 || cell.row > place.frame.effectsRow())
        return w.change;
    GridCursor& cursor = w.change.cursorAfter;
    cursor = { cell.column, cell.row };
    // Past either edge the cursor stays in the edge column and the view scrolls, as the
    // arrow key with a modifier does there.
    if (cursor.col < 0) {
        cursor.col = 0;
        KeyCommand(w, kKeyLeft, kModifierHeld);
    } else if (cursor.col > place.frame.columns - 1) {
        cursor.col = place.frame.columns - 1;
        KeyCommand(w, kKeyRight, kModifierHeld);
    }
    // On the effects row the buttons only select: it has no cells to mark or clear, and the
    // song is not lengthened for it.
    if (cursor.row < place.frame.tracks && writes) {
        ExtendToCursor(w);
        const std::int32_t step = w.cursorStep();
        const std::int32_t before
            = step < cells.length() ? cells.cell(cursor.row, step) : kCellEmpty;
        w.change.addWrite(
            { cursor.row, step, before, button == kButtonRight ? kCellKeyOff : kCellEmpty });
    }
    w.change.fullRedraw = true;
    return w.change;
}

GridChange GridKeyCommand(
    const Module1& m, std::int32_t firstVisibleStep, std::int16_t keyCode, std::int16_t shift)
{
    const ModuleGridCells cells(m);
    return GridKeyCommandAt(MainWindowPlace(cells, m, firstVisibleStep), keyCode, shift);
}

GridChange GridDeleteCommand(const Module1& m, std::int32_t firstVisibleStep)
{
    const ModuleGridCells cells(m);
    return GridDeleteCommandAt(MainWindowPlace(cells, m, firstVisibleStep));
}

GridChange GridMouseCommand(
    const Module1& m, std::int32_t firstVisibleStep, std::int16_t button, float x, float y)
{
    const ModuleGridCells cells(m);
    return GridCellCommandAt(MainWindowPlace(cells, m, firstVisibleStep), button, GridCellAt(x, y));
}

GridChange GridDragCommand(
    const Module1& m, std::int32_t firstVisibleStep, std::int16_t buttons, float x, float y)
{
    if (buttons == 0)
        return NoGridChange(m, firstVisibleStep);
    return GridMouseCommand(m, firstVisibleStep, buttons, x, y);
}
