/*
 * Computes tone dividers from pitches and packs the PSG's command bytes. A pitch becomes a divider
 * first, with 0 marking one too low to play, and the divider then goes out as a latch byte
 * followed by a data byte.
 */
#include "psg.h"

#include "note_pitch.h"
#include "player/chip_timeline.h"
#include "player/command_word.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint8_t kLatch = 0x80;
constexpr std::uint8_t kAttenuationBit = 0x10;

std::uint8_t ChannelBits(std::int32_t channel)
{
    return static_cast<std::uint8_t>((channel & 3) << 5);
}

} // namespace

std::int32_t PsgDividerOf(double cents)
{
    const double divider = kPsgClock / (32.0 * CentsFrequency(cents));
    const auto rounded = static_cast<std::int64_t>(std::lround(divider));
    // Lower pitches need larger dividers, and one past 1023 doesn't fit the chip's 10 bits. Very
    // high pitches are held at 1, so that 0 keeps meaning refused.
    if (rounded > kPsgMaxDivider)
        return 0;
    return static_cast<std::int32_t>(std::max<std::int64_t>(rounded, 1));
}

PsgNote PsgNoteDivider(std::int32_t octave, std::int32_t semitone)
{
    PsgNote note;
    note.divider = PsgDividerOf(NoteCents(octave, semitone));
    if (note.divider == 0) {
        note.refusal = std::string(SemitoneName(semitone % 12)) + std::to_string(octave)
            + " is below the PSG's lowest note, A2 (its divider would exceed 1023)";
    }
    return note;
}

double PsgFrequency(std::int32_t divider) { return kPsgClock / (32.0 * divider); }

std::uint8_t PsgToneLatch(std::int32_t channel, std::int32_t divider)
{
    // Channel 1 with divider 0x123 gives 0x80 | 0x20 | 0x3 = 0xA3, and PsgToneData then gives
    // 0x12.
    return static_cast<std::uint8_t>(kLatch | ChannelBits(channel) | (divider & 0x0F));
}

std::uint8_t PsgToneData(std::int32_t divider)
{
    return static_cast<std::uint8_t>((divider >> 4) & 0x3F);
}

std::uint8_t PsgAttenuationByte(std::int32_t channel, std::int32_t attenuation)
{
    return static_cast<std::uint8_t>(
        kLatch | ChannelBits(channel) | kAttenuationBit | (std::clamp(attenuation, 0, 15)));
}

std::uint8_t PsgNoiseByte(NoiseMode mode)
{
    return static_cast<std::uint8_t>(kLatch | ChannelBits(kPsgNoiseChannel) | (mode.white ? 4 : 0)
        | static_cast<std::uint8_t>(mode.rate));
}
