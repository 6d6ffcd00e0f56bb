#pragma once

#include "rom_builder.h"

#include <cstdint>
#include <span>
#include <vector>

// The data the sound driver plays, as it lies in a game's ROM:
//
//   the sound table   .byte songs, effects, 0, 0; then the blocks' addresses, 4 bytes each,
//                     big-endian: the songs', then the effects'
//   a song block      flags (bit 0 loop), 0, the title (40 characters), six patches of 30
//                     bytes, the music data file byte for byte
//   an effect block   kind 1 (a PSG sequence), the PSG channel (0 1 2 tone, 3 noise), the
//                     ticks (2 bytes, big-endian), then each tick's word, big-endian: bits
//                     15..12 attenuation (15 silent), bits 9..0 the NTSC divider (0 keeps the
//                     one before) or, on the noise channel, bits 2..0 the noise control
//
// Each block starts on an even address.
std::vector<std::uint8_t> SongBlock(std::span<const std::uint8_t> music, const RomSong& song);

struct PsgEffect {
    std::uint8_t channel = 0; // 0..3
    std::vector<std::uint16_t> ticks;
};
std::vector<std::uint8_t> EffectBlock(const PsgEffect& effect);

// The table followed by the blocks, for the address `at` (even) where it is to lie.
std::vector<std::uint8_t> SoundData(std::uint32_t at,
    const std::vector<std::vector<std::uint8_t>>& songBlocks,
    const std::vector<std::vector<std::uint8_t>>& effectBlocks);
