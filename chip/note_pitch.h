#pragma once

#include <cstdint>

// Pitches in cents above C of octave 0, the grid's lowest note: octave × 1200 + semitone × 100.
// A of octave 4 (4 × 1200 + 900 cents) is 440 Hz, in equal temperament.
constexpr std::int32_t kCentsOfA4 = 4 * 1200 + 900;

constexpr std::int32_t NoteCents(std::int32_t octave, std::int32_t semitone)
{
    return octave * 1200 + semitone * 100;
}

// The equal-tempered frequency of a pitch, in Hz.
double CentsFrequency(double cents);
