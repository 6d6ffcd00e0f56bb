#pragma once

#include "chip_song.h"

#include <string>

// The longest sample a song takes, and the largest sound file read for one.
constexpr double kMaxSampleSeconds = 60;
constexpr std::uint64_t kMaxSoundFileBytes = 256ull << 20;

struct SampleImport {
    bool ok = false;
    ChipSample sample;
    std::string error; // why the file was refused, to follow its name
};

// Reads a WAV, FLAC, AIFF or Ogg file (through libsndfile), mixes its channels into one and
// converts it to the DAC's 8-bit unsigned kDacRate (through libsoxr's very-high-quality
// resampler). The sample is named after the file. A file that is not sound, is cut short,
// holds no frames, lasts longer than kMaxSampleSeconds or is larger than kMaxSoundFileBytes
// is refused with the reason.
SampleImport ImportSample(const std::string& path);

// The conversion alone: mono samples in -1..1 at `rate` Hz to the DAC's bytes.
std::vector<std::uint8_t> ConvertToDac(const std::vector<float>& mono, double rate);
