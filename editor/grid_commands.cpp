#include "grid_commands.h"

#include "grid_geometry.h"
#include "song/cell_codes.h"

#include <algorithm>

namespace {

// The state a command has reached so far, which later parts of the same command read.
struct Working {
    GridChange change;

    std::int32_t cursorStep() const { return change.firstAfter + change.cursorAfter.col; }
};

Working StartFrom(const Module1& m, std::int32_t firstVisibleStep)
{
    return { NoGridChange(m, firstVisibleStep) };
}

void ScrollLeft(Working& w)
{
    if (w.change.firstAfter != 0)
        --w.change.firstAfter;
}

void ScrollRight(Working& w)
{
    const std::int32_t first = w.change.firstAfter;
    if (first == kKeyboardScrollStop || first == Module1::kMaxFirstVisibleStep)
        return;
    ++w.change.firstAfter;
}

// The key commands other than Delete, from the state reached so far.
void KeyCommand(Working& w, std::int16_t keyCode, std::int16_t shift)
{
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
        if (shift != 0 && cursor.col != Module1::kColumns - 1) {
            ++cursor.col;
            w.change.fullRedraw = true;
        } else {
            ScrollRight(w);
        }
        break;
    case kKeyUp:
        if (cursor.row != 0) {
            // From the effects row this lands on track 6.
            cursor.row = std::min(cursor.row - 1, Module1::kTracks - 1);
            w.change.fullRedraw = true;
        }
        break;
    case kKeyDown:
        if (cursor.row >= 0 && cursor.row <= Module1::kTracks - 2) {
            ++cursor.row;
            w.change.fullRedraw = true;
        }
        break;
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

GridChange GridKeyCommand(
    const Module1& m, std::int32_t firstVisibleStep, std::int16_t keyCode, std::int16_t shift)
{
    if (keyCode == kKeyDelete)
        return GridDeleteCommand(m, firstVisibleStep);
    Working w = StartFrom(m, firstVisibleStep);
    KeyCommand(w, keyCode, shift);
    return w.change;
}

GridChange GridDeleteCommand(const Module1& m, std::int32_t firstVisibleStep)
{
    Working w = StartFrom(m, firstVisibleStep);
    const std::int32_t step = w.cursorStep();
    const std::int32_t track = w.change.cursorAfter.row;
    // The effects row has no cells: Delete has nothing to clear there.
    if (step >= m.SongLength || track >= Module1::kTracks)
        return w.change;
    if (m.cell(track, step) == kCellEmpty) {
        if (step == 0)
            return w.change;
        if (step + 1 == m.SongLength) {
            // The dropped step's other cells go with it; undoing must bring them back.
            for (std::int32_t t = 0; t < Module1::kTracks; ++t)
                if (m.cell(t, step) != kCellEmpty)
                    w.change.addWrite({ t, step, m.cell(t, step), kCellEmpty });
            w.change.lengthAfter = m.SongLength - 1;
            if (w.change.cursorAfter.col != 0)
                --w.change.cursorAfter.col;
            else
                ScrollLeft(w); // the first visible step is at least 1 here
        }
    }
    const std::int32_t cleared = w.cursorStep();
    w.change.addWrite({ track, cleared, m.cell(track, cleared), kCellEmpty });
    w.change.fullRedraw = true;
    return w.change;
}

GridChange GridMouseCommand(
    const Module1& m, std::int32_t firstVisibleStep, std::int16_t button, float x, float y)
{
    Working w = StartFrom(m, firstVisibleStep);
    const GridCell cell = GridCellAt(x, y);
    const bool writes = button == kButtonRight || button == kButtonMiddle;
    if (cell.column == m.CursorCol && cell.row == m.CursorRow && !writes)
        return w.change;
    if (cell.row < 0 || cell.row >= Module1::kRows)
        return w.change;
    GridCursor& cursor = w.change.cursorAfter;
    cursor = { cell.column, cell.row };
    // Past either edge the cursor stays in the edge column and the view scrolls, as the
    // arrow key with a modifier does there.
    if (cursor.col < 0) {
        cursor.col = 0;
        KeyCommand(w, kKeyLeft, kModifierHeld);
    } else if (cursor.col > Module1::kColumns - 1) {
        cursor.col = Module1::kColumns - 1;
        KeyCommand(w, kKeyRight, kModifierHeld);
    }
    // On the effects row the buttons only select: it has no cells to mark or clear, and the
    // song is not lengthened for it.
    if (cursor.row < Module1::kTracks && writes) {
        ExtendToCursor(w);
        const std::int32_t step = w.cursorStep();
        const std::int32_t before = step < m.SongLength ? m.cell(cursor.row, step) : kCellEmpty;
        w.change.addWrite(
            { cursor.row, step, before, button == kButtonRight ? kCellKeyOff : kCellEmpty });
    }
    w.change.fullRedraw = true;
    return w.change;
}

GridChange GridDragCommand(
    const Module1& m, std::int32_t firstVisibleStep, std::int16_t buttons, float x, float y)
{
    if (buttons == 0)
        return NoGridChange(m, firstVisibleStep);
    return GridMouseCommand(m, firstVisibleStep, buttons, x, y);
}
