#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The music data a command works on: the file's bytes, or, for a song file, the bytes its
// build writes, compiled in memory.
struct InputFile {
    bool ok = false;
    bool isSong = false;
    std::string error; // "line 7: ...", "No such file or directory"
    std::vector<std::uint8_t> bytes;
};

// Reads `path`; a song file's skipped lines are reported as one warning line on `err`.
InputFile ReadInputFile(const std::string& path, std::FILE* err);
