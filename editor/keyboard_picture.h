#pragma once

#include <cstdint>

// The piano keyboard picture: three octaves of 168 pixels between magenta octave lines.
// Colour values are 0x00BBGGRR (red in the low byte).

constexpr std::int32_t kKeyboardWidth = 506;
constexpr std::int32_t kKeyboardHeight = 72;
constexpr std::int32_t kKeyboardOctaveWidth = 168;
constexpr std::int32_t kKeyboardKeyPitch = 24;
// Black keys reach from the top edge down through this row.
constexpr std::int32_t kKeyboardBlackKeyLastRow = 39;

constexpr std::int32_t kKeyboardWhite = 0xFFFFFF;
constexpr std::int32_t kKeyboardBlack = 0x000000;
constexpr std::int32_t kKeyboardGrey = 0xC6C6C6;
constexpr std::int32_t kKeyboardMagenta = 0xFF00FF;

// The colour value of pixel (x, y), 0 <= x < kKeyboardWidth, 0 <= y < kKeyboardHeight, made by
// the picture's layers: white ground, black top and bottom border, black key separators, grey
// black keys, magenta octave lines, each painted over the ones before.
std::int32_t KeyboardPixel(std::int32_t x, std::int32_t y);

// KeyboardPixel inside the picture and -1 outside it, as a pixel reader of the hit test reads.
std::int32_t ReadKeyboardPixel(std::int32_t x, std::int32_t y);
