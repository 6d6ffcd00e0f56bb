// Writing and reading the largest song (10015 steps, every cell a note) as a song file, and
// reading it back from its music data.
#include "song/cell_codes.h"
#include "songfile/music_import.h"
#include "songfile/song_build.h"
#include "songfile/song_file.h"

#include <benchmark/benchmark.h>

namespace {

// Gives a fixed pattern, so each benchmark works on the same song. Octaves run 0 to 7 and letters
// 0 to 6, and only letter 0 is sharpened: step 6 on track 1 gives octave 6, letter 0, sharp.
SongDocument LargestSong()
{
    SongDocument song;
    song.resize(Module1::kMaxSongLength);
    for (std::int32_t step = 0; step < song.length; ++step)
        for (std::int32_t t = 0; t < Module1::kTracks; ++t)
            song.cell(t, step) = EncodeNote(step % 8, (step + t) % 7, (step + t) % 7 == 0 ? 1 : 0);
    return song;
}

void BM_WriteLargestSong(benchmark::State& state)
{
    const SongDocument song = LargestSong();
    // Outlives the loop because the text dies with each pass; the song is constant, so the last
    // size stands for every pass.
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = WriteSongFile(song);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteLargestSong)->Unit(benchmark::kMillisecond);

void BM_ReadLargestSong(benchmark::State& state)
{
    // Written before the loop, so only parsing is timed; the rate below counts bytes of this text,
    // as in the write benchmark.
    const std::string text = WriteSongFile(LargestSong());
    for (auto _ : state) {
        const SongFileRead read = ReadSongFile(text);
        if (!read.ok)
            state.SkipWithError(read.errorText().c_str());
        benchmark::DoNotOptimize(read.song.cells.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLargestSong)->Unit(benchmark::kMillisecond);

void BM_ImportLargestSongFromMusicData(benchmark::State& state)
{
    // Compiled outside the timed loop, which leaves only the way back from music data to cells to
    // be measured.
    const std::vector<std::uint8_t> bytes = BuildSongBytes(LargestSong());
    for (auto _ : state) {
        const MusicImport import = SongFromMusicData(bytes);
        benchmark::DoNotOptimize(import.song.cells.data());
    }
}
BENCHMARK(BM_ImportLargestSongFromMusicData)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
