/*
 * Splits a cell code into octave, letter and sharp, and builds the note's text from them.
 */
#include "cell_codes.h"

DecodedNote DecodeNote(std::int32_t code)
{
    // Code 40 gives v = 39: octave 2, half 19, letter 3 and sharp 1, which is F#2.
    const std::int32_t v = code - 1;
    // floor division, so that no code ever yields a negative letter
    const std::int32_t octave = v >= 0 ? v / 16 : -((-v + 15) / 16);
    const std::int32_t half = v >= 0 ? v / 2 : -((-v + 1) / 2);
    const std::int32_t letter = ((half % 8) + 8) % 8;
    const std::int32_t sharp = ((v % 2) + 2) % 2;
    return { octave, letter, sharp };
}

std::string NoteText(std::int32_t letter, std::int32_t sharp, std::int32_t octave)
{
    std::string text;
    text += LetterChar(letter);
    text += sharp == 1 ? '#' : ' ';
    text += std::to_string(octave);
    return text;
}

std::string NoteText(std::int32_t code)
{
    const DecodedNote n = DecodeNote(code);
    return NoteText(n.letter, n.sharp, n.octave);
}
