/*
 * Every change of length runs through resizeSong, which keeps Song at exactly kTracks cells for
 * each step of SongLength.
 */
#include "module1.h"

void Module1::reset()
{
    // Emptying first makes the next call refill step 0 with zeros; resizing straight to 1 would
    // keep its old notes.
    resizeSong(0);
    resizeSong(1);
    BeatSpacing = 4;
    CursorCol = 0;
    CursorRow = 0;
}

void Module1::ExtendSongToCursor(std::int32_t firstVisibleStep)
{
    const std::int32_t step = cursorStep(firstVisibleStep);
    if (step < SongLength)
        return;
    assert(step < kMaxSongLength);
    resizeSong(step + 1);
}

void Module1::DropLastStep()
{
    if (SongLength <= 1)
        return;
    resizeSong(SongLength - 1);
}

void Module1::resizeSong(std::int32_t steps)
{
    Song.resize(static_cast<std::size_t>(steps) * kTracks, 0);
    SongLength = steps;
}
