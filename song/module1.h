#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

// The program's module-wide state: the song grid, the editing cursor and the beat spacing
// (the packed writer keeps its own state, build/packed_writer.h). No window code lives here.
class Module1 {
public:
    static constexpr std::int32_t kTracks = 6;
    static constexpr std::int32_t kRows = 7; // six tracks plus the effects row
    static constexpr std::int32_t kEffectsRow = 6;
    static constexpr std::int32_t kColumns = 16;
    static constexpr std::int32_t kMaxFirstVisibleStep = 9999;
    // The cursor step is at most the last first visible step plus column 15.
    static constexpr std::int32_t kMaxSongLength = kMaxFirstVisibleStep + kColumns;

    // Cells stored step-major: the six cells of a step side by side, so the song
    // grows and shrinks at its end. Use cell() for access.
    std::vector<std::int32_t> Song = std::vector<std::int32_t>(kTracks, 0);
    std::int32_t SongLength = 1;
    std::int32_t CursorCol = 0;
    std::int32_t CursorRow = 0;
    std::int32_t BeatSpacing = 4;

    std::int32_t& cell(std::int32_t track, std::int32_t step)
    {
        assert(track >= 0 && track < kTracks && step >= 0 && step < SongLength);
        return Song[static_cast<std::size_t>(step) * kTracks + static_cast<std::size_t>(track)];
    }
    std::int32_t cell(std::int32_t track, std::int32_t step) const
    {
        assert(track >= 0 && track < kTracks && step >= 0 && step < SongLength);
        return Song[static_cast<std::size_t>(step) * kTracks + static_cast<std::size_t>(track)];
    }

    // Start values: one empty step, cursor on track 1 of step 0, beat spacing 4.
    void reset();

    std::int32_t cursorStep(std::int32_t firstVisibleStep) const
    {
        return firstVisibleStep + CursorCol;
    }

    // Grows the song so that the cursor step is its last step, when the cursor
    // stands at or past the end; new steps are empty. Does not redraw.
    void ExtendSongToCursor(std::int32_t firstVisibleStep);

    // Removes the last step with all six of its cells. Never leaves fewer than one step.
    void DropLastStep();

private:
    void resizeSong(std::int32_t steps);
};
