// The undo history and the song file on the largest song (10015 steps, every cell a note):
// the history's memory after 10,000 edits, one undo and one redo, and saving and loading the
// song through the output-file module, with the module's own cost (write, sync, rename) of
// the same bytes measured beside it as the floor.
#include "composer/undo_history.h"
#include "output/output_file.h"
#include "song/cell_codes.h"
#include "songfile/song_file.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <random>
#include <unistd.h>

namespace {

SongDocument LargestSong()
{
    SongDocument song;
    song.resize(Module1::kMaxSongLength);
    for (std::int32_t step = 0; step < song.length; ++step)
        for (std::int32_t t = 0; t < Module1::kTracks; ++t)
            song.cell(t, step) = EncodeNote(step % 8, (step + t) % 7, 0);
    song.firstVisibleStep = Module1::kMaxFirstVisibleStep;
    return song;
}

// The edits a user makes: mostly single cells, now and then a field's text, or a Delete that
// drops the full last step (its six cells kept for undo) and the step written again.
SongDocument NextSong(const SongDocument& song, std::mt19937& random, std::int32_t i)
{
    SongDocument next = song;
    if (i % 50 == 0) {
        next.tempo = std::to_string(1 + random() % 64);
    } else if (i % 50 == 1) {
        next.resize(song.length - 1);
        std::copy(song.cells.begin(), song.cells.end() - 6, next.cells.begin());
    } else if (i % 50 == 2) {
        next.cells.resize(song.cells.size() + 6, 0);
        next.length = song.length + 1;
        next.cell(0, song.length) = kCellKeyOff;
    } else {
        const auto step = static_cast<std::int32_t>(random() % song.length);
        const auto track = static_cast<std::int32_t>(random() % 6);
        next.cell(track, step) = song.cell(track, step) == kCellKeyOff ? 1 : kCellKeyOff;
        next.cursorRow = track;
    }
    return next;
}

// Small blocks and the large ones the allocator maps by themselves.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_HistoryOf10000EditsOnTheLargestSong(benchmark::State& state)
{
    std::size_t estimate = 0;
    std::size_t heap = 0;
    for (auto _ : state) {
        std::mt19937 random(1987);
        SongDocument song = LargestSong();
        const std::size_t heapBefore = HeapInUse();
        UndoHistory history;
        for (std::int32_t i = 0; i < 10000; ++i) {
            SongDocument next = NextSong(song, random, i);
            history.record(DiffSongs(song, next));
            history.breakMerge();
            song = std::move(next);
        }
        heap = HeapInUse() - heapBefore;
        estimate = history.memoryBytes();
        benchmark::DoNotOptimize(history.size());
    }
    state.counters["history_MB"] = static_cast<double>(estimate) / 1e6;
    state.counters["heap_MB"] = static_cast<double>(heap) / 1e6;
}
BENCHMARK(BM_HistoryOf10000EditsOnTheLargestSong)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RecordOneEditOnTheLargestSong(benchmark::State& state)
{
    const SongDocument before = LargestSong();
    SongDocument after = before;
    after.cell(3, 5000) = kCellKeyOff;
    for (auto _ : state) {
        SongEdit edit = DiffSongs(before, after);
        benchmark::DoNotOptimize(edit.cells.data());
    }
}
BENCHMARK(BM_RecordOneEditOnTheLargestSong)->Unit(benchmark::kMicrosecond);

void BM_UndoAndRedoOneEditOnTheLargestSong(benchmark::State& state)
{
    SongDocument song = LargestSong();
    SongDocument after = song;
    after.cell(3, 5000) = kCellKeyOff;
    const SongEdit edit = DiffSongs(song, after);
    for (auto _ : state) {
        UndoEdit(song, edit);
        RedoEdit(song, edit);
        benchmark::DoNotOptimize(song.cells.data());
    }
}
BENCHMARK(BM_UndoAndRedoOneEditOnTheLargestSong)->Unit(benchmark::kMicrosecond);

std::string ScratchFile()
{
    static const std::string folder = [] {
        char name[] = "/tmp/bench_composer_XXXXXX";
        const char* made = ::mkdtemp(name);
        return std::string(made ? made : "/tmp");
    }();
    return folder + "/largest.ombrix";
}

std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

void BM_SaveTheLargestSong(benchmark::State& state)
{
    const SongDocument song = LargestSong();
    for (auto _ : state) {
        const std::string text = WriteSongFile(song);
        if (WriteFileAtomically(ScratchFile(), Bytes(text)).failed())
            state.SkipWithError("cannot write");
    }
}
BENCHMARK(BM_SaveTheLargestSong)->Unit(benchmark::kMillisecond);

// The floor of saving: the output-file module writing, syncing and renaming the same bytes.
void BM_SaveFloor_WriteFileAtomically(benchmark::State& state)
{
    const std::string text = WriteSongFile(LargestSong());
    for (auto _ : state)
        if (WriteFileAtomically(ScratchFile(), Bytes(text)).failed())
            state.SkipWithError("cannot write");
}
BENCHMARK(BM_SaveFloor_WriteFileAtomically)->Unit(benchmark::kMillisecond);

void BM_LoadTheLargestSong(benchmark::State& state)
{
    const std::string text = WriteSongFile(LargestSong());
    WriteFileAtomically(ScratchFile(), Bytes(text));
    for (auto _ : state) {
        const ReadResult read = ReadWholeFile(ScratchFile(), kMaxSongFileSize);
        const SongFileRead song = ReadSongFile(
            std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
        if (!song.ok)
            state.SkipWithError(song.errorText().c_str());
        benchmark::DoNotOptimize(song.song.cells.data());
    }
}
BENCHMARK(BM_LoadTheLargestSong)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
