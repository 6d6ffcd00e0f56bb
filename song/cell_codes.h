#pragma once

#include <cstdint>
#include <string>

// Cell codes of the song grid:
//   0        empty
//   1..126   note: 1 + 16 * octave + 2 * letter + sharp (letter 0..6 = C D E F G A B)
//   128      never stored: the compiler's end signal
//   129      key-off mark
constexpr std::int32_t kCellEmpty = 0;
constexpr std::int32_t kCellEndSignal = 128;
constexpr std::int32_t kCellKeyOff = 129;

constexpr std::int32_t EncodeNote(std::int32_t octave, std::int32_t letter, std::int32_t sharp)
{
    return 1 + 16 * octave + 2 * letter + sharp;
}

// The letter character of a letter index 0..6: C D E F G A B.
constexpr char LetterChar(std::int32_t letter) { return static_cast<char>('A' + (letter + 2) % 7); }

struct DecodedNote {
    std::int32_t octave;
    std::int32_t letter;
    std::int32_t sharp;
};

// Decodes any code other than 0 and 129 into octave, letter and sharp.
DecodedNote DecodeNote(std::int32_t code);

// The text drawn for a note: letter, "#" or a blank, octave digits ("F#2", "C 0").
std::string NoteText(std::int32_t code);

// The note text of a letter, sharp flag and octave, as the note display shows it.
std::string NoteText(std::int32_t letter, std::int32_t sharp, std::int32_t octave);
