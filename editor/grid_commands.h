#pragma once

#include "grid_change.h"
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
