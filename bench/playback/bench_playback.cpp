// Playback on the largest song the editor can make (10015 steps, every cell a note), through
// the sound server (run under scripts/with-sound-server.sh where there is no desktop one):
//
// - from play() at a step to the first block handed to the sound output, against its floor:
//   restarting the output stream until it pulls its first block, with nothing to emulate;
// - from a note preview to its first block, against the same floor;
// - the emulator's speed against real time with six voices sounding, against its floor: the
//   same emulation of a song in which no channel sounds.
#include "../../tests/player/largest_song.h"
#include "../player/libgme_alone.h"
#include "playback/playback_engine.h"
#include "playback/playback_vgm.h"
#include "player/chip_renderer.h"

#include "output_restart_floor.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const PlaybackSong& Largest()
{
    static const PlaybackSong song = SongFromModule(LargestSongGrid(), 0, 5);
    return song;
}

// Waits (spinning) for the block handed after `start`; the seconds it took, or -1.
double SecondsToFirstBlock(const PlaybackEngine& engine, Clock::time_point start)
{
    const auto deadline = start + std::chrono::seconds(2);
    while (engine.firstBlockHanded() < start) {
        if (Clock::now() > deadline)
            return -1;
        std::this_thread::yield();
    }
    return std::chrono::duration<double>(engine.firstBlockHanded() - start).count();
}

// Argument: the step to start at, as a share of the song in per cent.
void BM_PlayToFirstBlock(benchmark::State& state)
{
    const PlaybackSong& song = Largest();
    const std::int64_t step = song.file.totalSteps * state.range(0) / 100;
    PlaybackEngine engine;
    engine.setMuted(1, true); // keep the sink quiet; muting costs nothing
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!engine.play(song, step, kDefaultPatches)) {
            state.SkipWithError(engine.error().c_str());
            return;
        }
        const double seconds = SecondsToFirstBlock(engine, start);
        if (seconds < 0) {
            state.SkipWithError("no block was handed to the sound output");
            return;
        }
        state.SetIterationTime(seconds);
        engine.stop();
    }
    state.counters["step"] = static_cast<double>(step);
}
BENCHMARK(BM_PlayToFirstBlock)
    ->Arg(0)
    ->Arg(50)
    ->Arg(99)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PreviewToFirstBlock(benchmark::State& state)
{
    PlaybackEngine engine;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!engine.preview(3, 4, 9, kDefaultPatch)) {
            state.SkipWithError(engine.error().c_str());
            return;
        }
        const double seconds = SecondsToFirstBlock(engine, start);
        if (seconds < 0) {
            state.SkipWithError("no block was handed to the sound output");
            return;
        }
        state.SetIterationTime(seconds);
        engine.stop();
    }
}
BENCHMARK(BM_PreviewToFirstBlock)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of both (output_restart_floor.h).
BENCHMARK(BM_FloorOutputRestartToFirstBlock)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ten seconds of the song emulated a block at a time, as the output pulls it.
void RenderSpeed(benchmark::State& state, const MusicFile& file)
{
    constexpr std::size_t kBlock = 512;
    constexpr std::uint64_t kFrames = 10 * kOutputSampleRate;
    std::vector<std::int16_t> block(kBlock * 2);
    double soundSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        std::string error;
        const VgmResult vgm = PlaybackVgm(file, kDefaultPatches);
        std::unique_ptr<ChipRenderer> chip = ChipRenderer::open(vgm.bytes, error, vgm.songStart);
        if (chip == nullptr) {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto start = Clock::now();
        std::uint64_t done = 0;
        while (done < kFrames && !chip->finished())
            done += chip->render(block.data(), kBlock);
        wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        soundSeconds += static_cast<double>(done) / kOutputSampleRate;
    }
    state.counters["x_real_time"] = soundSeconds / wallSeconds;
}

void BM_EmulationSixVoices(benchmark::State& state) { RenderSpeed(state, Largest().file); }
BENCHMARK(BM_EmulationSixVoices)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorEmulationSilent(benchmark::State& state)
{
    MusicFile silent = Largest().file;
    for (PlacedWord& w : silent.words)
        if (w.word.kind == WordKind::Note)
            w.word.kind = WordKind::Rest;
    RenderSpeed(state, silent);
}
BENCHMARK(BM_FloorEmulationSilent)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same ten seconds through the emulator library alone, as the engine played them before
// their pitch and time were undone.
void BM_FloorEmulationLibgmeAlone(benchmark::State& state)
{
    const VgmResult vgm = PlaybackVgm(Largest().file, kDefaultPatches);
    double soundSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::uint64_t frames = RenderWithLibgmeAlone(vgm.bytes, 512, 10 * kOutputSampleRate);
        wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        soundSeconds += static_cast<double>(frames) / kOutputSampleRate;
    }
    state.counters["x_real_time"] = soundSeconds / wallSeconds;
}
BENCHMARK(BM_FloorEmulationLibgmeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
