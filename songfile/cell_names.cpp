/*
 * Translates between grid cell codes and their text. CellName expects a code that IsPianoCell
 * accepts, as it does no checking of its own. ParseCellName narrows the text step by step, from
 * shape to octave to black key, and encodes only what passes them all, so each refusal can say
 * what is wrong.
 */
#include "cell_names.h"

#include "output/quoted_name.h"

#include "song/cell_codes.h"

namespace {

constexpr std::int32_t kLowestOctave = 0;
constexpr std::int32_t kHighestOctave = 7;

// The black keys stand after C, D, F, G and A.
constexpr bool HasSharp(std::int32_t letter) { return letter != 2 && letter != 6; }

// Counts from C, so A and B come last as 5 and 6. Lower-case letters give -1 like any other
// stranger.
std::int32_t LetterIndex(char c)
{
    switch (c) {
    case 'C':
        return 0;
    case 'D':
        return 1;
    case 'E':
        return 2;
    case 'F':
        return 3;
    case 'G':
        return 4;
    case 'A':
        return 5;
    case 'B':
        return 6;
    default:
        return -1;
    }
}

ParsedCell Refused(std::string why) { return { false, 0, std::move(why) }; }

std::string Quoted(std::string_view text) { return QuotedStart(text); }

} // namespace

bool IsPianoCell(std::int32_t code)
{
    if (code == kCellEmpty || code == kCellKeyOff)
        return true;
    // Empty and key-off are answered above, so DecodeNote sees only codes from 1 to 126.
    if (code < 1 || code > 126)
        return false;
    const DecodedNote n = DecodeNote(code);
    return n.letter <= 6 && (n.sharp == 0 || HasSharp(n.letter));
}

std::string CellName(std::int32_t code)
{
    if (code == kCellEmpty)
        return ".";
    if (code == kCellKeyOff)
        return "off";
    const DecodedNote n = DecodeNote(code);
    std::string name(1, LetterChar(n.letter));
    if (n.sharp == 1)
        name += '#';
    name += std::to_string(n.octave);
    return name;
}

ParsedCell ParseCellName(std::string_view text)
{
    if (text == ".")
        return { true, kCellEmpty, {} };
    if (text == "off")
        return { true, kCellKeyOff, {} };
    // The length is tested first, so text[0] exists by the time it is read. Three characters can
    // then only mean a sharp: "C#3" gives letter 0, sharp, octave 3.
    if (text.size() < 2 || text.size() > 3 || LetterIndex(text[0]) < 0)
        return Refused(Quoted(text) + " is not a cell (a note such as C#3, off or .)");
    const std::int32_t letter = LetterIndex(text[0]);
    const bool sharp = text.size() == 3;
    if (sharp && text[1] != '#')
        return Refused(Quoted(text) + " is not a cell (a note such as C#3, off or .)");
    const char digit = text.back();
    if (digit < '0' || digit > '9')
        return Refused(Quoted(text) + " is not a cell (a note such as C#3, off or .)");
    const std::int32_t octave = digit - '0';
    // Only 8 and 9 can fail here, since the character is already known to be a digit.
    if (octave < kLowestOctave || octave > kHighestOctave)
        return Refused(Quoted(text) + " lies outside the piano's octaves 0 to 7");
    // "E#4" and "B#4" are well formed but stop here, as no black key follows E or B.
    if (sharp && !HasSharp(letter))
        return Refused(Quoted(text) + " is not a key of the piano");
    return { true, EncodeNote(octave, letter, sharp ? 1 : 0), {} };
}
