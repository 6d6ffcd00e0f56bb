// The composer window (offscreen) holding the largest song: an input that changes nothing,
// one cell written and recorded, and one undo and redo with what they repaint; the full redraw
// of the default view and of a 64-step view beside their floor, clearing the grid's image.
#include "composer/composer_window.h"
#include "composer/model/song_commands.h"
#include "composer/model/song_model_file.h"
#include "editor/grid_commands.h"
#include "editor/picture_box.h"
#include "song/cell_codes.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

constexpr std::int32_t kLargestSong = 10015;

// The window holding the largest song, every cell a note, the view at step 5000; `width` wide.
struct LargestSongWindow {
    QTemporaryDir data; // the settings and recovery copies go here, not to the user's
    std::unique_ptr<ComposerWindow> window;

    explicit LargestSongWindow(int width = 576)
    {
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", data.path().toUtf8());
        window = std::make_unique<ComposerWindow>();
        window->resize(width, window->height());
        window->show();
        SongDocument s;
        s.resize(kLargestSong);
        for (std::int32_t step = 0; step < s.length; ++step)
            for (std::int32_t t = 0; t < Module1::kTracks; ++t)
                s.cell(t, step) = EncodeNote(step % 8, (step + t) % 7, 0);
        s.firstVisibleStep = 5000;
        window->run(SongRestoreCommand(window->model(), SongModelOf(s).model));
    }
};

void BM_InputEventWithoutChange(benchmark::State& state)
{
    LargestSongWindow w;
    w.window->run(SongCellPressCommand(w.window->model(), kButtonLeft, 0, 0)); // on track 1
    for (auto _ : state)
        w.window->Tracker_KeyDown(kKeyUp, 0); // the top row already: nothing happens
}
BENCHMARK(BM_InputEventWithoutChange)->Unit(benchmark::kMicrosecond);

void BM_OneCellWrittenAndRecorded(benchmark::State& state)
{
    LargestSongWindow w;
    std::int32_t i = 0;
    for (auto _ : state) {
        w.window->run(SongCellPressCommand(
            w.window->model(), i % 2 == 0 ? kButtonRight : kButtonMiddle, i / 2 % 16, i / 32 % 6));
        ++i;
    }
}
BENCHMARK(BM_OneCellWrittenAndRecorded)->Unit(benchmark::kMicrosecond);

void BM_UndoAndRedoOneEditInTheWindow(benchmark::State& state)
{
    LargestSongWindow w;
    w.window->run(SongCellPressCommand(w.window->model(), kButtonRight, 3, 2));
    for (auto _ : state) {
        w.window->mnuUndo_Click();
        w.window->mnuRedo_Click();
    }
}
BENCHMARK(BM_UndoAndRedoOneEditInTheWindow)->Unit(benchmark::kMillisecond);

// The floor of an undo in the window: two full redraws, more than any undo of a cell repaints.
void BM_UndoFloor_FullRedraw(benchmark::State& state)
{
    LargestSongWindow w;
    for (auto _ : state) {
        w.window->FullRedraw();
        w.window->FullRedraw();
    }
}
BENCHMARK(BM_UndoFloor_FullRedraw)->Unit(benchmark::kMillisecond);

// The full redraw of a view `range(0)` pixels wide (576: the default, 16 steps; 1920: 64).
void BM_FullRedraw(benchmark::State& state)
{
    LargestSongWindow w(static_cast<int>(state.range(0)));
    state.counters["steps"] = w.window->columns();
    for (auto _ : state)
        w.window->FullRedraw();
}
BENCHMARK(BM_FullRedraw)->Arg(576)->Arg(1920)->Unit(benchmark::kMicrosecond);

// Its floor: clearing the same grid image.
void BM_FullRedrawFloor_ClearImage(benchmark::State& state)
{
    LargestSongWindow w(static_cast<int>(state.range(0)));
    state.counters["steps"] = w.window->columns();
    for (auto _ : state) {
        w.window->Tracker->image.fill(Qt::cyan);
        benchmark::DoNotOptimize(w.window->Tracker->image.constBits());
    }
}
BENCHMARK(BM_FullRedrawFloor_ClearImage)->Arg(576)->Arg(1920)->Unit(benchmark::kMicrosecond);

} // namespace
