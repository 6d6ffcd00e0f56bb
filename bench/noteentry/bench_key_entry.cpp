// A note key pressed and let go on the composer window's grid, delivered as key events: the
// note entered, the cursor moved on, what both repaint, and the undo step recorded; on a song
// of 100 steps and on the largest, 10015. Beside it the floor it cannot go below: the same
// entry as the piano's right-click makes it (the note display, the note, the cursor moved on),
// called directly on the window's handlers, without events.
#include "composer/composer_window.h"
#include "composer/model/song_commands.h"
#include "composer/model/song_model_file.h"
#include "editor/grid_commands.h"
#include "editor/picture_box.h"
#include "song/cell_codes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A window holding a song of `steps` steps, the view near its end and the cursor on track 3.
struct KeyWindow {
    QTemporaryDir data; // the settings and recovery copies go here, not to the user's
    std::unique_ptr<ComposerWindow> window;

    explicit KeyWindow(std::int32_t steps)
    {
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", data.path().toUtf8());
        window = std::make_unique<ComposerWindow>();
        window->show();
        SongDocument s;
        s.resize(steps);
        for (std::int32_t step = 0; step < steps; step += 3)
            s.cell(step % 6, step) = EncodeNote(step % 8, step % 7, 0);
        s.firstVisibleStep = steps - 40;
        window->run(SongRestoreCommand(window->model(), SongModelOf(s).model));
        backToTheCell();
        window->Tracker->setFocus();
        QCoreApplication::processEvents();
    }
    // The cursor back onto the cell, as a user entering over one cell would.
    void backToTheCell() { window->run(SongCellPressCommand(window->model(), kButtonLeft, 7, 2)); }
};

void sendKey(QWidget* target, QEvent::Type type, int key, quint32 place, quint64 time)
{
    QKeyEvent event(type, key, Qt::NoModifier, place, 0, 0, QString());
    event.setTimestamp(time);
    QApplication::sendEvent(target, &event);
}

void KeyPressEntersANote(benchmark::State& state)
{
    KeyWindow w(static_cast<std::int32_t>(state.range(0)));
    const std::size_t before = w.window->undoHistory().size();
    quint64 time = 1;
    bool flip = false;
    for (auto _ : state) {
        // Z and X by their X11 key codes, in turn, so every press changes the cell.
        const int key = flip ? Qt::Key_X : Qt::Key_Z;
        const quint32 place = flip ? 53 : 52;
        sendKey(w.window->Tracker, QEvent::KeyPress, key, place, time += 10);
        sendKey(w.window->Tracker, QEvent::KeyRelease, key, place, time += 10);
        QCoreApplication::processEvents();
        flip = !flip;
        w.backToTheCell();
    }
    if (w.window->undoHistory().size() - before != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("not one undo step a key");
}
BENCHMARK(KeyPressEntersANote)->Arg(100)->Arg(10015)->Unit(benchmark::kMicrosecond);

void FloorEntryAndCursorMove(benchmark::State& state)
{
    KeyWindow w(static_cast<std::int32_t>(state.range(0)));
    bool flip = false;
    for (auto _ : state) {
        // C and D of the piano's lowest octave shown, in turn.
        w.window->Piano_MouseMove(kButtonRight, flip ? 36.0F : 12.0F, 60.0F);
        w.window->Piano_MouseUp(kButtonRight);
        QCoreApplication::processEvents();
        flip = !flip;
        w.backToTheCell();
    }
}
BENCHMARK(FloorEntryAndCursorMove)->Arg(100)->Arg(10015)->Unit(benchmark::kMicrosecond);

} // namespace
