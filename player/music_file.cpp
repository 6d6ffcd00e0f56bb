/*
 * Walks the packed music data once, decoding each word and adding up the delays to place it on a
 * step. Only finding the end mark makes the result readable; running out of bytes keeps the words
 * read so far and sets a fault.
 */
#include "music_file.h"

MusicFile ReadMusicFile(std::span<const std::uint8_t> bytes)
{
    MusicFile file;
    const std::size_t size = bytes.size();
    if (size == 0) {
        file.fault = "the file is empty";
        return file;
    }
    if (size < kMusicHeaderSize) {
        file.faultOffset = size;
        file.fault = "the header ends after " + std::to_string(size) + " of its 5 bytes";
        return file;
    }
    file.header.intro = bytes[0] | (bytes[1] << 8);
    for (std::size_t i = 0; i < 3; ++i)
        file.header.tempo[i] = bytes[2 + i];

    file.words.reserve((size - kMusicHeaderSize) * 2 / 3 + 1);
    std::int64_t step = 0;
    for (std::size_t index = 0;; ++index) {
        // Word index 3, for example, is the second of the group at offset 8: its high bits are
        // byte 10 and its low nibble is in byte 9.
        const std::size_t group = kMusicHeaderSize + 3 * (index / 2);
        const bool first = index % 2 == 0;
        const std::size_t highAt = first ? group : group + 2;
        const std::size_t lowAt = group + 1;
        if (highAt >= size)
            break;
        const std::int32_t high = bytes[highAt];
        // Tested before lowAt is checked, since after an even word count the FF is the last byte.
        if (high == 0xFF) {
            file.readable = true;
            file.endMarkOffset = highAt;
            file.endMarkNibble = first ? 0 : (bytes[lowAt] & 0x0F);
            file.totalSteps = step;
            return file;
        }
        if (lowAt >= size)
            break;
        const std::int32_t low = first ? bytes[lowAt] >> 4 : bytes[lowAt] & 0x0F;
        PlacedWord placed;
        placed.word = DecodeWord((high << 4) | low);
        placed.offset = highAt;
        // Stored before the delay is added, so events after a delay of 0 share a step.
        placed.step = step;
        step += placed.word.delaySteps;
        file.words.push_back(placed);
    }
    file.faultOffset = size;
    file.fault = "no end mark";
    return file;
}
