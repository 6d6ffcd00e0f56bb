#pragma once

#include "song_document.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A song read back from a music data file (output.bin): its words placed into the grid.
struct MusicImport {
    bool ok = false;
    std::string error; // why the file cannot become a song
    SongDocument song;
    // What the file could not hold of the song it was built from, one sentence a line.
    std::vector<std::string> losses;
};

// Reads the words back into a grid: notes and key-off marks at the steps they sound, Intro and
// Tempo from the header. The leading empty steps are those the file's rest words keep (the
// shortest run of steps that builds those words), the song ends on the step of the last event.
MusicImport SongFromMusicData(std::span<const std::uint8_t> bytes);
