#pragma once

#include "grid_change.h"
#include "grid_geometry.h"
#include "song/module1.h"

#include <cstdint>

// The program's key codes and masks as the grid's handlers take them.
inline constexpr std::int16_t kKeyLeft = 37;
inline constexpr std::int16_t kKeyUp = 38;
inline constexpr std::int16_t kKeyRight = 39;
inline constexpr std::int16_t kKeyDown = 40;
inline constexpr std::int16_t kKeyDelete = 46;
inline constexpr std::int16_t kModifierHeld = 2; // what the mouse and the piano pass as held
inline constexpr std::int16_t kButtonLeft = 1;
inline constexpr std::int16_t kButtonRight = 2;
inline constexpr std::int16_t kButtonMiddle = 4;

// Keyboard scrolling stops when the view stands exactly here (or at the scroll bar's end).
inline constexpr std::int32_t kKeyboardScrollStop = 985;

// The grid a command works on, for the main window's grid and for grids of other sizes: how
// many tracks and visible columns it has, where keyboard scrolling stops, and whether Down
// reaches the effects row below the last track (the main window's Down stops on track 6).
struct GridFrame {
    std::int32_t tracks = Module1::kTracks;
    std::int32_t columns = Module1::kColumns;
    std::int32_t keyboardScrollStop = kKeyboardScrollStop;
    std::int32_t maxFirstVisibleStep = Module1::kMaxFirstVisibleStep;
    bool downReachesEffectsRow = false;

    std::int32_t effectsRow() const { return tracks; }
};

// The cells a command reads: the song's length and each track's cell of a step.
class GridCells {
public:
    virtual std::int32_t length() const = 0;
    virtual std::int32_t cell(std::int32_t track, std::int32_t step) const = 0;

protected:
    ~GridCells() = default;
};

// The main window's song as the commands read it.
class ModuleGridCells final : public GridCells {
public:
    explicit ModuleGridCells(const Module1& m)
        : m_m(m)
    {
    }
    std::int32_t length() const override { return m_m.SongLength; }
    std::int32_t cell(std::int32_t track, std::int32_t step) const override
    {
        return m_m.cell(track, step);
    }

private:
    const Module1& m_m;
};

// Where a command starts: the cells, the grid's frame, the first visible step and the cursor
// (its column counted from the first visible step; the effects row is the frame's tracks).
struct GridPlace {
    const GridCells& cells;
    GridFrame frame;
    std::int32_t firstVisibleStep = 0;
    GridCursor cursor;
};

// The commands below on any grid; the Module1 forms further down are these on the main
// window's grid.
GridChange GridKeyCommandAt(const GridPlace& place, std::int16_t keyCode, std::int16_t shift);
GridChange GridDeleteCommandAt(const GridPlace& place);
// A press of `button` on the grid's cell `cell` (a column left of 0 or right of the last
// scrolls by one step).
GridChange GridCellCommandAt(const GridPlace& place, std::int16_t button, GridCell cell);
// A change that does nothing.
GridChange NoGridChangeAt(const GridPlace& place);
// The main window's grid at its state: its cells, frame, first visible step and cursor.
GridPlace MainWindowPlace(const GridCells& cells, const Module1& m, std::int32_t firstVisibleStep);

// The grid's commands, computed from the song state and the first visible step without
// changing them. Each returns what must happen: the new cursor, a scroll by one step, the
// cells written, the song's growth or shortening, and whether the command's full redraw is
// due. A command that cannot act returns a change that does nothing.

// A key on the grid (arrows and Delete; any other key does nothing). A nonzero shift mask
// stands for any held modifier.
GridChange GridKeyCommand(
    const Module1& m, std::int32_t firstVisibleStep, std::int16_t keyCode, std::int16_t shift);

// Delete: clears the cursor cell; on the empty cell of the last step it drops that step first
// and moves the cursor one step left.
GridChange GridDeleteCommand(const Module1& m, std::int32_t firstVisibleStep);

// A press of `button` at drawing-area pixel (x, y): selects the cell (scrolling by one step
// when left of column 0 or right of column 15), then the right button places a key-off mark
// and the middle one clears the cell, growing the song to the cursor first.
GridChange GridMouseCommand(
    const Module1& m, std::int32_t firstVisibleStep, std::int16_t button, float x, float y);

// A pointer move with the buttons of mask `buttons` held repeats the press; with none, nothing.
GridChange GridDragCommand(
    const Module1& m, std::int32_t firstVisibleStep, std::int16_t buttons, float x, float y);
