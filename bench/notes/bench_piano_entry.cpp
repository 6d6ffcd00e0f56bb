// Pointer moves over the keyboard with a button held, delivered as real mouse events to the
// piano: one that repaints the cursor cell only, and one that grows the song and so runs the
// full redraw. Each is timed alone and with the shown window's repaint that it asks for.
#include "editor/form1.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

// A held-left-button move to a point of the keyboard picture; with `repaint`, the window's
// repaint that the move asked for runs too.
void SendHeldMove(Form1& form, QPointF at, bool repaint)
{
    QMouseEvent move(QEvent::MouseMove, at, form.Piano->mapToGlobal(at), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.Piano, &move);
    if (repaint)
        QCoreApplication::processEvents();
}

// Two keys to alternate between, so every move changes the cell's note.
const QPointF kKeyA(180.0, 60.0);
const QPointF kKeyB(264.0, 20.0);

void HeldMoveInsideTheSong(benchmark::State& state)
{
    Form1 form;
    form.show();
    form.m.CursorCol = 15;
    form.m.ExtendSongToCursor(0);
    form.m.CursorCol = 7;
    form.m.CursorRow = 2;
    form.FullRedraw();
    const std::int64_t grids = form.drawGridCount();
    bool flip = false;
    for (auto _ : state) {
        SendHeldMove(form, flip ? kKeyA : kKeyB, state.range(0) != 0);
        flip = !flip;
    }
    if (form.drawGridCount() != grids)
        state.SkipWithError("a move inside the song ran a full redraw");
}
BENCHMARK(HeldMoveInsideTheSong)->ArgName("repaint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void HeldMoveGrowingTheSong(benchmark::State& state)
{
    Form1 form;
    form.show();
    form.m.CursorCol = 15;
    form.m.CursorRow = 2;
    form.m.ExtendSongToCursor(0);
    form.FullRedraw();
    const std::int64_t grids = form.drawGridCount();
    bool flip = false;
    for (auto _ : state) {
        // Dropping the last step (a vector shrink) puts the cursor past the song's end again.
        form.m.DropLastStep();
        SendHeldMove(form, flip ? kKeyA : kKeyB, state.range(0) != 0);
        flip = !flip;
    }
    if (form.drawGridCount() - grids != static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("a move past the song's end did not run exactly one full redraw");
}
BENCHMARK(HeldMoveGrowingTheSong)
    ->ArgName("repaint")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace
