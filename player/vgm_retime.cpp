/*
 * RetimeVgm copies a VGM command by command and sends each wait through a Retimer, which writes
 * new waits into the same output buffer. Register writes and data blocks pass unchanged, so only
 * the time between them differs. The header is copied first and corrected at the end, when the
 * output's size is known.
 */
#include "vgm_retime.h"

#include <cmath>

namespace {

constexpr std::size_t kHeaderSize = 0x40;

std::uint32_t Le32At(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8
        | static_cast<std::uint32_t>(bytes[at + 2]) << 16
        | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void SetLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The length of a command that carries no wait, by its first byte; 0 for one that is not in
// the format.
std::size_t PlainCommandLength(std::uint8_t command)
{
    if (command >= 0x30 && command <= 0x3F)
        return 2;
    if (command >= 0x40 && command <= 0x4E)
        return 3;
    if (command == 0x4F || command == 0x50)
        return 2;
    if (command >= 0x51 && command <= 0x5F)
        return 3;
    if (command >= 0xA0 && command <= 0xBF)
        return 3;
    if (command >= 0xC0 && command <= 0xDF)
        return 4;
    if (command >= 0xE0)
        return 5;
    return 0;
}

// Keeps the running time of source and output, and writes into a buffer it shares with RetimeVgm,
// so the calls must follow the order of the source's commands.
class Retimer {
public:
    Retimer(std::vector<std::uint8_t>& out, double factor)
        : m_out(out)
        , m_factor(factor)
    {
    }

    // Passes `samples` of the source's time; writes the wait that brings the output to the
    // scaled time. A DAC write with its own short wait (0x8n) keeps it in the command itself.
    void wait(std::uint64_t samples, int dacCommand = -1)
    {
        m_source += samples;
        // The sum is rounded, not the single wait. At factor 1.5, three waits of 1 reach 2, 3 and
        // 5, so they are written as 2, 1 and 2; rounded one by one they would add up to 6.
        const auto target = static_cast<std::uint64_t>(std::llround(m_source * m_factor));
        std::uint64_t left = target - m_written;
        m_written = target;
        // The command is written even when no time is left, because it also carries the sample
        // write. Its low four bits hold at most 15: 0x8A at factor 2, from time 0, needs 20
        // samples and becomes 0x8F and a 0x61 wait of 5.
        if (dacCommand >= 0) {
            const std::uint64_t own = left < 15 ? left : 15;
            m_out.push_back(static_cast<std::uint8_t>(0x80 | own));
            left -= own;
        }
        // A 0x61 wait holds 16 bits, so longer ones take several commands; a wait scaled down to
        // nothing writes none.
        while (left > 0) {
            const std::uint64_t chunk = left < 0xFFFF ? left : 0xFFFF;
            m_out.push_back(0x61);
            m_out.push_back(static_cast<std::uint8_t>(chunk & 0xFF));
            m_out.push_back(static_cast<std::uint8_t>(chunk >> 8));
            left -= chunk;
        }
    }

    std::uint64_t written() const { return m_written; }

private:
    std::vector<std::uint8_t>& m_out;
    double m_factor;
    // Unscaled samples passed so far.
    std::uint64_t m_source = 0;
    // Samples the output has waited so far, equal to the last rounded target.
    std::uint64_t m_written = 0;
};

} // namespace

RetimedVgm RetimeVgm(std::span<const std::uint8_t> vgm, double factor)
{
    RetimedVgm result;
    if (vgm.size() < kHeaderSize || vgm[0] != 'V' || vgm[1] != 'g' || vgm[2] != 'm'
        || vgm[3] != ' ') {
        result.error = "not a VGM file";
        return result;
    }
    const std::size_t start = 0x34 + static_cast<std::size_t>(Le32At(vgm, 0x34));
    if (Le32At(vgm, 0x34) == 0 || start > vgm.size()) {
        result.error = "the VGM data offset lies outside the file";
        return result;
    }
    std::vector<std::uint8_t>& out = result.bytes;
    // Takes everything up to the first command, including a header longer than kHeaderSize.
    out.assign(vgm.begin(), vgm.begin() + static_cast<std::ptrdiff_t>(start));
    out.reserve(vgm.size() + vgm.size() / 8);
    Retimer retimer(out, factor);
    // Drops the half-built output, so a failed result carries only its error.
    const auto fault = [&result](const char* what, std::size_t at) {
        result.bytes.clear();
        result.error = std::string(what) + " at offset " + std::to_string(at);
        return result;
    };
    std::size_t at = start;
    bool ended = false;
    while (at < vgm.size() && !ended) {
        const std::uint8_t command = vgm[at];
        std::size_t length = 1;
        if (command == 0x61) {
            length = 3;
            if (at + length > vgm.size())
                return fault("a VGM command is cut off", at);
            retimer.wait(static_cast<std::uint64_t>(vgm[at + 1] | vgm[at + 2] << 8));
        } else if (command == 0x62) {
            retimer.wait(735);
        } else if (command == 0x63) {
            retimer.wait(882);
        } else if (command >= 0x70 && command <= 0x7F) {
            retimer.wait(static_cast<std::uint64_t>(command & 0x0F) + 1);
        } else if (command >= 0x80 && command <= 0x8F) {
            // The command byte only marks this as a DAC write; the new wait bits come from the
            // Retimer.
            retimer.wait(static_cast<std::uint64_t>(command & 0x0F), command);
        } else if (command == 0x66) {
            out.push_back(command);
            ended = true;
        } else if (command == 0x67) { // data block: 67 66 type size32 data
            // The seven head bytes must be there before the size can be read. The length is then
            // compared with what remains of the file, which avoids a sum that could overflow.
            if (at + 7 > vgm.size())
                return fault("a VGM data block is cut off", at);
            length = 7 + static_cast<std::size_t>(Le32At(vgm, at + 3));
            if (length > vgm.size() - at)
                return fault("a VGM data block is cut off", at);
            out.insert(out.end(), vgm.begin() + static_cast<std::ptrdiff_t>(at),
                vgm.begin() + static_cast<std::ptrdiff_t>(at + length));
        } else {
            length = PlainCommandLength(command);
            if (length == 0)
                return fault("an unknown VGM command", at);
            if (at + length > vgm.size())
                return fault("a VGM command is cut off", at);
            out.insert(out.end(), vgm.begin() + static_cast<std::ptrdiff_t>(at),
                vgm.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        // The loop stops after the end command, so whatever follows it, such as a tag, is not
        // copied.
        at += length;
    }
    // A source that runs out without an end command still gets one.
    if (!ended)
        out.push_back(0x66);
    SetLe32(out, 0x04, static_cast<std::uint32_t>(out.size() - 4));
    SetLe32(out, 0x14, 0); // no tag
    // Scaled from the header's own count, not from the waits passed, so it is as exact as the
    // source's field.
    SetLe32(out, 0x18,
        static_cast<std::uint32_t>(std::llround(static_cast<double>(Le32At(vgm, 0x18)) * factor)));
    SetLe32(out, 0x1C, 0); // no loop
    SetLe32(out, 0x20, 0);
    result.ok = true;
    return result;
}
