// The composer's block edits on the largest song (10015 steps, every cell a note): copying a
// 1000 x 6 selection to clipboard text and pasting it back, transposing the whole song, and
// inserting a step at step 0 (the whole song moving right), each the command and its apply
// and undo in the editor; beside the floor of copying the song's cells as they are.
#include "composer/model/song_block_commands.h"
#include "composer/model/song_editor.h"
#include "composer/model/song_model_file.h"

#include "song/cell_codes.h"

#include <benchmark/benchmark.h>

namespace {

SongModel LargestSong()
{
    SongDocument song;
    song.resize(Module1::kMaxSongLength);
    for (std::int32_t step = 0; step < song.length; ++step)
        for (std::int32_t t = 0; t < Module1::kTracks; ++t)
            song.cell(t, step) = EncodeNote(1 + step % 6, (step + t) % 7, 0);
    return SongModelOf(song).model;
}

SongEditor EditorOf(SongSelection selection)
{
    SongEditor editor;
    editor.replaceSong(LargestSong());
    editor.run(SongSelectCommand(editor.model(), selection));
    return editor;
}

void BM_CopyBlock1000x6(benchmark::State& state)
{
    const SongEditor editor = EditorOf({ 2000, 1000, 0, 6 });
    for (auto _ : state)
        benchmark::DoNotOptimize(SongCopyText(editor.model()));
}
BENCHMARK(BM_CopyBlock1000x6)->Unit(benchmark::kMicrosecond);

void BM_PasteBlock1000x6(benchmark::State& state)
{
    SongEditor editor = EditorOf({ 2000, 1000, 0, 6 });
    const std::string text = SongCopyText(editor.model());
    editor.run(SongSelectCommand(editor.model(), {}));
    for (auto _ : state) {
        editor.run(SongPasteCommand(editor.model(), text, false).change);
        editor.undo();
    }
}
BENCHMARK(BM_PasteBlock1000x6)->Unit(benchmark::kMicrosecond);

void BM_TransposeLargestSong(benchmark::State& state)
{
    SongEditor editor = EditorOf({ 0, SongModel::kMaxLength, 0, 6 });
    for (auto _ : state) {
        editor.run(SongTransposeCommand(editor.model(), 1).change);
        editor.undo();
    }
}
BENCHMARK(BM_TransposeLargestSong)->Unit(benchmark::kMillisecond);

void BM_InsertStepAtZeroOfLargestSong(benchmark::State& state)
{
    SongEditor editor = EditorOf({});
    // One step shorter, so the insert fits.
    editor.run(SongSelectCommand(editor.model(), { SongModel::kMaxLength - 1, 1, 0, 6 }));
    editor.run(SongRemoveStepsCommand(editor.model()).change);
    editor.run(SongSelectCommand(editor.model(), {}));
    editor.history().clear();
    for (auto _ : state) {
        editor.run(SongInsertStepsCommand(editor.model()).change);
        editor.undo();
    }
}
BENCHMARK(BM_InsertStepAtZeroOfLargestSong)->Unit(benchmark::kMillisecond);

// The floor: the song's cells copied as a whole, as any edit that touches them all must.
void BM_FloorCopyOfTheSong(benchmark::State& state)
{
    const SongModel song = LargestSong();
    for (auto _ : state) {
        SongModel copy = song;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_FloorCopyOfTheSong)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
