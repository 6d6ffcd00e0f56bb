// Any bytes through the reader, the checker, the lister and, for a file that passes the check,
// the VGM writer. Besides the sanitizers' own findings, it stops on a broken promise: a fault
// offset past the data, a listing that does not match the words, or a file that passes the
// check but is not exactly what the packed writer makes of its words.
#include "build/packed_writer.h"
#include "output/byte_sink.h"
#include "player/music_check.h"
#include "player/music_file.h"
#include "player/music_list.h"
#include "player/vgm_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace {

void Require(bool promise)
{
    if (!promise)
        __builtin_trap();
}

// The bytes the packed writer makes of this header and these words.
std::vector<std::uint8_t> Repack(const MusicFile& file)
{
    std::vector<std::uint8_t> bytes;
    PackedWriter m;
    m.OpenOut(std::make_unique<MemorySink>(bytes));
    m.WriteOutByte(file.header.intro & 0xFF);
    m.WriteOutByte(file.header.intro >> 8);
    for (const std::int32_t t : file.header.tempo)
        m.WriteOutByte(t);
    m.WriteOut(0x001); // the lead-in, swallowed
    for (const PlacedWord& w : file.words)
        m.WriteOut(w.word.word);
    Require(!m.CloseOut().failed());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const MusicFile file = ReadMusicFile(bytes);
    const CheckResult check = CheckMusicFile(file, size);
    Require(check.offset <= size);

    const std::string listing = ListMusicFile(file);
    if (size >= kMusicHeaderSize) {
        const auto lines
            = static_cast<std::size_t>(std::count(listing.begin(), listing.end(), '\n'));
        Require(lines == 3 + file.words.size() + (file.readable ? 1 : 0));
    }

    if (!check.ok)
        return 0;
    Require(file.readable && LayoutSize(file.words.size()) == size && bytes.back() == 0xFF);
    const std::vector<std::uint8_t> repacked = Repack(file);
    Require(std::equal(repacked.begin(), repacked.end(), bytes.begin(), bytes.end()));

    const VgmResult vgm = WriteVgm(file);
    Require(vgm.ok);
    const std::uint64_t samples = kSetUpSettleSamples
        + static_cast<std::uint64_t>(file.totalSteps)
            * static_cast<std::uint64_t>(file.header.framesPerStep()) * kSamplesPerFrame;
    Require(vgm.totalSamples == samples && vgm.bytes.back() == 0x66);
    return 0;
}
