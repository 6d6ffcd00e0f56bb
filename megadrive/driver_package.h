#pragma once

#include "rom_builder.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What a game needs to play songs with the sound driver, as `ombrix-music driver` writes it
// into a folder:
//   sound_driver.bin         the driver's Z80 image
//   sound_driver.inc         the 68000 side for GNU as (it includes sound_driver.bin)
//   sound_driver.h           the 68000 side for C, with sound_driver_image.s for the image
//   song_N.bin, effect_0.bin the songs' blocks and an example effect (a falling blip)
//   sounds.s                 the sound table and the blocks, for the game's source
//   game.s, game.md          the example game, as source and as a ROM
struct PackageFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct PackageSong {
    std::vector<std::uint8_t> music; // must pass the check
    RomSong song;
};

struct DriverPackage {
    bool ok = false;
    std::string error;
    std::vector<PackageFile> files;
};

// The example game's effect 0.
std::vector<std::uint8_t> ExampleEffect();

// The package for the songs (at least one, at most 255).
DriverPackage BuildDriverPackage(const std::vector<PackageSong>& songs);

// The example game's ROM for the songs and effects' blocks: the game, the sound table, the
// header.
std::vector<std::uint8_t> ExampleGameRom(const std::vector<std::vector<std::uint8_t>>& songBlocks,
    const std::vector<std::vector<std::uint8_t>>& effectBlocks);

std::span<const std::uint8_t> SoundDriverImage();
