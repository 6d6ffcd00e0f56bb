#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The cartridge header at 0x100..0x1FF:
//
//   0x100  system name, 16 characters      0x18E  checksum: 16-bit sum of the big-endian
//   0x110  copyright and date, 16                 words from 0x200 to the end
//   0x120  domestic title, 48              0x190  devices, 16 ("J": a joypad)
//   0x150  overseas title, 48              0x1A0  ROM start and end address (last byte)
//   0x180  kind and serial, 14             0x1A8  RAM start and end address
//   0x1F0  regions, 16 ("JUE": every console); the rest spaces
constexpr std::size_t kRomHeaderOffset = 0x100;
constexpr std::size_t kRomTitleOffset = 0x120;
constexpr std::size_t kRomOverseasTitleOffset = 0x150;
constexpr std::size_t kRomTitleSize = 48;
constexpr std::size_t kRomChecksumOffset = 0x18E;
constexpr std::size_t kRomStartAddressOffset = 0x1A0;
constexpr std::size_t kRomEndAddressOffset = 0x1A4;
constexpr std::size_t kRomChecksumStart = 0x200;
constexpr std::string_view kRomSystemName = "SEGA MEGA DRIVE ";
constexpr std::string_view kDefaultRomTitle = "TARNVEL OMBRIX SONG";

// The 16-bit sum of the big-endian words from 0x200 to the end (an odd last byte as the high
// byte of a word).
std::uint16_t RomChecksum(std::span<const std::uint8_t> rom);

// Fills the header of a complete image (at least 0x200 bytes): its end address from its size
// and the checksum of its bytes, so the image must not change afterwards.
void WriteRomHeader(std::span<std::uint8_t> rom, std::string_view title);

// A title for a song file: its name without folder and extension, in capitals, each
// character outside printable ASCII as "?", at most 48 characters; the default title for an
// empty name.
std::string RomTitle(std::string_view songFilePath);
