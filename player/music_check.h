#pragma once

#include "music_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

struct CheckResult {
    bool ok = false;
    std::size_t offset = 0; // byte offset of the first fault
    std::string reason;
};

// Verifies a file against the layout and reports the first fault by its offset: the tempo
// bytes, each word's channel field and key, the end mark and the length rule.
CheckResult CheckMusicFile(std::span<const std::uint8_t> bytes);

// The same for a file already read; `fileSize` is the size of the bytes it was read from.
CheckResult CheckMusicFile(const MusicFile& file, std::size_t fileSize);

// "ok", or "offset N: reason".
std::string CheckText(const CheckResult& result);
