#pragma once

#include "rom_header.h"

#include "patch/fm_patch.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What goes into a ROM beside the music data file.
struct RomSong {
    SongPatches patches = kDefaultPatches; // tracks 1 to 6
    std::string title { kDefaultRomTitle };
    bool loop = false; // start again from the top at the end mark
};

struct RomResult {
    bool ok = false;
    std::string error;
    std::vector<std::uint8_t> bytes;
};

// Cartridges address at most 4 MB; images are padded to a power of two from 128 KB.
constexpr std::size_t kMaxRomSize = 4 * 1024 * 1024;
constexpr std::size_t kMinRomSize = 128 * 1024;

// A cartridge image that plays `music` (which must pass the check) on the console: the
// player, the song block (flags, title, the six patches, the file's bytes) and the header.
RomResult BuildRom(std::span<const std::uint8_t> music, const RomSong& song);
