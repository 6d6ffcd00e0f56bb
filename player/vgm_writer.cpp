/*
 * WriteVgm turns a song's words into a VGM held in memory. VgmStream appends commands to the
 * result's bytes: first the set-up and its settle wait, then each word's key and pitch writes
 * followed by its delay. The header's space is reserved at the start and filled last, because it
 * needs the final size and sample count.
 */
#include "vgm_writer.h"

#include "patch/register_writes.h"
#include "song/track_channels.h"

#include <array>
#include <cassert>
#include <limits>

namespace {

// The key register, port 0 only:
//   28  xxxx----  operators on        -----xxx  channel 0 1 2 4 5 6
// Tracks 1..6 are the channel fields 0 1 2 4 5 6; 4..6 are channels 0..2 of port 1.
constexpr std::uint8_t kRegKeyOnOff = 0x28;
constexpr std::uint8_t kAllOperatorsOn = 0xF0;

// Appends to a buffer it does not own; WriteVgm fills the header through the same vector, so that
// must outlive the stream.
class VgmStream {
public:
    explicit VgmStream(std::vector<std::uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }

    // Writes a register of the port that serves a channel field (4..6 are on port 1).
    void channelReg(std::int32_t channel, std::uint8_t base, std::uint8_t value)
    {
        // Channel field 5 with base 0xA4 becomes port 1, register 0xA5: the low two bits give the
        // channel within its port.
        const std::uint8_t port = channel >= 4 ? 1 : 0;
        reg(port, static_cast<std::uint8_t>(base + (channel & 3)), value);
    }

    void reg(std::uint8_t port, std::uint8_t address, std::uint8_t value)
    {
        m_bytes.push_back(port == 0 ? 0x52 : 0x53);
        m_bytes.push_back(address);
        m_bytes.push_back(value);
    }

    // A remainder of exactly one frame takes the one-byte 0x62; anything else goes out in 0x61
    // pieces of up to 65535. A wait of 66270 becomes 65535 and then 0x62, and a wait of 0 writes
    // nothing.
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

void WriteSetUp(VgmStream& vgm, const SongPatches& patches)
{
    vgm.reg(0, 0x22, 0x00); // LFO off
    vgm.reg(0, 0x27, 0x00); // channel 3 in normal mode, timers stopped
    vgm.reg(0, 0x2B, 0x00); // DAC off: channel 6 is FM
    // Each channel is keyed off before its patch is loaded, so no patch lands on a sounding note.
    for (const std::int32_t channel : kChannelFieldOfTrack)
        vgm.reg(0, kRegKeyOnOff, static_cast<std::uint8_t>(channel));
    for (std::size_t track = 0; track < patches.size(); ++track) {
        for (const RegisterWrite& w :
            PatchRegisterWrites(patches[track], static_cast<std::int32_t>(track)))
            vgm.reg(w.port, w.address, w.value);
    }
}

} // namespace

VgmResult WriteVgm(const MusicFile& file, const SongPatches& patches)
{
    VgmResult result;
    std::vector<std::uint8_t>& bytes = result.bytes;
    bytes.assign(kVgmHeaderSize, 0);
    bytes.reserve(kVgmHeaderSize + 600 + file.words.size() * 16);
    VgmStream vgm(bytes);
    WriteSetUp(vgm, patches);
    vgm.wait(kSetUpSettleSamples);

    const std::uint64_t samplesPerStep
        = static_cast<std::uint64_t>(file.header.framesPerStep()) * kSamplesPerFrame;
    // Indexed by channel field, not by track, so entry 3 stays unused.
    std::array<bool, 8> sounding {};
    std::uint64_t total = kSetUpSettleSamples;
    for (const PlacedWord& placed : file.words) {
        const CommandWord& w = placed.word;
        const auto channel = static_cast<std::uint8_t>(w.channel);
        if (w.kind == WordKind::Note) {
            // The chip starts an envelope only when a key goes from off to on, so a second key-on
            // alone would not attack again.
            if (sounding[channel])
                vgm.reg(0, kRegKeyOnOff, channel);
            const std::int32_t fnum = kFNumbers[w.semitone];
            // The high byte must come first: the chip holds it until the low byte is written.
            // Octave 4, semitone 9 has F-number 1081 (0x439), giving 0x24 and then 0x39.
            vgm.channelReg(channel, 0xA4, static_cast<std::uint8_t>(w.octave << 3 | fnum >> 8));
            vgm.channelReg(channel, 0xA0, static_cast<std::uint8_t>(fnum & 0xFF));
            vgm.reg(0, kRegKeyOnOff, static_cast<std::uint8_t>(kAllOperatorsOn | channel));
            sounding[channel] = true;
        } else if (w.kind == WordKind::KeyOff) {
            vgm.reg(0, kRegKeyOnOff, channel);
            sounding[channel] = false;
        }
        // Each word's delay counts, whatever its kind. At 6 frames per step, a delay of 2 steps is
        // 12 × 735 = 8820 samples.
        const std::uint64_t wait = static_cast<std::uint64_t>(w.delaySteps) * samplesPerStep;
        total += wait;
        // Tested before the wait is written, so an overlong delay does not fill the buffer first.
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
    // Counts from its own field, hence the 4. Fields not set here stay 0, among them the tag and
    // loop offsets.
    SetLe32(bytes, 0x04, static_cast<std::uint32_t>(bytes.size() - 4)); // end-of-file offset
    SetLe32(bytes, 0x08, 0x150); // version 1.50
    SetLe32(bytes, 0x18, static_cast<std::uint32_t>(total));
    SetLe32(bytes, 0x24, 60); // recorded at 60 frames per second
    SetLe32(bytes, 0x2C, kYm2612Clock);
    SetLe32(bytes, 0x34, kVgmHeaderSize - 0x34); // data offset, relative to its own field
    result.ok = true;
    result.totalSamples = static_cast<std::uint32_t>(total);
    result.songStart = kSetUpSettleSamples;
    return result;
}
