/*
 * Times the compiler at three depths on one shared song: words handed to a callback, bytes made in
 * memory, and a file written to disk. Comparing the three shows what packing and file output add
 * to the scan. The song is built once and only read afterwards, so the benchmarks can run in any
 * order.
 */
#include "build/compiler.h"
#include "build/music_build.h"
#include "song/cell_codes.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

// The compiler on the largest song: 10015 steps, every cell filled, notes and key-offs mixed.

namespace {

const Module1& LargestSong()
{
    // Built on the first call, which each benchmark makes before its timed loop, so filling the
    // cells is not measured.
    static const Module1 song = [] {
        Module1 s;
        s.ExtendSongToCursor(Module1::kMaxSongLength - 1);
        // Cells whose step and track add up to a multiple of 3 are key-offs; the others stay
        // within 1 to 126. Step 1 on track 0 gives 1 + 7 % 126 = 8.
        for (std::int32_t step = 0; step < s.SongLength; ++step)
            for (std::int32_t track = 0; track < Module1::kTracks; ++track)
                s.cell(track, step)
                    = (step + track) % 3 == 0 ? kCellKeyOff : 1 + (step * 7 + track) % 126;
        return s;
    }();
    return song;
}

void BM_ScanWordsOnly(benchmark::State& state)
{
    const Module1& song = LargestSong();
    for (auto _ : state) {
        std::int64_t sum = 0;
        CompileSong(song, [&sum](std::int32_t word) { sum += word; });
        // Using the sum keeps the optimiser from dropping the callback's work.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * song.SongLength);
}
BENCHMARK(BM_ScanWordsOnly)->Unit(benchmark::kMicrosecond);

void BM_CompileToMemory(benchmark::State& state)
{
    const Module1& song = LargestSong();
    std::size_t size = 0;
    for (auto _ : state) {
        const auto bytes = CompileToBytes(song, 0, 5.0);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_CompileToMemory)->Unit(benchmark::kMicrosecond);

void BM_BuildMusicFileInTmp(benchmark::State& state)
{
    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/tot-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("cannot make a folder in /tmp");
        return;
    }
    const std::string path = std::string(folder) + "/output.bin";
    const Module1& song = LargestSong();
    PackedWriter writer;
    for (auto _ : state) {
        const OutError error = BuildMusicFile(writer, song, path, 0, 5.0);
        if (error.failed()) {
            // Leaving the loop and not the function still reaches the cleanup, where the file goes
            // first because rmdir removes only an empty folder.
            state.SkipWithError(error.message.c_str());
            break;
        }
    }
    ::unlink(path.c_str());
    ::rmdir(folder);
    state.SetItemsProcessed(state.iterations() * song.SongLength);
}
BENCHMARK(BM_BuildMusicFileInTmp)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
