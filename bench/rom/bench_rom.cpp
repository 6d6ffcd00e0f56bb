// Building a cartridge image of the largest song the editor can make (10015 steps, every
// cell a note: about 90 KB of music data). Beside it, the parts it cannot avoid: the check of
// the music data, and writing the finished image through the output-file module (temporary
// file, sync, rename) against the whole of ombrix-music rom's work.
#include "build/music_build.h"
#include "megadrive/rom_builder.h"
#include "output/output_file.h"
#include "player/music_check.h"
#include "song/cell_codes.h"
#include "song/module1.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

const std::vector<std::uint8_t>& Largest()
{
    static const std::vector<std::uint8_t> bytes = [] {
        static constexpr std::int32_t kLetters[] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
        static constexpr std::int32_t kSharps[] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
        std::mt19937 random(1);
        Module1 song;
        song.ExtendSongToCursor(Module1::kMaxSongLength - 1);
        for (std::int32_t step = 0; step < song.SongLength; ++step) {
            for (std::int32_t track = 0; track < Module1::kTracks; ++track) {
                const auto semitone = random() % 12;
                song.cell(track, step) = EncodeNote(
                    static_cast<std::int32_t>(random() % 8), kLetters[semitone], kSharps[semitone]);
            }
        }
        return CompileToBytes(song, 0, 1);
    }();
    return bytes;
}

std::string TemporaryFolder()
{
    char pattern[] = "/tmp/bench-rom-XXXXXX";
    return ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

void BM_BuildRom(benchmark::State& state)
{
    const std::vector<std::uint8_t>& music = Largest();
    for (auto _ : state) {
        const RomResult rom = BuildRom(music, {});
        benchmark::DoNotOptimize(rom.bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * music.size()));
    state.counters["rom_bytes"] = static_cast<double>(BuildRom(music, {}).bytes.size());
}
BENCHMARK(BM_BuildRom)->Unit(benchmark::kMicrosecond);

// Floor inside the builder: the music must pass the check first.
void BM_CheckOnly(benchmark::State& state)
{
    const std::vector<std::uint8_t>& music = Largest();
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckMusicFile(music).ok);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * music.size()));
}
BENCHMARK(BM_CheckOnly)->Unit(benchmark::kMicrosecond);

// The builder and the file, as ombrix-music rom does it.
void BM_BuildRomToFile(benchmark::State& state)
{
    const std::string folder = TemporaryFolder();
    const std::vector<std::uint8_t>& music = Largest();
    for (auto _ : state) {
        const RomResult rom = BuildRom(music, {});
        if (WriteFileAtomically(folder + "/song.md", rom.bytes).failed())
            state.SkipWithError("cannot write");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BuildRomToFile)->Unit(benchmark::kMicrosecond);

// Floor of the file: writing the same finished image, synced and renamed.
void BM_WriteFileFloor(benchmark::State& state)
{
    const std::string folder = TemporaryFolder();
    const RomResult rom = BuildRom(Largest(), {});
    for (auto _ : state) {
        if (WriteFileAtomically(folder + "/song.md", rom.bytes).failed())
            state.SkipWithError("cannot write");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteFileFloor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
