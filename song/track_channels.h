#pragma once

#include <array>
#include <cstdint>

// Which channel field (the chip's key-on register numbering, 0..7) each of the six tracks plays
// on, and back. The chip skips field 3 (and 7): tracks 1..3 are fields 0..2, tracks 4..6 fields
// 4..6, the first three channels of the chip's second port. The compiler's channel codes, the
// reader's tracks and the sound's register writes all come from this one table.

constexpr std::array<std::int32_t, 6> kChannelFieldOfTrack = { 0, 1, 2, 4, 5, 6 };

// The channel field of track index 0..5; -1 for any other index.
constexpr std::int32_t ChannelFieldOfTrack(std::int32_t track)
{
    return track >= 0 && track < static_cast<std::int32_t>(kChannelFieldOfTrack.size())
        ? kChannelFieldOfTrack[static_cast<std::size_t>(track)]
        : -1;
}

// Track 1..6 of a channel field, 0 for the fields 3 and 7 (and any other) that name no track.
constexpr std::int32_t TrackOfChannelField(std::int32_t channel)
{
    for (std::size_t i = 0; i < kChannelFieldOfTrack.size(); ++i)
        if (kChannelFieldOfTrack[i] == channel)
            return static_cast<std::int32_t>(i) + 1;
    return 0;
}
