#include "music_check.h"

#include <cassert>

namespace {

CheckResult Fault(std::size_t offset, std::string reason)
{
    return { false, offset, std::move(reason) };
}

} // namespace

CheckResult CheckMusicFile(std::span<const std::uint8_t> bytes)
{
    return CheckMusicFile(ReadMusicFile(bytes), bytes.size());
}

CheckResult CheckMusicFile(const MusicFile& file, std::size_t fileSize)
{
    if (fileSize >= kMusicHeaderSize) {
        // Tempo runs 1..64 and 64 is written as 0, so T, 2 T and 4 T always fit a byte.
        const std::int32_t t = file.header.tempo[0];
        if (t > 63)
            return Fault(2, "tempo byte " + std::to_string(t) + " is above 63");
        if (file.header.tempo[1] != 2 * t)
            return Fault(3, "second tempo byte is not 2 x " + std::to_string(t));
        if (file.header.tempo[2] != 4 * t)
            return Fault(4, "third tempo byte is not 4 x " + std::to_string(t));
    }
    for (const PlacedWord& w : file.words) {
        if (w.word.kind == WordKind::Invalid)
            return Fault(w.offset, "word " + WordHex(w.word.word) + ": " + WordFault(w.word.word));
    }
    if (!file.readable)
        return Fault(file.faultOffset, file.fault);
    if (file.endMarkNibble != 0)
        return Fault(file.endMarkOffset - 1, "the nibble beside the end mark is not 0");
    const std::size_t expected = LayoutSize(file.words.size());
    assert(expected == file.endMarkOffset + 1 && expected <= fileSize);
    if (fileSize != expected) {
        const std::size_t extra = fileSize - expected;
        const std::size_t n = file.words.size();
        return Fault(expected,
            std::to_string(extra) + (extra == 1 ? " byte" : " bytes") + " after the end mark ("
                + std::to_string(n) + (n == 1 ? " word makes" : " words make") + " a file of "
                + std::to_string(expected) + " bytes)");
    }
    return { true, 0, {} };
}

std::string CheckText(const CheckResult& result)
{
    if (result.ok)
        return "ok";
    return "offset " + std::to_string(result.offset) + ": " + result.reason;
}
