#include "compiler.h"

#include "song/cell_codes.h"
#include "song/track_channels.h"

#include <cassert>

namespace {

constexpr std::int32_t kLeadInWord = 0x001; // a rest
constexpr std::int32_t kDelay1 = 0x400;
constexpr std::int32_t kDelay2 = 0x800;
constexpr std::int32_t kDelay4 = 0xC00;
constexpr std::int32_t kRest2 = 0x801;
constexpr std::int32_t kRest4 = 0xC01;

} // namespace

std::int32_t ConvChannel(std::int32_t track)
{
    const std::int32_t field = ChannelFieldOfTrack(track);
    return field < 0 ? 0 : 16 * field;
}

std::int32_t CellWord(std::int32_t cell, std::int32_t track)
{
    assert(cell > 0 && cell != kCellEndSignal);
    if (cell == kCellKeyOff)
        return ConvChannel(track);
    const auto octave = static_cast<std::uint32_t>((cell - 1) / 16);
    const std::int32_t r = (cell - 1) % 16; // 2 * letter + sharp
    const std::int32_t semitone = SemitoneOfLetterSharp(r);
    const auto word = 128 * octave + static_cast<std::uint32_t>(ConvChannel(track) + 4 + semitone);
    // Only the low 12 bits reach the file; cutting here keeps a code the piano never enters
    // (octave 8 and up) from overflowing, here or when the delay code is added.
    return static_cast<std::int32_t>(word & 0xFFF);
}

void FlushPending(std::int32_t pending, std::int32_t gap, const WordCallback& out)
{
    assert(gap >= 0);
    if (gap == 4) {
        out(pending + kDelay4);
        return;
    }
    switch (gap % 4) {
    case 0:
        out(pending);
        break;
    case 1:
        out(pending + kDelay1);
        gap -= 1;
        break;
    case 2:
        out(pending + kDelay2);
        gap -= 2;
        break;
    case 3:
        out(pending + kDelay1);
        out(kRest2);
        gap -= 3;
        break;
    }
    for (; gap != 0; gap -= 4)
        out(kRest4);
}

bool CompileSong(const Module1& song, const WordCallback& out, const StepCallback& beforeStep,
    const CancelCheck& cancelled)
{
    std::int32_t pending = kLeadInWord;
    std::int32_t gap = -1; // the first step raises it to 0
    for (std::int32_t step = 0; step < song.SongLength; ++step) {
        if (beforeStep)
            beforeStep(step);
        if (cancelled && cancelled())
            return false;
        ++gap;
        for (std::int32_t track = 0; track < Module1::kTracks; ++track) {
            const std::int32_t cell = song.cell(track, step);
            if (cell < 1)
                continue;
            FlushPending(pending, gap, out);
            gap = 0;
            if (cell == kCellEndSignal)
                return true;
            pending = CellWord(cell, track);
        }
    }
    // The end signal: the last event lasts one step.
    FlushPending(pending, 1, out);
    return true;
}
