#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The rules that keep the song-settings fields valid. Each takes or gives the field's text;
// the window writes a result back only when it differs from the field's text, and every
// result is already in final form, so the Change event that writing raises writes nothing more.

constexpr std::int32_t kIntroMin = 0;
constexpr std::int32_t kIntroMax = 65535;
constexpr std::int32_t kTempoMin = 1;
constexpr std::int32_t kTempoMax = 64;

// Intro: the value rounded down, held to 0..65535, in decimal digits.
std::string IntroRuleText(std::string_view text);

// Tempo: the value rounded down, held to 1..64, in decimal digits.
std::string TempoRuleText(std::string_view text);

// Breaks: the short form of a value. At most 15 significant digits, "." as the point, no
// trailing zeros, no point in a whole number, no zero before the point below 1 (0.5 is ".5"),
// "-0" is "0". From 1E+15 up and below 1E-04 the form has an exponent: the mantissa, "E", a
// sign and at least two digits ("1E+15", "2.5E-05", "1.79769313486231E+308"). Infinity is
// written as the largest finite value. The text reads back to a value with the same short form.
std::string BreaksShortForm(double value);

// Breaks: the field's text once its rule ran on `text`: "0" for a value below 0, otherwise the
// short form of the value. (The window writes "0" first and then the short form of that, which
// is "0" again.)
std::string BreaksRuleText(std::string_view text);

// Breaks: the beat spacing of a value, rounded half to even and clamped to 32 bits.
std::int32_t BeatSpacingFromValue(double value);
