#include "music_check.h"

#include <algorithm>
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
        // The build writes T, 2 T and 4 T each rounded from one tempo, which may be a fraction
        // when the menu was chosen straight after typing; 64 is written as 0, so T is at most
        // 64 (from 63.5 up to 63.875). The bytes must fit one tempo within half a step each.
        const std::int32_t t = file.header.tempo[0];
        if (t > 64)
            return Fault(2, "tempo byte " + std::to_string(t) + " is above 64");
        double low = t - 0.5;
        double high = t + 0.5;
        for (std::size_t k = 1; k < 3; ++k) {
            const double factor = k == 1 ? 2.0 : 4.0;
            low = std::max(low, (file.header.tempo[k] - 0.5) / factor);
            high = std::min(high, (file.header.tempo[k] + 0.5) / factor);
            if (low > high)
                return Fault(2 + k,
                    std::string(k == 1 ? "second" : "third") + " tempo byte is not "
                        + (k == 1 ? "2" : "4") + " x " + std::to_string(t));
        }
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
