/*
 * Both functions walk a finished VGM one command at a time, with CommandAt giving each command's
 * length and wait. SetVgmLoop adds up the waits until it reaches the loop's sample, splits a wait
 * there if it must, and writes the loop fields into the header. UnrolledVgm starts from those
 * header fields, finds the end command and copies the loop's bytes once more for each repeat.
 */
#include "vgm_loop.h"

#include "vgm_writer.h"

#include <optional>

namespace {

std::uint32_t Word32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8
        | static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void SetWord32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// One command's length in bytes and the samples it waits, or nothing for an unknown one.
struct Command {
    std::size_t bytes = 0;
    std::uint32_t wait = 0;
    bool end = false;
};

// `at` must lie inside the file. The `left` checks keep the operand reads in bounds, so a command
// cut off by the file's end counts as unknown.
std::optional<Command> CommandAt(const std::vector<std::uint8_t>& b, std::size_t at)
{
    const std::uint8_t op = b[at];
    const std::size_t left = b.size() - at;
    if (op == 0x66)
        return Command { 1, 0, true };
    if (op == 0x61 && left >= 3)
        return Command { 3, static_cast<std::uint32_t>(b[at + 1] | b[at + 2] << 8), false };
    if (op == 0x62)
        return Command { 1, kSamplesPerFrame, false };
    if (op == 0x63)
        return Command { 1, 882, false };
    if (op >= 0x70 && op <= 0x7F)
        return Command { 1, static_cast<std::uint32_t>(op - 0x70 + 1), false };
    if (op >= 0x80 && op <= 0x8F)
        return Command { 1, static_cast<std::uint32_t>(op - 0x80), false };
    if ((op == 0x4F || op == 0x50) && left >= 2)
        return Command { 2, 0, false };
    if (op >= 0x51 && op <= 0x5F && left >= 3)
        return Command { 3, 0, false };
    if (op == 0xE0 && left >= 5)
        return Command { 5, 0, false };
    // The block is 67 66 type size32 data, so the size sits 3 bytes in. Only the 7-byte head is
    // known to fit here; the callers compare the full length with the file's size.
    if (op == 0x67 && left >= 7)
        return Command { 7 + Word32(b, at + 3), 0, false };
    return std::nullopt;
}

} // namespace

bool SetVgmLoop(std::vector<std::uint8_t>& vgm, std::uint32_t loopSample, std::string& error)
{
    if (vgm.size() < kVgmHeaderSize || Word32(vgm, 0) != 0x206D6756) {
        error = "not a VGM file";
        return false;
    }
    const std::uint32_t total = Word32(vgm, 0x18);
    if (loopSample >= total) {
        error = "the loop starts at or after the song's end";
        return false;
    }
    // The header's offsets count from their own field: a stored 0x0C at 0x34 puts the first
    // command at 0x40.
    std::size_t at = 0x34 + Word32(vgm, 0x34);
    std::uint32_t time = 0;
    while (at < vgm.size()) {
        const std::optional<Command> command = CommandAt(vgm, at);
        if (!command || at + command->bytes > vgm.size() || command->end)
            break;
        const bool dacWrite = vgm[at] >= 0x80 && vgm[at] <= 0x8F;
        // With the loop at 105 and command 0x88 at time 100, the loop moves to 108, since the DAC
        // write and its wait are one command.
        if (dacWrite && time < loopSample && time + command->wait > loopSample)
            loopSample = time + command->wait; // a sample write keeps its wait: loop after it
        if (command->wait > 0 && time < loopSample && time + command->wait > loopSample) {
            // The wait split at the loop: the part before, then the loop's start.
            const std::uint32_t before = loopSample - time;
            // With the loop at 1000 and a 0x62 at time 735, before is 265 and after is 470. Both
            // fit 16 bits, because no single command waits more than 65535 samples.
            const std::uint32_t after = command->wait - before;
            std::vector<std::uint8_t> split = { 0x61, static_cast<std::uint8_t>(before & 0xFF),
                static_cast<std::uint8_t>(before >> 8), 0x61,
                static_cast<std::uint8_t>(after & 0xFF), static_cast<std::uint8_t>(after >> 8) };
            vgm.erase(vgm.begin() + static_cast<std::ptrdiff_t>(at),
                vgm.begin() + static_cast<std::ptrdiff_t>(at + command->bytes));
            vgm.insert(vgm.begin() + static_cast<std::ptrdiff_t>(at), split.begin(), split.end());
            const std::size_t grown = split.size() - command->bytes;
            SetWord32(vgm, 0x04, Word32(vgm, 0x04) + static_cast<std::uint32_t>(grown));
            // The tag's offset moves only when the tag lies behind the split; 0 means there is no
            // tag.
            if (const std::uint32_t gd3 = Word32(vgm, 0x14); gd3 != 0 && 0x14 + gd3 > at)
                SetWord32(vgm, 0x14, gd3 + static_cast<std::uint32_t>(grown));
            // Steps to the second wait, which becomes the loop's first command; the test below
            // then succeeds at once.
            at += 3;
            time = loopSample;
        }
        // The first command reached at this time is taken, so writes that share the loop's sample
        // are played again on each pass. The header changes only on this path, so a failed call
        // leaves the file as it was.
        if (time == loopSample) {
            SetWord32(vgm, 0x1C, static_cast<std::uint32_t>(at - 0x1C));
            SetWord32(vgm, 0x20, total - loopSample);
            return true;
        }
        time += command->wait;
        at += command->bytes;
    }
    error = "the VGM's commands end before the loop";
    return false;
}

bool UnrolledVgm(const std::vector<std::uint8_t>& vgm, std::int32_t loops,
    std::vector<std::uint8_t>& out, std::string& error)
{
    if (vgm.size() < kVgmHeaderSize || Word32(vgm, 0) != 0x206D6756 || Word32(vgm, 0x1C) == 0) {
        error = "the song has no loop step";
        return false;
    }
    const std::size_t loopAt = 0x1C + Word32(vgm, 0x1C);
    std::size_t at = 0x34 + Word32(vgm, 0x34);
    // Leaves `at` on the end command, which bounds both the song and its loop.
    for (;;) {
        const std::optional<Command> command = at < vgm.size() ? CommandAt(vgm, at) : std::nullopt;
        if (!command || at + command->bytes > vgm.size()) {
            error = "the VGM's commands are broken";
            return false;
        }
        if (command->end)
            break;
        at += command->bytes;
    }
    // Counted in 64 bits so the limit can be tested: 10000 samples with a loop of 4000 and 2
    // repeats give 18000.
    const std::uint64_t total
        = Word32(vgm, 0x18) + static_cast<std::uint64_t>(loops) * Word32(vgm, 0x20);
    if (loopAt > at || total > 0xFFFFFFFFu) {
        error = "the song with its loops is too long for a VGM file";
        return false;
    }
    // The end command is left out here and added once after the repeats, or players would stop
    // before them.
    out.assign(vgm.begin(), vgm.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::int32_t i = 0; i < loops; ++i)
        out.insert(out.end(), vgm.begin() + static_cast<std::ptrdiff_t>(loopAt),
            vgm.begin() + static_cast<std::ptrdiff_t>(at));
    out.push_back(0x66);
    SetWord32(out, 0x04, static_cast<std::uint32_t>(out.size() - 4));
    // A tag after the end command was not copied, so its offset must go.
    SetWord32(out, 0x14, 0);
    SetWord32(out, 0x18, static_cast<std::uint32_t>(total));
    SetWord32(out, 0x1C, 0);
    SetWord32(out, 0x20, 0);
    return true;
}
