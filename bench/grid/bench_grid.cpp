// Holding the Right arrow (plain) on the largest song, every cell filled: each key event
// reaches the grid as a real QKeyEvent, scrolls the view one step, and the scroll bar's
// nested Change event rebuilds the ruler and runs the full redraw.
#include "editor/form1.h"
#include "song/cell_codes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The views that show the song's last steps; from 9999 on Right has nothing left to do.
constexpr int kFirstNearTheEnd = 9984;
constexpr int kLastFirstStep = Module1::kMaxFirstVisibleStep;

// The largest song there can be (the last first visible step plus 16 columns), all filled.
std::unique_ptr<Form1> MakeLargestSong()
{
    auto form = std::make_unique<Form1>();
    form->m.CursorCol = Module1::kColumns - 1;
    form->m.ExtendSongToCursor(kLastFirstStep);
    form->m.CursorCol = 0;
    form->m.CursorRow = 2;
    for (std::int32_t s = 0; s < form->m.SongLength; ++s)
        for (std::int32_t t = 0; t < Module1::kTracks; ++t)
            form->m.cell(t, s) = (s + t) % 5 == 0 ? kCellKeyOff : EncodeNote(t, s % 7, s % 2);
    form->show();
    QApplication::processEvents();
    return form;
}

void SendRight(Form1& form)
{
    // Held down: the window system repeats the press.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(form.Tracker, &press);
}

// One key event that scrolls, in the last stretch before the end of the range.
void HoldRightNearTheSongsEnd(benchmark::State& state, bool paint)
{
    const auto form = MakeLargestSong();
    form->TrackPos->setValue(kFirstNearTheEnd);
    std::int64_t draws = 0;
    for (auto _ : state) {
        if (form->TrackPos->value() == kLastFirstStep) {
            state.PauseTiming();
            form->TrackPos->setValue(kFirstNearTheEnd);
            QApplication::processEvents();
            state.ResumeTiming();
        }
        const std::int64_t before = form->drawGridCount();
        SendRight(*form);
        if (paint)
            QApplication::processEvents(); // the repaint of the grid and the ruler
        draws += form->drawGridCount() - before;
    }
    // Full redraws per key event: one, from the nested Change event.
    state.counters["redraws"]
        = benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
}

void HoldRightNearTheSongsEnd_Image(benchmark::State& state)
{
    HoldRightNearTheSongsEnd(state, false);
}
BENCHMARK(HoldRightNearTheSongsEnd_Image)->Unit(benchmark::kMicrosecond);

void HoldRightNearTheSongsEnd_Painted(benchmark::State& state)
{
    HoldRightNearTheSongsEnd(state, true);
}
BENCHMARK(HoldRightNearTheSongsEnd_Painted)->Unit(benchmark::kMicrosecond);

// At the end of the range Right does nothing: no scroll and no redraw.
void HoldRightAtTheLastStep(benchmark::State& state)
{
    const auto form = MakeLargestSong();
    form->TrackPos->setValue(kLastFirstStep);
    for (auto _ : state)
        SendRight(*form);
}
BENCHMARK(HoldRightAtTheLastStep)->Unit(benchmark::kMicrosecond);

} // namespace
