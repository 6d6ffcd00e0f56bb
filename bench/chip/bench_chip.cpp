// The whole chip on the largest song (10015 steps): sequencing and writing its VGM; its
// emulation as the playback engine runs it, as a multiple of real time, with every track and
// effect in use beside the same song with FM only and beside the floor, the emulator with no
// channel sounding; the render of a song full of samples; reading a song file that holds a
// megabyte of samples, beside decoding its base64 alone.
#include "chip/sequencer.h"
#include "player/chip_renderer.h"
#include "player/timeline_vgm.h"
#include "songfile/sample_lines.h"
#include "songfile/song_file.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr std::int32_t kSteps = 10015;
constexpr double kSeconds = 20; // emulated per run

std::vector<std::uint8_t> Noise(std::size_t bytes, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> data(bytes);
    for (std::uint8_t& b : data)
        b = static_cast<std::uint8_t>(96 + random() % 64);
    return data;
}

// Every cell a note; with `whole`, the PSG, noise and sample tracks too, and every cell a
// volume and an effect, each kind in turn.
ChipSong LargestSong(bool whole)
{
    std::mt19937 random(7);
    ChipSong song;
    song.ticksPerStep = 5;
    song.steps = kSteps;
    song.patches.assign(6, kDefaultPatch);
    song.samples = { { "a", Noise(2000, 1) }, { "b", Noise(5000, 2) } };
    song.kit = { { KitKey(3, 0), 0 }, { KitKey(3, 2), 1 } };
    const std::int32_t tracks = whole ? 11 : 6;
    for (std::int32_t t = 0; t < tracks; ++t) {
        ChipTrack track;
        track.kind = t < 6 ? TrackKind::Fm
            : t < 9        ? TrackKind::PsgTone
            : t == 9       ? TrackKind::Noise
                           : TrackKind::Samples;
        track.channel = t < 6 ? t : t - 6;
        track.patch = t < 6 ? t : 0;
        for (std::int32_t step = 0; step < kSteps; ++step) {
            ChipCell cell;
            cell.note = CellNote::Note;
            cell.octave = static_cast<std::int8_t>(
                track.kind == TrackKind::Fm ? random() % 8 : 3 + random() % 5);
            cell.semitone = static_cast<std::int8_t>(
                track.kind == TrackKind::Samples ? (random() % 2) * 2 : random() % 12);
            if (whole && track.kind != TrackKind::Samples) {
                cell.volume
                    = static_cast<std::int16_t>(random() % (track.kind == TrackKind::Fm ? 40 : 10));
                const auto kind = static_cast<EffectKind>(1 + (step + t) % 10);
                cell.effect = { kind,
                    static_cast<std::uint8_t>(kind == EffectKind::PatchChange ? random() % 6
                            : kind == EffectKind::NoteDelay || kind == EffectKind::NoteCut
                            ? 2
                            : 0x23) };
                cell.noise = { (step & 1) != 0, static_cast<NoiseRate>(step % 3) };
            }
            track.cells.push_back(cell);
        }
        song.tracks.push_back(std::move(track));
    }
    return song;
}

const std::vector<std::uint8_t>& VgmOf(int which)
{
    static const std::vector<std::uint8_t> whole
        = WriteTimelineVgm(SequenceSong(LargestSong(true)).timeline).bytes;
    static const std::vector<std::uint8_t> fm
        = WriteTimelineVgm(SequenceSong(LargestSong(false)).timeline).bytes;
    static const std::vector<std::uint8_t> silent
        = WriteTimelineVgm(SequenceSong(ChipSong { 5, kSteps, {}, {}, {}, {} }).timeline).bytes;
    static const std::vector<std::uint8_t> samples = [] {
        ChipSong s = LargestSong(false);
        s.tracks.clear();
        ChipTrack drums;
        drums.kind = TrackKind::Samples;
        for (std::int32_t step = 0; step < kSteps; ++step) {
            ChipCell c;
            c.note = CellNote::Note;
            c.octave = 3;
            c.semitone = static_cast<std::int8_t>((step % 2) * 2);
            drums.cells.push_back(c);
        }
        s.tracks.push_back(drums);
        return WriteTimelineVgm(SequenceSong(s).timeline).bytes;
    }();
    return which == 0 ? whole : which == 1 ? fm : which == 2 ? silent : samples;
}

void BM_SequenceAndWriteVgm(benchmark::State& state)
{
    const ChipSong song = LargestSong(state.range(0) != 0);
    for (auto _ : state) {
        const ChipBuild build = SequenceSong(song);
        benchmark::DoNotOptimize(WriteTimelineVgm(build.timeline).bytes.size());
    }
}
BENCHMARK(BM_SequenceAndWriteVgm)->Arg(1)->Arg(0)->ArgName("whole")->Unit(benchmark::kMillisecond);

// The engine's emulation, a block of 512 frames at a time: the counter is the multiple of
// real time.
void BM_Emulate(benchmark::State& state)
{
    const std::vector<std::uint8_t>& vgm = VgmOf(static_cast<int>(state.range(0)));
    std::vector<std::int16_t> block(1024);
    const auto frames = static_cast<std::size_t>(kSeconds * 44100);
    for (auto _ : state) {
        std::string error;
        auto renderer = ChipRenderer::open(vgm, error);
        for (std::size_t done = 0; done < frames; done += 512)
            renderer->render(block.data(), 512);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["realtime"] = benchmark::Counter(
        kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// 0: every track and effect; 1: FM only; 2: the floor, nothing sounding; 3: samples on every step.
BENCHMARK(BM_Emulate)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgName("song")
    ->Unit(benchmark::kMillisecond);

std::string SongWithSamples()
{
    SongDocument song;
    song.resize(16);
    song.chip.tracks = true;
    for (std::uint32_t i = 0; i < 4; ++i)
        song.chip.samples.push_back({ "s" + std::to_string(i), Noise(256 * 1024, i) });
    return WriteSongFile(song);
}

void BM_ReadSongWithAMegabyteOfSamples(benchmark::State& state)
{
    const std::string text = SongWithSamples();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadSongFile(text).ok);
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_ReadSongWithAMegabyteOfSamples)->Unit(benchmark::kMillisecond);

// The floor: the base64 of the same megabyte decoded alone.
void BM_DecodeAMegabyteOfBase64(benchmark::State& state)
{
    const std::string text = Base64(Noise(1024 * 1024, 9));
    std::vector<std::uint8_t> bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(FromBase64(text, bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_DecodeAMegabyteOfBase64)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
