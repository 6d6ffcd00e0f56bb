#pragma once

#include "player/music_file.h"
#include "song/module1.h"

#include <cstdint>

// What the engine plays: the words of a music data file, and where its first step stands in
// the grid it was built from (the build's lead-in word can swallow up to four leading empty
// steps, so the file's step 0 is not always the grid's).
struct PlaybackSong {
    MusicFile file;
    std::int64_t firstGridStep = 0;

    std::int64_t gridStepOf(std::int64_t fileStep) const { return fileStep + firstGridStep; }
    std::int64_t fileStepOf(std::int64_t gridStep) const { return gridStep - firstGridStep; }
};

// The song as output.bin holds it; `file` must be readable.
PlaybackSong SongFromMusicFile(MusicFile file);

// The grid step at which the file built from `song` has its step 0.
std::int64_t FirstGridStep(const Module1& song);

// The grid compiled in memory exactly as "Build Music Data!" compiles it, then read back, so
// that what is heard is what the file would hold.
PlaybackSong SongFromModule(const Module1& song, std::int32_t intro, double tempo);
