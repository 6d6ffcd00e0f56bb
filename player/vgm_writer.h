#pragma once

#include "music_file.h"
#include "patch/fm_patch.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t kYm2612Clock = 7670453;
constexpr std::uint32_t kVgmSampleRate = 44100;
constexpr std::uint32_t kSamplesPerFrame = kVgmSampleRate / 60; // one 1/60 s frame: 735
constexpr std::size_t kVgmHeaderSize = 0x40;
// The wait between the patch set-up and the song's first event, one frame: a note keyed in the
// same instant as its set-up sounds some 4 ms late on the chip, and the console player waits
// for a vertical blank there too. The song's time 0 is the end of this wait.
constexpr std::uint32_t kSetUpSettleSamples = kSamplesPerFrame;

// F-numbers of the twelve semitones C .. B at block = octave.
inline constexpr std::int32_t kFNumbers[12]
    = { 644, 681, 722, 765, 810, 858, 910, 964, 1021, 1081, 1146, 1214 };

struct VgmResult {
    bool ok = false;
    std::string error;
    std::vector<std::uint8_t> bytes;
    std::uint32_t totalSamples = 0; // the settle wait included
    std::uint32_t songStart = 0; // the sample of the song's time 0 (after the set-up's settle)
};

// A VGM 1.50 file for the YM2612 that plays the words of a readable file as a reference
// driver would: each track's patch on its channel, kSetUpSettleSamples of wait, then each
// word's event now,
// then its delay in steps times T frames of 1/60 s. A note keys off its channel first when
// that channel still sounds; a key-off keys off its channel; a rest and a word the layout
// does not allow only wait. Intro is not played. Fails only when the song is too long for
// the format's 32-bit sample count.
VgmResult WriteVgm(const MusicFile& file, const SongPatches& patches = kDefaultPatches);
