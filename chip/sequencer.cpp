/*
 * Turns a song into timed chip writes by giving each track a voice and stepping all of them
 * together. Voices are made first and carried through the skipped steps, then the chip is set up
 * at tick 0, then every voice plays its cell on each tick, in track order. All of them write
 * through one TickOutput, whose tick must be set before they are called.
 */
#include "sequencer.h"

#include "voices.h"

#include "patch/register_writes.h"
#include "song/track_channels.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr std::uint8_t kRegKeyOnOff = 0x28;

const ChipCell& CellAt(const ChipTrack& track, std::int32_t step)
{
    // Static, because a reference to it is returned. A track may hold fewer cells than the song
    // has steps.
    static const ChipCell kEmpty;
    return static_cast<std::size_t>(step) < track.cells.size()
        ? track.cells[static_cast<std::size_t>(step)]
        : kEmpty;
}

std::unique_ptr<Voice> MakeVoice(const ChipSong& song, std::int32_t track)
{
    switch (song.tracks[static_cast<std::size_t>(track)].kind) {
    case TrackKind::Fm:
        return MakeFmVoice(song, track);
    case TrackKind::PsgTone:
    case TrackKind::Noise:
        return MakePsgVoice(song, track);
    case TrackKind::Samples:
        return MakeSampleVoice(song, track);
    }
    return nullptr;
}

} // namespace

std::int32_t NoteTick(const ChipCell& cell)
{
    return cell.effect.kind == EffectKind::NoteDelay ? cell.effect.value : 0;
}

ChipBuild SequenceSong(const ChipSong& song, std::int32_t fromStep)
{
    ChipBuild build;
    TickOutput out(build.timeline, build.problems);
    const std::int32_t ticksPerStep = std::clamp(song.ticksPerStep, 1, 64);
    // A start at or past the end gives a timeline with the setup writes and zero ticks.
    fromStep = std::clamp(fromStep, 0, std::max(song.steps, 0));

    std::vector<std::unique_ptr<Voice>> voices;
    std::array<bool, 6> fmChannelUsed {};
    for (std::size_t t = 0; t < song.tracks.size(); ++t) {
        voices.push_back(MakeVoice(song, static_cast<std::int32_t>(t)));
        if (song.tracks[t].kind == TrackKind::Fm)
            fmChannelUsed[static_cast<std::size_t>(std::clamp(song.tracks[t].channel, 0, 5))]
                = true;
        for (std::int32_t step = 0; step < fromStep; ++step)
            voices.back()->carry(CellAt(song.tracks[t], step));
    }

    out.at(0);
    out.fm(false, 0x22, 0x00); // LFO off
    out.fm(false, 0x27, 0x00); // channel 3 in normal mode, timers stopped
    out.fm(false, 0x2B, 0x00); // DAC off: channel 6 is FM
    for (const std::int32_t field : kChannelFieldOfTrack)
        out.fm(false, kRegKeyOnOff, static_cast<std::uint8_t>(field));
    // Without this, channels that no FM track uses would keep whatever registers they held before.
    for (std::int32_t channel = 0; channel < 6; ++channel) {
        if (fmChannelUsed[static_cast<std::size_t>(channel)])
            continue;
        for (const RegisterWrite& w : PatchRegisterWrites(kDefaultPatch, channel))
            out.fm(w.port == 1, w.address, w.value);
    }
    for (const auto& voice : voices)
        voice->setUp(out);
    // Gives 0x9F, 0xBF, 0xDF and 0xFF, attenuation 15 on each channel. PsgVoice counts on this as
    // its starting state.
    for (std::int32_t channel = 0; channel < 4; ++channel)
        out.psg(static_cast<std::uint8_t>(0x9F | channel << 5)); // every PSG channel silent
    // Marks where setup ends, since its writes share tick 0 with the first notes.
    build.timeline.setUpWrites = build.timeline.writes.size();

    std::uint32_t tick = 0;
    for (std::int32_t step = fromStep; step < song.steps; ++step) {
        // t restarts at each step while tick runs on: from step 8 at 6 ticks a step, step 9's
        // third tick is tick 8.
        for (std::int32_t t = 0; t < ticksPerStep; ++t, ++tick) {
            out.at(tick);
            for (std::size_t track = 0; track < voices.size(); ++track)
                voices[track]->play(CellAt(song.tracks[track], step), step, t, out);
        }
    }
    // One past the last tick played, so voices measure what still sounds up to the song's very
    // end.
    out.at(tick);
    for (const auto& voice : voices)
        voice->finish(out);
    build.timeline.totalTicks = tick;
    return build;
}
