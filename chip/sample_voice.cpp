/*
 * Plays a track's notes as samples from the song's drum kit. It writes no sound bytes itself: each
 * note adds a play to the timeline, with a start tick, a sample index and a length, and FM writes
 * switch the DAC on and off around it. A play is entered at full length and shortened later if a
 * key-off, a cut, a new note or the song's end comes first.
 */
#include "voices.h"

#include "player/command_word.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kRegDacEnable = 0x2B;
constexpr std::uint8_t kDacOn = 0x80;

// Samples through the DAC: while one plays, the DAC takes FM channel 6's place.
class SampleVoice final : public Voice {
public:
    SampleVoice(const ChipSong& song, std::int32_t track)
        : m_song(song)
        , m_track(track)
    {
    }

    void setUp(TickOutput&) override { }
    void carry(const ChipCell&) override { }

    void play(const ChipCell& cell, std::int32_t step, std::int32_t tick, TickOutput& out) override
    {
        // Runs before the cell is looked at, so a sample that ended by itself frees FM channel 6
        // even on an empty cell.
        if (m_playing && out.tick() >= m_endTick)
            stop(out);
        if (tick == NoteTick(cell)) {
            if (cell.note == CellNote::Note)
                start(cell, step, out);
            else if (cell.note == CellNote::KeyOff)
                stop(out);
        }
        if (cell.effect.kind == EffectKind::NoteCut && tick == cell.effect.value)
            stop(out);
    }

    // Called with out.tick() at the song's end, so a sample still sounding is shortened to fit.
    void finish(TickOutput& out) override
    {
        if (m_playing)
            cut(out);
    }

private:
    void start(const ChipCell& cell, std::int32_t step, TickOutput& out)
    {
        const auto found = m_song.kit.find(KitKey(cell.octave, cell.semitone));
        // A kit entry may name an index beyond the song's samples, which counts as missing. The
        // old sample plays on, as it does when the data is empty.
        if (found == m_song.kit.end() || found->second >= m_song.samples.size()) {
            out.problem(m_track, step,
                std::string("the drum kit has no sample for ") + SemitoneName(cell.semitone % 12)
                    + std::to_string(cell.octave));
            return;
        }
        const std::vector<std::uint8_t>& data = m_song.samples[found->second].data;
        if (data.empty())
            return;
        // A note over a playing sample leaves the DAC on, so no second enable is written.
        if (m_playing)
            cut(out);
        else
            out.fm(false, kRegDacEnable, kDacOn);
        ChipTimeline& timeline = out.timeline();
        const auto index = static_cast<std::uint32_t>(sampleIndex(found->second, timeline));
        timeline.dacPlays.push_back({ out.tick(), index, static_cast<std::uint32_t>(data.size()) });
        m_playing = true;
        m_endTick = out.tick() + static_cast<std::uint32_t>(TicksOfDacBytes(data.size()));
    }

    // The timeline holds each sample the song plays once.
    std::size_t sampleIndex(std::uint32_t songSample, ChipTimeline& timeline)
    {
        if (m_timelineIndex.size() < m_song.samples.size())
            m_timelineIndex.assign(m_song.samples.size(), -1);
        // Here -1 means not yet added. If song sample 5 is the first one added to an empty
        // timeline, it gets index 0.
        if (m_timelineIndex[songSample] < 0) {
            m_timelineIndex[songSample] = static_cast<std::int64_t>(timeline.samples.size());
            timeline.samples.push_back(m_song.samples[songSample].data);
        }
        return static_cast<std::size_t>(m_timelineIndex[songSample]);
    }

    // The play now sounding ends at this tick.
    static void cut(TickOutput& out)
    {
        // Valid only while m_playing, and before a new play is pushed: back() must be the play to
        // shorten.
        DacPlay& play = out.timeline().dacPlays.back();
        const std::uint64_t played = DacBytesInTicks(out.tick() - play.startTick);
        play.length = static_cast<std::uint32_t>(std::min<std::uint64_t>(play.length, played));
    }

    void stop(TickOutput& out)
    {
        if (!m_playing)
            return;
        cut(out);
        out.fm(false, kRegDacEnable, 0x00);
        m_playing = false;
    }

    // Held by reference, so the song must outlive the voice.
    const ChipSong& m_song;
    std::int32_t m_track;
    bool m_playing = false;
    std::uint32_t m_endTick = 0;
    std::vector<std::int64_t> m_timelineIndex;
};

} // namespace

std::unique_ptr<Voice> MakeSampleVoice(const ChipSong& song, std::int32_t track)
{
    return std::make_unique<SampleVoice>(song, track);
}
