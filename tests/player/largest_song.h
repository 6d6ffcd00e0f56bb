#pragma once

#include "build/music_build.h"
#include "song/cell_codes.h"
#include "song/module1.h"

#include <cstdint>
#include <random>
#include <vector>

// The largest song the editor can make: 10015 steps, every cell a note drawn at random (the
// same every time) from the 96 the piano gives, eight octaves of twelve semitones.
inline Module1 LargestSongGrid()
{
    static constexpr std::int32_t kLetters[] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    static constexpr std::int32_t kSharps[] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    std::mt19937 random(1);
    Module1 song;
    song.ExtendSongToCursor(Module1::kMaxSongLength - 1);
    for (std::int32_t step = 0; step < song.SongLength; ++step) {
        for (std::int32_t track = 0; track < Module1::kTracks; ++track) {
            const auto semitone = random() % 12;
            song.cell(track, step) = EncodeNote(
                static_cast<std::int32_t>(random() % 8), kLetters[semitone], kSharps[semitone]);
        }
    }
    return song;
}

// Its music data at `tempo` frames a step (167 s of sound at 1).
inline std::vector<std::uint8_t> LargestSong(std::int32_t tempo)
{
    return CompileToBytes(LargestSongGrid(), 0, tempo);
}
