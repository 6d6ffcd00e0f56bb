#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The assembled console player (player.s): vectors, a blank header at 0x100 and the code
// from 0x200. The song block follows the image at once; its layout is the player's:
constexpr std::size_t kSongFlagsOffset = 0; // bit 0: start again from the top at the end
constexpr std::size_t kSongTitleOffset = 2; // the title as shown on screen, centred
constexpr std::size_t kSongTitleSize = 40;
constexpr std::size_t kSongPatchesOffset = 42; // six patches, channel fields 0 1 2 4 5 6
constexpr std::size_t kSongMusicOffset = 222; // the music data file, byte for byte
constexpr std::uint8_t kSongFlagLoop = 0x01;

std::span<const std::uint8_t> PlayerImage();
