// The grid view's full redraw with every visible cell filled, beside its floor, clearing the
// grid's image; and growing the song to its limit.
#include "editor/form1.h"
#include "song/cell_codes.h"

#include <benchmark/benchmark.h>

namespace {

void FullRedrawAllCellsFilled(benchmark::State& state)
{
    Form1 form;
    form.m.CursorCol = 15;
    form.m.ExtendSongToCursor(0);
    for (int step = 0; step < 16; ++step)
        for (int track = 0; track < 6; ++track)
            form.m.cell(track, step)
                = (step + track) % 5 == 0 ? kCellKeyOff : EncodeNote(track % 8, step % 7, step % 2);
    for (auto _ : state)
        form.FullRedraw();
}
BENCHMARK(FullRedrawAllCellsFilled)->Unit(benchmark::kMicrosecond);

// The floor of the full redraw: the grid's image cleared to the background, nothing drawn.
void Floor_ClearTheImage(benchmark::State& state)
{
    Form1 form;
    QImage& image = form.Tracker->image;
    const QColor background(0, 255, 255);
    for (auto _ : state) {
        image.fill(background);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(Floor_ClearTheImage)->Unit(benchmark::kMicrosecond);

void GridAndCursorOnly(benchmark::State& state)
{
    Form1 form;
    form.m.CursorCol = 15;
    form.m.ExtendSongToCursor(0);
    for (auto _ : state) {
        form.DrawGrid();
        form.DrawCursor();
    }
}
BENCHMARK(GridAndCursorOnly)->Unit(benchmark::kMicrosecond);

void ExtendSongToTheLimit(benchmark::State& state)
{
    for (auto _ : state) {
        Module1 m;
        m.CursorCol = 15;
        m.ExtendSongToCursor(Module1::kMaxFirstVisibleStep);
        benchmark::DoNotOptimize(m.Song.data());
    }
}
BENCHMARK(ExtendSongToTheLimit)->Unit(benchmark::kMicrosecond);

} // namespace
