#pragma once

#include <array>
#include <cstdint>

// The five header bytes: Intro as a 16-bit little-endian number, then T, 2T and 4T.

// Intro is 0..65535 (the Intro field keeps it so); outside that only its low 16 bits count.
constexpr std::int32_t IntroLow(std::int32_t intro) { return intro & 0xFF; }
constexpr std::int32_t IntroHigh(std::int32_t intro) { return intro >> 8 & 0xFF; }

// T, 2T and 4T from the Tempo field's numeric value, each product rounded to the nearest whole
// number, halves to the even neighbour. A tempo of exactly 64 is written as 0 (00 00 00), as is
// 0, the value of a field without a number. Products that do not fit 32 bits (or NaN) give 0.
std::array<std::int32_t, 3> TempoBytes(double tempo);

// Whether T, 2T and 4T all lie in 0..255.
bool TempoFitsByte(double tempo);

// Whether the build applies the Tempo field's 1..64 rule to the field before it writes the
// bytes: when they would not describe the tempo typed. That is when they do not fit a byte, when
// T would be 0 from a value other than 0 and 64 (0.3 would read as 64, the slowest tempo), and
// when T would be 64 (63.7 would give 40 7F FF, slower than 63.9's rule-made 3F 7E FC).
bool TempoNeedsRule(double tempo);
