// Key and piano events on the largest song all the way to the screen, each beside its floor
// in the same run. Offscreen the screen is the window's backing store and the floor is a key
// event that changes nothing (its delivery and the event loop's pass). On X (run with
// QT_QPA_PLATFORM=xcb, e.g. under xvfb-run) every iteration ends with a one-pixel GetImage of
// the window, which the server answers only after it has taken the paint's pixels, and the
// floor is that round trip alone.
#include "editor/form1.h"
#include "editor/grid_geometry.h"
#include "song/cell_codes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kFirstNearTheEnd = 9984;
constexpr int kLastFirstStep = Module1::kMaxFirstVisibleStep;

bool OnX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A round trip to the X server that returns only once it has handled every request sent
// before, the backing store's image of the last paint included: one pixel of the grid read back.
void ConfirmOnServer(const Form1& form)
{
    if (!OnX())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    const QPoint at = form.Tracker->mapTo(&form, form.Tracker->contentsRect().topLeft());
    const xcb_get_image_cookie_t cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP,
        static_cast<xcb_drawable_t>(form.winId()), static_cast<std::int16_t>(at.x()),
        static_cast<std::int16_t>(at.y()), 1, 1, ~0U);
    std::free(xcb_get_image_reply(connection, cookie, nullptr));
}

// The largest song there can be, every cell filled, the window shown and painted once.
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
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    form->activateWindow();
    QTest::qWait(50);
    QApplication::processEvents();
    form->Tracker->setFocus();
    return form;
}

// Counts the paint events a control receives, to show what each event repaints.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintCounter() override { m_widget->removeEventFilter(this); }
    std::int64_t paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }

private:
    QWidget* m_widget;
};

// Paints per iteration of the scroll bar, the ruler and the grid, as counters.
struct PaintCounters {
    PaintCounter scrollBar;
    PaintCounter ruler;
    PaintCounter grid;

    explicit PaintCounters(Form1& form)
        : scrollBar(form.TrackPos)
        , ruler(form.Label3[0])
        , grid(form.Tracker)
    {
    }
    void report(benchmark::State& state) const
    {
        const auto average = [](std::int64_t n) {
            return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
        };
        state.counters["bar"] = average(scrollBar.paints);
        state.counters["ruler"] = average(ruler.paints);
        state.counters["grid"] = average(grid.paints);
    }
};

// The shown window with the largest song, or none when it cannot be shown (the run says why).
std::unique_ptr<Form1> WindowOrSkip(benchmark::State& state)
{
    auto form = MakeLargestSong();
    if (!form)
        state.SkipWithError("no window");
    return form;
}

void SendKey(Form1& form, Qt::Key key)
{
    // Held down: the window system repeats the press.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(form.Tracker, &press);
}

// The event, then the event loop's pass that paints and flushes, then (on X) the round trip.
void ToTheScreen(Form1& form)
{
    QApplication::processEvents();
    ConfirmOnServer(form);
}

void Floor_RoundTrip(benchmark::State& state)
{
    const auto form = MakeLargestSong();
    if (!form || !OnX()) {
        state.SkipWithError(form ? "not on X" : "no window");
        return;
    }
    for (auto _ : state)
        ConfirmOnServer(*form);
}
BENCHMARK(Floor_RoundTrip)->Unit(benchmark::kMicrosecond);

// A key the grid does nothing with (Right with the view at its last step).
void Floor_KeyThatChangesNothing(benchmark::State& state)
{
    const auto form = WindowOrSkip(state);
    if (!form)
        return;
    form->TrackPos->setValue(kLastFirstStep);
    ToTheScreen(*form);
    const std::int64_t draws = form->drawGridCount();
    for (auto _ : state) {
        SendKey(*form, Qt::Key_Right);
        ToTheScreen(*form);
    }
    if (form->drawGridCount() != draws)
        state.SkipWithError("the key redrew");
}
BENCHMARK(Floor_KeyThatChangesNothing)->Unit(benchmark::kMicrosecond);

// Plain Right: the view scrolls one step, the ruler and the scroll bar follow.
void Right_ToTheScreen(benchmark::State& state)
{
    const auto form = WindowOrSkip(state);
    if (!form)
        return;
    form->TrackPos->setValue(kFirstNearTheEnd);
    ToTheScreen(*form);
    const PaintCounters counters(*form);
    for (auto _ : state) {
        if (form->TrackPos->value() == kLastFirstStep) {
            state.PauseTiming();
            form->TrackPos->setValue(kFirstNearTheEnd);
            ToTheScreen(*form);
            state.ResumeTiming();
        }
        SendKey(*form, Qt::Key_Right);
        ToTheScreen(*form);
    }
    counters.report(state);
}
BENCHMARK(Right_ToTheScreen)->Unit(benchmark::kMicrosecond);

// Up and Down by turns: the cursor row moves, the view stays.
void UpDown_ToTheScreen(benchmark::State& state)
{
    const auto form = WindowOrSkip(state);
    if (!form)
        return;
    form->TrackPos->setValue(kFirstNearTheEnd);
    ToTheScreen(*form);
    bool up = false;
    for (auto _ : state) {
        SendKey(*form, up ? Qt::Key_Up : Qt::Key_Down);
        ToTheScreen(*form);
        up = !up;
    }
}
BENCHMARK(UpDown_ToTheScreen)->Unit(benchmark::kMicrosecond);

// A held-button move over the piano with the cursor past the song's end: the song grows by a
// step, the full redraw runs and the note goes into the cell. Dropping the last step again (a
// vector shrink) puts the cursor past the end for the next move.
void PianoGrowingMove_ToTheScreen(benchmark::State& state)
{
    const auto form = WindowOrSkip(state);
    if (!form)
        return;
    form->TrackPos->setValue(kLastFirstStep);
    form->m.CursorCol = Module1::kColumns - 1;
    form->FullRedraw();
    ToTheScreen(*form);
    const QPointF keys[] = { { 180.0, 60.0 }, { 264.0, 20.0 } };
    const std::int64_t draws = form->drawGridCount();
    bool flip = false;
    for (auto _ : state) {
        form->m.DropLastStep();
        const QPointF at = keys[flip ? 1 : 0];
        QMouseEvent move(QEvent::MouseMove, at, form->Piano->mapToGlobal(at), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->Piano, &move);
        ToTheScreen(*form);
        flip = !flip;
    }
    if (form->drawGridCount() - draws != static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("a move past the song's end did not run exactly one full redraw");
}
BENCHMARK(PianoGrowingMove_ToTheScreen)->Unit(benchmark::kMicrosecond);

} // namespace
