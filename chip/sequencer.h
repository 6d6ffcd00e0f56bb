#pragma once

#include "chip_song.h"
#include "player/chip_timeline.h"

#include <cstdint>
#include <string>
#include <vector>

// A cell the sequencer could not play, and why (a PSG note below the chip's range, a note
// the drum kit does not name). The rest of the song plays.
struct ChipProblem {
    std::int32_t track;
    std::int32_t step;
    std::string reason;
};

struct ChipBuild {
    ChipTimeline timeline;
    std::vector<ChipProblem> problems;
};

// Plays a song onto the chip, tick by tick, from step `fromStep` on (0 = the top): the chip
// set up first (LFO, timers and DAC off, every FM channel keyed off with its track's patch,
// the PSG silent), then each step's cells at its first tick, its effects on every tick.
// Before `fromStep` only what stays (patch changes, panning) is taken, nothing sounds; the
// timeline's tick 0 is then the first tick of `fromStep`.
ChipBuild SequenceSong(const ChipSong& song, std::int32_t fromStep = 0);
