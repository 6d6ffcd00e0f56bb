#include "vgm_writer.h"

#include <array>
#include <cassert>
#include <limits>

namespace {

// YM2612 registers, per operator (offsets +0 +4 +8 +12 are operators 1 3 2 4) and channel:
//
//   30  -xxx----  detune              ----xxxx  multiple
//   40  -xxxxxxx  total level
//   50  xx------  rate scaling        ---xxxxx  attack rate
//   60  x-------  amplitude mod on    ---xxxxx  first decay rate
//   70  ---xxxxx  second decay rate
//   80  xxxx----  first decay level   ----xxxx  release rate
//   90  ----xxxx  SSG-EG
//   A4  --xxx---  block               -----xxx  F-number bits 10..8 (latched, write first)
//   A0  xxxxxxxx  F-number bits 7..0
//   B0  --xxx---  feedback            -----xxx  algorithm
//   B4  x-------  left  -x------ right  --xx---- AMS  -----xxx FMS
//   28  xxxx----  operators on        -----xxx  channel 0 1 2 4 5 6 (port 0 only)
constexpr std::array<std::uint8_t, 4> kOperatorOffset = { 0, 8, 4, 12 };
constexpr std::uint8_t kRegKeyOnOff = 0x28;
constexpr std::uint8_t kAllOperatorsOn = 0xF0;
constexpr std::uint8_t kStereoBoth = 0xC0;

constexpr std::array<std::int32_t, 6> kChannels = { 0, 1, 2, 4, 5, 6 };

class VgmStream {
public:
    explicit VgmStream(std::vector<std::uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }

    // Writes a register of the port that serves a channel field (4..6 are on port 1).
    void channelReg(std::int32_t channel, std::uint8_t base, std::uint8_t value)
    {
        const std::uint8_t port = channel >= 4 ? 1 : 0;
        reg(port, static_cast<std::uint8_t>(base + (channel & 3)), value);
    }

    void reg(std::uint8_t port, std::uint8_t address, std::uint8_t value)
    {
        m_bytes.push_back(port == 0 ? 0x52 : 0x53);
        m_bytes.push_back(address);
        m_bytes.push_back(value);
    }

    void wait(std::uint64_t samples)
    {
        while (samples > 0) {
            if (samples == kSamplesPerFrame) {
                m_bytes.push_back(0x62);
                return;
            }
            const std::uint64_t chunk = samples < 0xFFFF ? samples : 0xFFFF;
            m_bytes.push_back(0x61);
            m_bytes.push_back(static_cast<std::uint8_t>(chunk & 0xFF));
            m_bytes.push_back(static_cast<std::uint8_t>(chunk >> 8));
            samples -= chunk;
        }
    }

    void end() { m_bytes.push_back(0x66); }

private:
    std::vector<std::uint8_t>& m_bytes;
};

void SetLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void WritePatch(VgmStream& vgm, std::int32_t channel, const FmPatch& patch)
{
    for (std::size_t op = 0; op < 4; ++op) {
        const FmOperator& o = patch.operators[op];
        const std::uint8_t at = kOperatorOffset[op];
        vgm.channelReg(
            channel, 0x30 + at, static_cast<std::uint8_t>((o.detune & 7) << 4 | (o.multiple & 15)));
        vgm.channelReg(channel, 0x40 + at, o.totalLevel & 0x7F);
        vgm.channelReg(channel, 0x50 + at,
            static_cast<std::uint8_t>((o.rateScaling & 3) << 6 | (o.attackRate & 31)));
        vgm.channelReg(channel, 0x60 + at, o.firstDecayRate & 31);
        vgm.channelReg(channel, 0x70 + at, o.secondDecayRate & 31);
        vgm.channelReg(channel, 0x80 + at,
            static_cast<std::uint8_t>((o.firstDecayLevel & 15) << 4 | (o.releaseRate & 15)));
        vgm.channelReg(channel, 0x90 + at, 0);
    }
    vgm.channelReg(channel, 0xB0,
        static_cast<std::uint8_t>((patch.feedback & 7) << 3 | (patch.algorithm & 7)));
    vgm.channelReg(channel, 0xB4, kStereoBoth);
}

void WriteSetUp(VgmStream& vgm, const FmPatch& patch)
{
    vgm.reg(0, 0x22, 0x00); // LFO off
    vgm.reg(0, 0x27, 0x00); // channel 3 in normal mode, timers stopped
    vgm.reg(0, 0x2B, 0x00); // DAC off: channel 6 is FM
    for (const std::int32_t channel : kChannels)
        vgm.reg(0, kRegKeyOnOff, static_cast<std::uint8_t>(channel));
    for (const std::int32_t channel : kChannels)
        WritePatch(vgm, channel, patch);
}

} // namespace

VgmResult WriteVgm(const MusicFile& file, const FmPatch& patch)
{
    VgmResult result;
    std::vector<std::uint8_t>& bytes = result.bytes;
    bytes.assign(kVgmHeaderSize, 0);
    bytes.reserve(kVgmHeaderSize + 600 + file.words.size() * 16);
    VgmStream vgm(bytes);
    WriteSetUp(vgm, patch);

    const std::uint64_t samplesPerStep
        = static_cast<std::uint64_t>(file.header.framesPerStep()) * kSamplesPerFrame;
    std::array<bool, 8> sounding {};
    std::uint64_t total = 0;
    for (const PlacedWord& placed : file.words) {
        const CommandWord& w = placed.word;
        const auto channel = static_cast<std::uint8_t>(w.channel);
        if (w.kind == WordKind::Note) {
            if (sounding[channel])
                vgm.reg(0, kRegKeyOnOff, channel);
            const std::int32_t fnum = kFNumbers[w.semitone];
            vgm.channelReg(channel, 0xA4, static_cast<std::uint8_t>(w.octave << 3 | fnum >> 8));
            vgm.channelReg(channel, 0xA0, static_cast<std::uint8_t>(fnum & 0xFF));
            vgm.reg(0, kRegKeyOnOff, static_cast<std::uint8_t>(kAllOperatorsOn | channel));
            sounding[channel] = true;
        } else if (w.kind == WordKind::KeyOff) {
            vgm.reg(0, kRegKeyOnOff, channel);
            sounding[channel] = false;
        }
        const std::uint64_t wait = static_cast<std::uint64_t>(w.delaySteps) * samplesPerStep;
        total += wait;
        if (total > std::numeric_limits<std::uint32_t>::max()) {
            result.bytes.clear();
            result.error = "the song is too long for a VGM file (more than 2^32 samples)";
            return result;
        }
        vgm.wait(wait);
    }
    vgm.end();

    bytes[0] = 'V';
    bytes[1] = 'g';
    bytes[2] = 'm';
    bytes[3] = ' ';
    SetLe32(bytes, 0x04, static_cast<std::uint32_t>(bytes.size() - 4)); // end-of-file offset
    SetLe32(bytes, 0x08, 0x150); // version 1.50
    SetLe32(bytes, 0x18, static_cast<std::uint32_t>(total));
    SetLe32(bytes, 0x24, 60); // recorded at 60 frames per second
    SetLe32(bytes, 0x2C, kYm2612Clock);
    SetLe32(bytes, 0x34, kVgmHeaderSize - 0x34); // data offset, relative to its own field
    result.ok = true;
    result.totalSamples = static_cast<std::uint32_t>(total);
    return result;
}
