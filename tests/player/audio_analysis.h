#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Measurements on rendered sound, for the tests of the renderer.

// The left channel of a 44.1 kHz 16-bit stereo WAV file's data, as numbers in -1..1.
std::vector<double> LeftChannel(std::span<const std::uint8_t> wav);

// Magnitude of the Hann-windowed spectrum of `samples` at `frequency` Hz.
double Magnitude(std::span<const double> samples, double frequency, double sampleRate);

// The frequency of the strongest partial between `low` and `high` Hz, to a hundredth of a Hz.
double StrongestFrequency(
    std::span<const double> samples, double sampleRate, double low, double high);

// The peak of the spectrum between `low` and `high` Hz, found to `precision` Hz by a
// golden-section search (there must be one peak only between them).
double PeakBetween(
    std::span<const double> samples, double sampleRate, double low, double high, double precision);

// The first sample at which the strength of `frequency` in a 20 ms window centred there
// reaches half of its largest value: the onset of a note of that pitch.
std::size_t OnsetOf(std::span<const double> samples, double frequency, double sampleRate);

// Cents from `reference` to `frequency`.
double Cents(double frequency, double reference);
