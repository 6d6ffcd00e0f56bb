#pragma once

#include <cstdint>
#include <vector>

// What a song asks of the whole chip, frame by frame: register writes to the YM2612's two
// ports and bytes to the PSG, each at a tick (one frame of 1/60 s), and the samples the DAC
// streams. The VGM writer plays it; a sound driver can play the same.

// The PSG (an SN76489) runs at the NTSC colour clock, the console's master clock / 15.
constexpr std::uint32_t kPsgClock = 3579545;

// Where a write goes: the YM2612's port 0 (channels 1-3 and the global registers) or port 1
// (channels 4-6), or the PSG (the byte alone; `address` unused).
enum class ChipPort : std::uint8_t { Fm0, Fm1, Psg };

struct TimedWrite {
    std::uint32_t tick;
    ChipPort port;
    std::uint8_t address;
    std::uint8_t value;

    bool operator==(const TimedWrite&) const = default;
};

// The DAC's sample rate: the YM2612's own output rate over three, 7670453 / 144 / 3 =
// 17755.7 Hz, the rate the console's sound driver streams at (its Timer A, three chip samples a
// byte). Kept as the fraction kDacRateNumerator / kDacRateDenominator so that byte positions
// come out exact in whole numbers.
constexpr std::uint64_t kDacRateNumerator = 7670453;
constexpr std::uint64_t kDacRateDenominator = 144 * 3;
constexpr double kDacRate = static_cast<double>(kDacRateNumerator) / kDacRateDenominator;

// How many bytes the DAC plays in `ticks` ticks of 1/60 s (rounded down), and how many ticks
// `bytes` take (rounded up).
constexpr std::uint64_t DacBytesInTicks(std::uint64_t ticks)
{
    return ticks * kDacRateNumerator / (60 * kDacRateDenominator);
}
constexpr std::uint64_t TicksOfDacBytes(std::uint64_t bytes)
{
    return (bytes * 60 * kDacRateDenominator + kDacRateNumerator - 1) / kDacRateNumerator;
}

// One sample streamed to the DAC (register 0x2A) from `startTick` on: its first `length`
// bytes at kDacRate. The DAC is switched on (0x2B) by a write of the same tick, and off
// again by a write at the tick the sample ends; plays never overlap.
struct DacPlay {
    std::uint32_t startTick;
    std::uint32_t sample; // index into ChipTimeline::samples
    std::uint32_t length; // bytes played
};

struct ChipTimeline {
    std::vector<TimedWrite> writes; // in order of their ticks; within a tick, in order
    std::vector<DacPlay> dacPlays; // in order of their ticks
    std::vector<std::vector<std::uint8_t>> samples; // 8-bit unsigned, 0x80 the middle
    std::uint32_t totalTicks = 0; // the song ends after this many ticks
    // The first writes are the chip's set-up (all at tick 0): the VGM gives them time to
    // settle before the song's tick 0.
    std::size_t setUpWrites = 0;
};
