#pragma once

#include "song/module1.h"

#include <array>
#include <cstdint>
#include <span>

// One cell a command writes: its place and its code before and after. A cell of a step the
// command drops is listed with `after` 0 when it held something, so that undoing can put it back.
struct CellWrite {
    std::int32_t track = 0;
    std::int32_t step = 0;
    std::int32_t before = 0;
    std::int32_t after = 0;

    bool operator==(const CellWrite&) const = default;
};

struct GridCursor {
    std::int32_t col = 0;
    std::int32_t row = 0;

    bool operator==(const GridCursor&) const = default;
};

// Everything one grid or piano command does to the song, the cursor and the view, as the
// command computed it from the state before: applying it makes the command's change, and
// reverting it undoes that change exactly. No copy of the song: a few cells at most.
struct GridChange {
    // Delete drops a step (at most one filled cell per track beside the cursor's) and clears
    // one more cell; room for the composer's grids with more tracks than the main window's.
    static constexpr std::size_t kMaxWrites = 32;

    GridCursor cursorBefore;
    GridCursor cursorAfter;
    // The first visible step; a command scrolls by one step at most.
    std::int32_t firstBefore = 0;
    std::int32_t firstAfter = 0;
    std::int32_t lengthBefore = 1;
    std::int32_t lengthAfter = 1;
    std::array<CellWrite, kMaxWrites> writeList {};
    std::size_t writeCount = 0;
    // The command ends with the full redraw (a scroll brings one more of its own, at once).
    bool fullRedraw = false;

    std::span<const CellWrite> writes() const { return { writeList.data(), writeCount }; }
    void addWrite(const CellWrite& write);
    bool scrolls() const { return firstAfter != firstBefore; }
    // Whether the song itself changes: its length, or a cell's code.
    bool changesSong() const;
    // Whether anything at all happens; a command that does nothing neither draws nor scrolls.
    bool acts() const { return fullRedraw || scrolls(); }

    bool operator==(const GridChange& other) const;
};

// A change that does nothing, taken from the current state.
GridChange NoGridChange(const Module1& m, std::int32_t firstVisibleStep);

// Makes the change in the song and the cursor: the length first (through the song's own grow
// and drop operations), then the writes in their order. The first visible step is the
// caller's: it lives in the scroll bar.
void ApplyGridChange(Module1& m, const GridChange& change);

// Puts the song and the cursor back as they were before the change was applied.
void RevertGridChange(Module1& m, const GridChange& change);
