// The player on the largest song the editor can make: 10015 steps with every cell holding a
// note. list and check throughput in MB/s of music data; wav render speed as a multiple of
// real time.
#include "../../tests/player/largest_song.h"
#include "libgme_alone.h"
#include "player/music_check.h"
#include "player/music_file.h"
#include "player/music_list.h"
#include "player/vgm_writer.h"
#include "player/wav_renderer.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const std::vector<std::uint8_t>& Largest()
{
    static const std::vector<std::uint8_t> bytes = LargestSong(5);
    return bytes;
}

class NullOutput final : public ByteSink {
public:
    std::uint64_t bytes = 0;

private:
    bool doWrite(std::span<const std::uint8_t> data) override
    {
        bytes += data.size();
        return true;
    }
    bool doCommit() override { return true; }
    void doDiscard() override { }
};

void BM_List(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = Largest();
    for (auto _ : state) {
        const std::string listing = ListMusicFile(ReadMusicFile(bytes));
        benchmark::DoNotOptimize(listing.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_List)->Unit(benchmark::kMillisecond);

void BM_Check(benchmark::State& state)
{
    const std::vector<std::uint8_t>& bytes = Largest();
    for (auto _ : state) {
        const CheckResult check = CheckMusicFile(bytes);
        if (!check.ok)
            state.SkipWithError("the largest song does not pass the check");
        benchmark::DoNotOptimize(check.ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond);

void BM_Vgm(benchmark::State& state)
{
    const MusicFile file = ReadMusicFile(Largest());
    for (auto _ : state) {
        const VgmResult vgm = WriteVgm(file);
        benchmark::DoNotOptimize(vgm.bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Largest().size()));
}
BENCHMARK(BM_Vgm)->Unit(benchmark::kMillisecond);

// The whole of `wav` after reading: check, VGM, render. Argument: the tempo (frames per step);
// the speed hardly depends on it, the length of the sound does (167 s at 1 frame a step).
void BM_Wav(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = LargestSong(static_cast<std::int32_t>(state.range(0)));
    double soundSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const MusicFile file = ReadMusicFile(bytes);
        if (!CheckMusicFile(file, bytes.size()).ok)
            state.SkipWithError("the largest song does not pass the check");
        const VgmResult vgm = WriteVgm(file);
        NullOutput out;
        const RenderResult result = RenderWav(vgm.bytes, out, {}, vgm.songStart);
        if (!result.ok)
            state.SkipWithError(result.error.c_str());
        wallSeconds
            += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        soundSeconds += static_cast<double>(result.frames) / kWavSampleRate;
    }
    state.counters["sound_s"] = soundSeconds / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = soundSeconds / wallSeconds;
}
BENCHMARK(BM_Wav)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Its floor: the same VGM through the emulator library alone, as `wav` rendered it before it
// undid the library's pitch and time.
void BM_FloorWavLibgmeAlone(benchmark::State& state)
{
    const MusicFile file = ReadMusicFile(LargestSong(static_cast<std::int32_t>(state.range(0))));
    const VgmResult vgm = WriteVgm(file);
    double soundSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t frames = RenderWithLibgmeAlone(vgm.bytes, 4096, vgm.totalSamples);
        wallSeconds
            += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        soundSeconds += static_cast<double>(frames) / kWavSampleRate;
    }
    state.counters["sound_s"] = soundSeconds / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = soundSeconds / wallSeconds;
}
BENCHMARK(BM_FloorWavLibgmeAlone)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
