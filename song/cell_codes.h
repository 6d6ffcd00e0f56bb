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

// The semitone, C 0 .. B 11, of a note's r = 2 * letter + sharp (its code - 1, mod 16): E has no
// sharp, so from F on the semitone is one less than r. The compiler's rule, and every reader's:
// codes the piano never enters read as it reads them (E# as E, B# as 12, the next octave's C).
constexpr std::int32_t SemitoneOfLetterSharp(std::int32_t r) { return r > 4 ? r - 1 : r; }

// The note code of a semitone 0..11 in an octave, with the piano's sharps (C#, D#, F#, G#, A#).
constexpr std::int32_t NoteOfSemitone(std::int32_t octave, std::int32_t semitone)
{
    // The letter of each semitone, and whether it is that letter's sharp.
    constexpr std::int32_t kLetter[12] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    constexpr std::int32_t kSharp[12] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    return EncodeNote(octave, kLetter[semitone], kSharp[semitone]);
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
