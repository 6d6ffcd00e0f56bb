#pragma once

#include "chip/chip_song.h"
#include "player/chip_timeline.h"

#include <cstdint>
#include <span>
#include <vector>

// Sound of a chip song, rendered by the program's own path (VGM, then the emulator library)
// and by MAME's VGM player, the reference for what a VGM says.

constexpr double kRenderRate = 44100;
constexpr double kTickSeconds = 1.0 / 60;

struct Stereo {
    std::vector<double> left;
    std::vector<double> right;
};

// The VGM of a song (sequenced from its top), failing the test when it cannot be written.
std::vector<std::uint8_t> SongVgm(const ChipSong& song);
// Our render of a VGM the program wrote: the WAV renderer's 44.1 kHz output from the song's
// time 0.
Stereo RenderOurs(const std::vector<std::uint8_t>& vgm);
// MAME's vgmplay render of a VGM the program wrote at 44.1 kHz from the song's time 0, or
// empty when MAME is not installed.
Stereo RenderMame(const std::vector<std::uint8_t>& vgm, double seconds);
bool MameAvailable();

// `seconds` of `samples` from `from` seconds on.
std::span<const double> Stretch(const std::vector<double>& samples, double from, double seconds);
// The level of a stretch in dB (RMS of full scale 1), its mean removed.
double LevelDb(std::span<const double> samples);
// How flat a stretch's spectrum is from `low` to `high` Hz: the geometric over the arithmetic
// mean of its power (1 for white noise, near 0 for a few tones).
double SpectralFlatness(std::span<const double> samples, double low, double high);
// The strongest frequency of a stretch between `low` and `high` Hz, never outside them (a
// scan at a quarter of the window's resolution, then a golden-section search).
double PeakWithin(std::span<const double> samples, double low, double high);
// The power of a stretch from `low` to `high` Hz, summed over bands of 50 Hz.
double BandPower(std::span<const double> samples, double low, double high);
// The correlation coefficient of two equally long stretches.
double Correlation(std::span<const double> a, std::span<const double> b);

// A patch that sounds one sine at the note's pitch: algorithm 0 with every modulator silent,
// OP4 at full level, instant attack and release, no decay.
FmPatch SinePatch();

// A one-track song of `ticksPerStep` ticks a step.
ChipSong OneTrackSong(TrackKind kind, std::int32_t channel, std::int32_t ticksPerStep,
    const std::vector<ChipCell>& cells);
ChipCell NoteCell(std::int32_t octave, std::int32_t semitone, std::int16_t volume = kNoVolume,
    Effect effect = {});
ChipCell KeyOffCell();
