#pragma once

#include <cstdint>
#include <string>

// One 12-bit command word of the music data:
//
//   bit  11 10  9  8  7  6  5  4  3  2  1  0
//         x  x  -  -  -  -  -  -  -  -  -  -   delay code: 0, 1, 2 or 4 steps to the next event
//         -  -  x  x  x  -  -  -  -  -  -  -   octave 0..7 of a note, 0 otherwise
//         -  -  -  -  -  x  x  x  -  -  -  -   channel field 0 1 2 4 5 6 (tracks 1..6)
//         -  -  -  -  -  -  -  -  x  x  x  x   key: 4 + semitone (note), 0 (key-off), 1 (rest)
//
// The rest event is exactly 0x001 below the delay code.

enum class WordKind : std::int8_t {
    Note,
    KeyOff,
    Rest,
    Invalid, // a channel field, key or octave that the layout does not allow
};

struct CommandWord {
    std::int32_t word = 0; // the 12 bits as read
    WordKind kind = WordKind::Invalid;
    std::int32_t delaySteps = 0; // 0, 1, 2 or 4
    std::int32_t channel = 0; // channel field 0..7
    std::int32_t track = 0; // 1..6, 0 for a rest or a channel field 3 or 7
    std::int32_t octave = 0; // 0..7 for a note
    std::int32_t semitone = -1; // 0 (C) .. 11 (B) for a note, otherwise -1
};

// Steps from one event to the next for a delay code 0..3.
constexpr std::int32_t DelaySteps(std::int32_t delayCode) { return delayCode == 3 ? 4 : delayCode; }

// Splits a word into its fields; only the low 12 bits of `word` count.
CommandWord DecodeWord(std::int32_t word);

// Why a word breaks the layout ("channel field 3"), or an empty text when it does not.
std::string WordFault(std::int32_t word);

// The word as three hexadecimal digits, "94A".
std::string WordHex(std::int32_t word);

// "C", "C#" .. "B" for a semitone 0..11.
const char* SemitoneName(std::int32_t semitone);

// The key as the list shows it: "A4", "F#2", "off", "rest", or "?" for an invalid word.
std::string KeyText(const CommandWord& w);
