#pragma once

#include "command_word.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Layout of the music data file:
//
//   offset 0, 1   Intro, 16-bit little-endian
//   offset 2      T, the frames of 1/60 s per step (0 stands for 64)
//   offset 3, 4   2 x T, 4 x T
//   offset 5 ..   command words, two to every three bytes, in stream order:
//
//                 first byte      second byte                   third byte
//                 w1 bits 11..4   w1 bits 3..0 | w2 bits 3..0   w2 bits 11..4
//
// The first word whose bits 11..4 are all ones is the end mark, and the file ends with its
// FF byte: an even word count ends in one byte FF, an odd one pairs the last word with 0xFF0.

constexpr std::size_t kMusicHeaderSize = 5;

struct MusicHeader {
    std::int32_t intro = 0;
    std::array<std::int32_t, 3> tempo {};

    std::int32_t framesPerStep() const { return tempo[0] == 0 ? 64 : tempo[0]; }
};

struct PlacedWord {
    CommandWord word;
    std::size_t offset = 0; // the byte that holds bits 11..4
    std::int64_t step = 0; // the step at which the event sounds
};

struct MusicFile {
    MusicHeader header;
    std::vector<PlacedWord> words; // as far as they could be read
    // Whether the header and the end mark were found; otherwise fault and faultOffset say why.
    bool readable = false;
    std::size_t faultOffset = 0;
    std::string fault;
    std::size_t endMarkOffset = 0; // the FF byte
    std::int32_t endMarkNibble
        = 0; // odd word count: the low nibble beside the FF (0 in a good file)
    std::int64_t totalSteps = 0; // steps from the first event to the end of the last delay
};

// Reads the header and the words up to the end mark; never reads past `bytes`.
MusicFile ReadMusicFile(std::span<const std::uint8_t> bytes);

// The file length the layout gives for a number of words: 5 + 3 (n div 2) + 1 or + 3.
constexpr std::size_t LayoutSize(std::size_t wordCount)
{
    return kMusicHeaderSize + 3 * (wordCount / 2) + (wordCount % 2 == 0 ? 1 : 3);
}
