#pragma once

#include "output/byte_sink.h"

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
};

// Reads `path`; a song file's skipped lines are reported as one warning line on `err`.
InputFile ReadInputFile(const std::string& path, std::FILE* err);
