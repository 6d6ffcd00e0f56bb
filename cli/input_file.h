#pragma once

#include "chip/chip_song.h"
#include "output/byte_sink.h"
#include "patch/fm_patch.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The music data a command works on: the file's bytes, or, for a song file, the bytes its
// build writes, compiled in memory.
struct InputFile {
    bool ok = false;
    bool isSong = false;
    OutError error; // the file cannot be read, or is a song file this program does not read
    std::vector<std::uint8_t> bytes;
    SongPatches patches = kDefaultPatches; // a song file's own, else the default patch
    // A song file that uses more than FM notes (PSG, samples, volumes, effects): what the
    // whole chip's sequencer plays. `bytes` still hold its build, the FM notes.
    bool wholeChip = false;
    ChipSong chip;
    // A song file's loop step, counted from the music data's first step (for the whole chip,
    // the song's), or -1: plays once. A loop in the steps the build's lead-in swallows loops
    // at the first.
    std::int64_t loopStep = -1;
};

// Reads `path`; a song file's skipped lines are reported as one warning line on `err`.
InputFile ReadInputFile(const std::string& path, std::FILE* err);

// The six patches of the song file at `path` (--song): its lines Patch1..Patch6, the default
// patch for a track without one. False, with `error`, for a file that is no readable song.
bool ReadSongPatches(
    const std::string& path, std::FILE* err, SongPatches& patches, OutError& error);
