// The sound driver's load on the Z80 for the heaviest song (the largest the editor can make:
// six notes every frame), measured in an emulator (Mednafen): the driver counts the passes of
// its idle loop in each frame; the script program keeps the fewest (while the song plays) and
// the most (before it starts, nothing to do) and sounds each as a PSG tone of that divider,
// which the recording gives back. The floor is the idle frame itself: the Z80's time per frame
// is the most passes (a frame of nothing) less the fewest, as a share of the frame.
#include "../../tests/rom/emulator_run.h"
#include "../../tests/rom/rom_songs.h"
#include "../../tests/rom/script_rom.h"

#include "../../tests/player/audio_analysis.h"

#include "megadrive/rom_builder.h"
#include "megadrive/sound_data.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr double kPsgClock = 3579545.0;
constexpr double kZ80Clock = 3579545.0;
constexpr double kFrameRate = 59.922743;

// The divider of the PSG tone that sounds between `from` and `to` seconds, away from `not`.
double Divider(const std::vector<double>& mix, double rate, double from, double to, double not_)
{
    const auto a = static_cast<std::size_t>(from * rate);
    const auto b = static_cast<std::size_t>(to * rate);
    const std::span<const double> part(mix.data() + a, b - a);
    double best = 0;
    double bestMagnitude = 0;
    for (double f = 100; f < 560; f += 0.5) { // dividers 200 to 1118, under the song's notes
        if (std::abs(f - not_) < 3)
            continue;
        const double m = Magnitude(part, f, rate);
        if (m > bestMagnitude) {
            bestMagnitude = m;
            best = f;
        }
    }
    const double f = PeakBetween(part, rate, best - 0.5, best + 0.5, 0.01);
    return kPsgClock / 32 / f;
}

void BM_DriverLoadHeaviestSong(benchmark::State& state)
{
    RomSong song;
    song.patches.fill(SinePatch());
    // Frames 1..19 idle (the most passes, sounded on channel 1 from frame 19, alone until the
    // song starts at frame 60); the fewest passes of frames 80 to 400, sounded on channel 2.
    const std::vector<Command> script = {
        { 19, kSoundMostIdle, 1 },
        { 60, 1, 0 },
        { 80, kSoundFewestIdle, 0xFF }, // the count starts again once the song is loaded
        { 400, kSoundFewestIdle, 2 },
    };
    const std::vector<std::uint8_t> rom = ScriptRom(script, { SongBlock(LargestSong(), song) }, {});
    for (auto _ : state) {
        EmulatorRun run(rom, 'U', 7.5, Emulator::Mednafen);
        if (!run.wait(120)) {
            state.SkipWithError(run.error().c_str());
            return;
        }
        const std::vector<double>& mix = run.channels()[0];
        const double most = Divider(mix, run.sampleRate(), 0.4, 0.95, 0);
        const double mostTone = kPsgClock / 32 / most;
        const double fewest = Divider(mix, run.sampleRate(), 6.9, 7.4, mostTone);
        const double frameCycles = kZ80Clock / kFrameRate;
        const double busy
            = (std::round(most) - std::round(fewest)) / std::round(most) * frameCycles;
        state.counters["idle_passes_most"] = std::round(most);
        state.counters["idle_passes_fewest"] = std::round(fewest);
        state.counters["z80_cycles_per_frame"] = busy;
        state.counters["frame_share_percent"] = 100 * busy / frameCycles;
    }
}
BENCHMARK(BM_DriverLoadHeaviestSong)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
