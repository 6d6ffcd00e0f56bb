#pragma once

#include "chip_song.h"

#include <cstdint>

// A cell's volume, effect and noise mode as the song keeps them, one whole number each, 0 for
// none (so an empty cell is all zeros):
//   volume  1 + the volume (FM 0..127, PSG 0..15)
//   effect  kind << 8 | value
//   noise   1 + (white ? 4 : 0) + rate (0..3); none plays white noise at the high rate
constexpr std::int32_t kNoValue = 0;

constexpr std::int32_t VolumeValue(std::int32_t volume) { return volume + 1; }
constexpr std::int16_t VolumeOfValue(std::int32_t value)
{
    return value == kNoValue ? kNoVolume : static_cast<std::int16_t>(value - 1);
}

constexpr std::int32_t EffectValue(const Effect& effect)
{
    return effect.kind == EffectKind::None
        ? kNoValue
        : static_cast<std::int32_t>(effect.kind) << 8 | effect.value;
}
constexpr Effect EffectOfValue(std::int32_t value)
{
    if (value <= 0 || (value >> 8) > static_cast<std::int32_t>(EffectKind::PatchChange))
        return {};
    return { static_cast<EffectKind>(value >> 8), static_cast<std::uint8_t>(value & 0xFF) };
}

constexpr std::int32_t NoiseValue(const NoiseMode& mode)
{
    return 1 + (mode.white ? 4 : 0) + static_cast<std::int32_t>(mode.rate);
}
constexpr NoiseMode NoiseOfValue(std::int32_t value)
{
    if (value < 1 || value > 8)
        return {};
    return { ((value - 1) & 4) != 0, static_cast<NoiseRate>((value - 1) & 3) };
}

// The largest volume a track kind takes: FM 127, PSG 15; samples take none (-1).
constexpr std::int32_t MaxVolume(TrackKind kind)
{
    switch (kind) {
    case TrackKind::Fm:
        return 127;
    case TrackKind::PsgTone:
    case TrackKind::Noise:
        return 15;
    case TrackKind::Samples:
        return -1;
    }
    return -1;
}
