#include "timeline_vgm.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// The PSG of the console: white noise taps bits 0 and 3 of a 16-bit shift register.
constexpr std::uint16_t kPsgNoiseFeedback = 0x0009;
constexpr std::uint8_t kPsgShiftWidth = 16;

void PutLe(std::vector<std::uint8_t>& bytes, std::uint32_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void SetLe(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Waits of the VGM stream: 0x7n for 1..16 samples, 0x62 for one frame, 0x61 for up to 65535.
void PutWait(std::vector<std::uint8_t>& bytes, std::uint64_t samples)
{
    while (samples > 0) {
        if (samples <= 16) {
            bytes.push_back(static_cast<std::uint8_t>(0x70 | (samples - 1)));
            return;
        }
        if (samples == kSamplesPerFrame) {
            bytes.push_back(0x62);
            return;
        }
        const std::uint64_t chunk = std::min<std::uint64_t>(samples, 0xFFFF);
        bytes.push_back(0x61);
        PutLe(bytes, static_cast<std::uint32_t>(chunk), 2);
        samples -= chunk;
    }
}

void PutWrite(std::vector<std::uint8_t>& bytes, const TimedWrite& w)
{
    switch (w.port) {
    case ChipPort::Fm0:
    case ChipPort::Fm1:
        bytes.push_back(w.port == ChipPort::Fm0 ? 0x52 : 0x53);
        bytes.push_back(w.address);
        bytes.push_back(w.value);
        break;
    case ChipPort::Psg:
        bytes.push_back(0x50);
        bytes.push_back(w.value);
        break;
    }
}

std::uint64_t SamplesOfTick(std::uint32_t tick)
{
    return static_cast<std::uint64_t>(tick) * kSamplesPerFrame;
}

// The VGM sample at which byte `index` of a play begun at `start` goes to the DAC.
std::uint64_t DacBytePosition(std::uint64_t start, std::uint64_t index)
{
    return start + index * kVgmSampleRate * kDacRateDenominator / kDacRateNumerator;
}

} // namespace

VgmResult WriteTimelineVgm(const ChipTimeline& timeline)
{
    VgmResult result;
    std::uint64_t total = SamplesOfTick(timeline.totalTicks);
    std::vector<std::uint8_t>& bytes = result.bytes;
    bytes.assign(kVgmHeaderSize, 0);

    // Every sample in one data block of YM2612 PCM (type 0x00), each found by its offset.
    std::vector<std::uint32_t> offsets;
    std::uint64_t bank = 0;
    for (const std::vector<std::uint8_t>& sample : timeline.samples) {
        offsets.push_back(static_cast<std::uint32_t>(bank));
        bank += sample.size();
    }
    if (bank > 0x7FFFFFFF) {
        result.bytes.clear();
        result.error = "the samples are too large for a VGM file (more than 2 GB)";
        return result;
    }
    if (bank > 0) {
        bytes.insert(bytes.end(), { 0x67, 0x66, 0x00 });
        PutLe(bytes, static_cast<std::uint32_t>(bank), 4);
        for (const std::vector<std::uint8_t>& sample : timeline.samples)
            bytes.insert(bytes.end(), sample.begin(), sample.end());
    }

    const std::vector<TimedWrite>& writes = timeline.writes;
    const std::vector<DacPlay>& plays = timeline.dacPlays;
    // The set-up, and the wait that lets it settle; times from here on count from the song's 0.
    const std::size_t setUp = std::min(timeline.setUpWrites, writes.size());
    for (std::size_t i = 0; i < setUp; ++i)
        PutWrite(bytes, writes[i]);
    PutWait(bytes, kSetUpSettleSamples);
    std::size_t nextWrite = setUp;
    std::size_t nextPlay = 0;
    bool playing = false;
    std::uint64_t playStart = 0;
    std::uint64_t byteIndex = 0;
    std::uint64_t playLength = 0;
    std::uint64_t pos = 0;
    const auto writeAt = [&] {
        return nextWrite < writes.size() ? SamplesOfTick(writes[nextWrite].tick) : kNever;
    };
    const auto playAt = [&] {
        return nextPlay < plays.size() ? SamplesOfTick(plays[nextPlay].startTick) : kNever;
    };
    const auto waitUntil = [&](std::uint64_t at) {
        PutWait(bytes, at - pos);
        pos = at;
    };
    for (;;) {
        if (playing
            && (byteIndex >= playLength || playAt() <= DacBytePosition(playStart, byteIndex)))
            playing = false; // played out, or cut by the next play
        const std::uint64_t dacAt = playing ? DacBytePosition(playStart, byteIndex) : playAt();
        const std::uint64_t writeTime = writeAt();
        if (writeTime == kNever && dacAt == kNever)
            break;
        // A tick's writes go before the DAC byte of the same sample (the DAC is switched on first).
        if (writeTime <= dacAt) {
            waitUntil(writeTime);
            PutWrite(bytes, writes[nextWrite++]);
            continue;
        }
        waitUntil(dacAt);
        if (!playing) {
            const DacPlay& play = plays[nextPlay++];
            if (play.sample >= timeline.samples.size())
                continue;
            playing = true;
            playStart = pos;
            byteIndex = 0;
            playLength = std::min<std::uint64_t>(play.length, timeline.samples[play.sample].size());
            bytes.push_back(0xE0);
            PutLe(bytes, offsets[play.sample], 4);
            continue;
        }
        // One byte from the data bank to the DAC, then as much of the wait to what comes next
        // as the command holds (0..15 samples).
        std::uint64_t next = std::min({ writeAt(), playAt(), std::max(total, pos + 1) });
        if (byteIndex + 1 < playLength)
            next = std::min(next, DacBytePosition(playStart, byteIndex + 1));
        const std::uint64_t wait = std::min<std::uint64_t>(next - pos, 15);
        bytes.push_back(static_cast<std::uint8_t>(0x80 | wait));
        pos += wait;
        ++byteIndex;
    }
    total = std::max(total, pos);
    if (total + kSetUpSettleSamples > std::numeric_limits<std::uint32_t>::max()) {
        result.bytes.clear();
        result.error = "the song is too long for a VGM file (more than 2^32 samples)";
        return result;
    }
    waitUntil(total);
    bytes.push_back(0x66);

    bytes[0] = 'V';
    bytes[1] = 'g';
    bytes[2] = 'm';
    bytes[3] = ' ';
    SetLe(bytes, 0x04, static_cast<std::uint32_t>(bytes.size() - 4), 4); // end-of-file offset
    SetLe(bytes, 0x08, 0x150, 4); // version 1.50
    SetLe(bytes, 0x0C, kPsgClock, 4);
    SetLe(bytes, 0x18, static_cast<std::uint32_t>(total + kSetUpSettleSamples), 4);
    SetLe(bytes, 0x24, 60, 4); // recorded at 60 frames per second
    SetLe(bytes, 0x28, kPsgNoiseFeedback, 2);
    SetLe(bytes, 0x2A, kPsgShiftWidth, 1);
    SetLe(bytes, 0x2C, kYm2612Clock, 4);
    SetLe(bytes, 0x34, kVgmHeaderSize - 0x34, 4); // data offset, relative to its own field
    result.ok = true;
    result.totalSamples = static_cast<std::uint32_t>(total + kSetUpSettleSamples);
    result.songStart = kSetUpSettleSamples;
    return result;
}
