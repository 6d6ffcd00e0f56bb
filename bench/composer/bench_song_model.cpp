// The composer's song model on the largest song (10015 steps, every cell a note): the undo
// history's memory after 10,000 edits made by the model's own commands, and the cost of one
// edit (the command, applying it and keeping it for undo), beside its floors: the bare write
// of one cell, and the main window's own command and change on its song.
#include "composer/model/song_commands.h"
#include "composer/model/song_editor.h"
#include "composer/model/song_model_file.h"

#include "editor/grid_commands.h"
#include "song/cell_codes.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <random>

namespace {

SongDocument LargestDocument()
{
    SongDocument song;
    song.resize(Module1::kMaxSongLength);
    for (std::int32_t step = 0; step < song.length; ++step)
        for (std::int32_t t = 0; t < Module1::kTracks; ++t)
            song.cell(t, step) = EncodeNote(step % 8, (step + t) % 7, 0);
    return song;
}

const SongModel& LargestSong()
{
    static const SongModel song = SongModelOf(LargestDocument()).model;
    return song;
}

// Small blocks and the large ones the allocator maps by themselves.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The edits a user makes, as in bench_composer_core: mostly single cells (a key-off marked or
// a cell cleared with the mouse), now and then a field's text, or the last step emptied and
// dropped with Delete (its cells kept for undo) and written again.
void NextEdit(SongEditor& editor, std::mt19937& random, std::int32_t i)
{
    const SongModel& m = editor.model();
    if (i % 50 == 0) {
        editor.run(SongFieldTextCommand(m, SongField::Tempo, std::to_string(1 + random() % 64)));
        editor.history().breakMerge();
    } else if (i % 50 == 1) {
        editor.run(SongScrollCommand(m, m.length() - 1));
        editor.run(SongCellPressCommand(editor.model(), kButtonMiddle, 0, 0));
        editor.run(SongKeyCommand(editor.model(), kKeyDelete, 0));
    } else if (i % 50 == 2) {
        editor.run(SongScrollCommand(m, m.length()));
        editor.run(SongCellPressCommand(editor.model(), kButtonRight, 0, 0));
    } else {
        const auto step = static_cast<std::int32_t>(random() % m.length());
        const auto track = static_cast<std::int32_t>(random() % 6);
        editor.run(SongScrollCommand(m, step));
        const std::int16_t button = random() % 2 ? kButtonRight : kButtonMiddle;
        editor.run(SongCellPressCommand(
            editor.model(), button, step - editor.model().view().firstVisibleStep, track));
    }
}

void BM_ModelHistoryOf10000EditsOnTheLargestSong(benchmark::State& state)
{
    std::size_t estimate = 0;
    std::size_t heap = 0;
    std::size_t kept = 0;
    for (auto _ : state) {
        std::mt19937 random(1987);
        SongEditor editor;
        editor.replaceSong(LargestSong());
        const std::size_t heapBefore = HeapInUse();
        for (std::int32_t i = 0; editor.history().size() < 10000; ++i)
            NextEdit(editor, random, i);
        heap = HeapInUse() - heapBefore;
        estimate = editor.history().memoryBytes();
        kept = editor.history().size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["history_MB"] = static_cast<double>(estimate) / 1e6;
    state.counters["heap_MB"] = static_cast<double>(heap) / 1e6;
    state.counters["edits"] = static_cast<double>(kept);
}
BENCHMARK(BM_ModelHistoryOf10000EditsOnTheLargestSong)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One edit: the right button's key-off on a cell of step 5000, applied and kept for undo
// (then undone, so each iteration starts from the same song).
void BM_ModelOneEditOnTheLargestSong(benchmark::State& state)
{
    SongEditor editor;
    editor.replaceSong(LargestSong());
    editor.run(SongScrollCommand(editor.model(), 5000));
    for (auto _ : state) {
        editor.run(SongCellPressCommand(editor.model(), kButtonRight, 3, 3));
        editor.undo();
    }
    benchmark::DoNotOptimize(editor.model().cell(3, 5003));
}
BENCHMARK(BM_ModelOneEditOnTheLargestSong)->Unit(benchmark::kNanosecond);

// Only computing that edit's change record.
void BM_ModelOneCommandOnTheLargestSong(benchmark::State& state)
{
    SongEditor editor;
    editor.replaceSong(LargestSong());
    editor.run(SongScrollCommand(editor.model(), 5000));
    for (auto _ : state) {
        SongChange change = SongCellPressCommand(editor.model(), kButtonRight, 3, 3);
        benchmark::DoNotOptimize(change.writes.data());
    }
}
BENCHMARK(BM_ModelOneCommandOnTheLargestSong)->Unit(benchmark::kNanosecond);

// Floor: the bare write of one cell of a song as large (twice, to leave it as it was).
void BM_EditFloor_BareCellWrite(benchmark::State& state)
{
    std::vector<std::int32_t> cells(static_cast<std::size_t>(Module1::kMaxSongLength) * 6, 1);
    const std::size_t at = 5003 * 6 + 3;
    for (auto _ : state) {
        const std::int32_t before = cells[at];
        cells[at] = kCellKeyOff;
        benchmark::DoNotOptimize(cells.data());
        cells[at] = before;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EditFloor_BareCellWrite)->Unit(benchmark::kNanosecond);

// Floor: the main window's own command and change for the same press, applied and reverted.
void BM_EditFloor_MainWindowCommand(benchmark::State& state)
{
    Module1 m;
    const SongDocument song = LargestDocument();
    ApplySongToModule(song, m);
    for (auto _ : state) {
        const GridChange change = GridMouseCommand(m, 5000, kButtonRight, 3 * 28 + 5, 3 * 24 + 5);
        ApplyGridChange(m, change);
        RevertGridChange(m, change);
        benchmark::DoNotOptimize(m.Song.data());
    }
}
BENCHMARK(BM_EditFloor_MainWindowCommand)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
