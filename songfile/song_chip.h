#pragma once

#include "chip/chip_song.h"

#include <cstdint>
#include <vector>

// The whole chip's part of a song (version 2 of the song file): after the six FM tracks the
// tracks PSG 1, PSG 2, PSG 3, Noise and Samples; a volume, an effect and (on the noise track)
// a noise mode in every cell of every track (chip/cell_values.h); the song's samples and its
// drum kit. The values are kept only once a cell holds one, so a song without them costs
// nothing.
constexpr std::int32_t kFmTracks = 6;
constexpr std::int32_t kChipTracks = 5;
constexpr std::int32_t kAllTracks = kFmTracks + kChipTracks;

// The kind of track `t` of a song with the chip's tracks (0..10).
constexpr TrackKind KindOfTrack(std::int32_t t)
{
    if (t < kFmTracks)
        return TrackKind::Fm;
    if (t < kFmTracks + 3)
        return TrackKind::PsgTone;
    return t == kFmTracks + 3 ? TrackKind::Noise : TrackKind::Samples;
}

enum class ChipColumn : std::uint8_t { Volume, Effect, Noise };
constexpr std::int32_t kChipColumns = 3;

struct SongChipPart {
    bool tracks = false; // the song has the five tracks after the FM ones
    std::vector<ChipSample> samples;
    DrumKit kit;

    // The note cell code of chip track 0..4 (PSG 1 .. Samples) at a step.
    std::int32_t note(std::int32_t chipTrack, std::int32_t step) const;
    void setNote(std::int32_t chipTrack, std::int32_t step, std::int32_t code);
    // A column's value of track 0..10 at a step.
    std::int32_t value(ChipColumn column, std::int32_t track, std::int32_t step) const;
    void setValue(ChipColumn column, std::int32_t track, std::int32_t step, std::int32_t value);

    // Drops every cell (the song's length changed).
    void clearCells();
    // Whether the song needs version 2 of the file: the chip's tracks, any value, a sample.
    bool inUse() const;

    bool operator==(const SongChipPart&) const = default;

private:
    // Step-major, grown to the last step that holds something.
    std::vector<std::int32_t> m_notes; // kChipTracks a step
    std::vector<std::int32_t> m_values; // kAllTracks × kChipColumns a step
};
