#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The colour value (0x00BBGGRR) of the keyboard picture's pixel at (x, y), or -1 outside it.
using PianoPixelReader = std::function<std::int32_t(std::int32_t x, std::int32_t y)>;

// Colour values from kBlackKeyColourLow up to but not including kBlackKeyColourEnd are black keys.
constexpr std::int32_t kBlackKeyColourLow = 0xC0C0C0;
constexpr std::int32_t kBlackKeyColourEnd = 0xD0D0D0;

struct PianoHit {
    bool hit = false; // false for x outside 1..504: nothing is shown or entered
    std::int32_t pictureOctave = 0; // 0..2, the pictured octave under the pointer
    std::int32_t octave = 0; // note octave: picture octave + base octave
    std::int32_t letter = 0; // 0..6 for C D E F G A B
    std::int32_t sharp = 0; // 1 on a black key
    std::int32_t code = 0; // the cell code of the note, 1..125
    std::string text; // the note text, "C#3"
};

// The key under the pointer at (x, y) in picture pixels, with the leftmost pictured octave
// standing for baseOctave (0..5). The pixel's colour decides black key or white key; a pixel
// outside the picture reads as -1, which is a white key.
PianoHit PianoHitTest(float x, float y, std::int32_t baseOctave, const PianoPixelReader& readPixel);

// The caption naming the three pictured octaves: "Octave 0-2" for base octave 0.
std::string OctaveRangeCaption(std::int32_t baseOctave);
