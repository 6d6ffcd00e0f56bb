#pragma once

#include "chip/chip_song.h"

#include <cstdint>
#include <string>
#include <string_view>

// The song file's lines of samples and drum kit (version 2), so that a song with its samples
// stays one text file:
//   Sample 1000 gICAgH9/f3+AgA... Kick      its size in bytes, the bytes in base64 (RFC 4648,
//                                           with padding), its name (the rest of the line)
//   Kit C3 0 D3 1                           which sample each note plays, in the notes' order
// One way to write each: a file that reads saves back byte for byte.

// Far beyond a sample of 60 s at the DAC's rate.
constexpr std::size_t kMaxSampleBytes = 1 << 20;

std::string Base64(const std::vector<std::uint8_t>& bytes);
// Decodes the one way Base64() writes; false for anything else.
bool FromBase64(std::string_view text, std::vector<std::uint8_t>& bytes);

std::string SampleLineValue(const ChipSample& sample);
// The sample of a line's value, or an empty `error` false.
bool ParseSampleLine(std::string_view value, ChipSample& sample, std::string& error);

std::string KitLineValue(const DrumKit& kit);
bool ParseKitLine(std::string_view value, std::size_t samples, DrumKit& kit, std::string& error);
