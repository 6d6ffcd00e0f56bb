#pragma once

#include "patch/fm_patch.h"
#include "song/module1.h"

#include <cstdint>
#include <vector>

// Songs and a patch for the tests that run ROMs in an emulator.

// A patch with a clear fundamental: algorithm 7 with only operator 4 audible, a sine at once
// at full level that stops at once at its key-off.
FmPatch SinePatch();

// The cell code of a note, semitone 0 (C) .. 11 (B).
std::int32_t Note(std::int32_t octave, std::int32_t semitone);

// A song grid filled cell by cell, tracks 1..6.
struct Grid {
    explicit Grid(std::int32_t steps);
    Grid& set(std::int32_t track, std::int32_t step, std::int32_t code);
    Module1 song;
};

// Each track a chromatic scale of its own octave: a note for three steps, silent for one.
std::vector<std::uint8_t> ScaleSong();

// The largest song the editor can make, every cell a note, one frame a step: its data
// crosses 64 KB. Each track moves up a semitone a step and between two octaves.
std::vector<std::uint8_t> LargestSong();
