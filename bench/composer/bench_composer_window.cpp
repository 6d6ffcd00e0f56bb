// Composer mode on the real (offscreen) main window holding the largest song: what every
// input event costs it (looking for a change that is not there), recording one cell written,
// and one undo and redo with the full redraw they end in.
#include "composer/composer_mode.h"
#include "editor/form1.h"
#include "song/cell_codes.h"

#include <benchmark/benchmark.h>

#include <QScrollBar>

#include <memory>

namespace {

struct LargestSongWindow {
    Form1 form;
    std::unique_ptr<ComposerMode> composer = std::make_unique<ComposerMode>(form);

    LargestSongWindow()
    {
        composer->changeSong([](SongDocument& s) {
            s.resize(Module1::kMaxSongLength);
            for (std::int32_t step = 0; step < s.length; ++step)
                for (std::int32_t t = 0; t < Module1::kTracks; ++t)
                    s.cell(t, step) = EncodeNote(step % 8, (step + t) % 7, 0);
            s.firstVisibleStep = 5000;
        });
    }
};

void BM_InputEventWithoutChange(benchmark::State& state)
{
    LargestSongWindow w;
    for (auto _ : state)
        benchmark::DoNotOptimize(&w.composer->song());
}
BENCHMARK(BM_InputEventWithoutChange)->Unit(benchmark::kMicrosecond);

void BM_OneCellWrittenAndRecorded(benchmark::State& state)
{
    LargestSongWindow w;
    std::int32_t i = 0;
    for (auto _ : state) {
        std::int32_t& cell = w.form.m.cell(i % 6, 5000 + i % 16);
        cell = cell == kCellKeyOff ? 1 : kCellKeyOff;
        ++i;
        benchmark::DoNotOptimize(&w.composer->song());
    }
}
BENCHMARK(BM_OneCellWrittenAndRecorded)->Unit(benchmark::kMicrosecond);

void BM_UndoAndRedoOneEditInTheWindow(benchmark::State& state)
{
    LargestSongWindow w;
    w.form.m.cell(2, 5003) = kCellKeyOff;
    w.composer->song(); // recorded
    for (auto _ : state) {
        w.composer->mnuUndo_Click();
        w.composer->mnuRedo_Click();
    }
}
BENCHMARK(BM_UndoAndRedoOneEditInTheWindow)->Unit(benchmark::kMillisecond);

// The floor of an undo in the window: the full redraw every change of the song ends in.
void BM_UndoFloor_FullRedraw(benchmark::State& state)
{
    LargestSongWindow w;
    for (auto _ : state) {
        w.form.FullRedraw();
        w.form.FullRedraw();
    }
}
BENCHMARK(BM_UndoFloor_FullRedraw)->Unit(benchmark::kMillisecond);

} // namespace
