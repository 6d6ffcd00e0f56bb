// A note key pressed and let go on the composer's grid, delivered as key events: the note
// entered, the cursor moved on with its full redraw, and the undo step recorded. Beside it the
// floor it cannot go below: the same entry and cursor move called directly on a window without
// composer mode, as the piano's right-click makes them.
#include "composer/composer_mode.h"
#include "editor/form1.h"
#include "editor/grid_commands.h"
#include "song/cell_codes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr std::int32_t kSteps = 256;

// A song of kSteps steps with the cursor on track 3, column 7.
void Prepare(Form1& form)
{
    form.show();
    form.m.CursorCol = 0;
    form.m.ExtendSongToCursor(kSteps - 1);
    form.m.CursorCol = 7;
    form.m.CursorRow = 2;
    form.FullRedraw();
}

void sendKey(QWidget* target, QEvent::Type type, int key, quint32 place, quint64 time)
{
    QKeyEvent event(type, key, Qt::NoModifier, place, 0, 0, QString());
    event.setTimestamp(time);
    QApplication::sendEvent(target, &event);
}

void KeyPressEntersANote(benchmark::State& state)
{
    // Composer mode's recovery copies go to a scratch folder, not the user's.
    const QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    Form1 form;
    Prepare(form);
    const auto composer = std::make_unique<ComposerMode>(form); // goes before the window
    form.Tracker->setFocus();
    QCoreApplication::processEvents();
    quint64 time = 1;
    bool flip = false;
    for (auto _ : state) {
        // Z and X by their X11 key codes, in turn, so every press changes the cell.
        const int key = flip ? Qt::Key_X : Qt::Key_Z;
        const quint32 place = flip ? 53 : 52;
        sendKey(form.Tracker, QEvent::KeyPress, key, place, time += 10);
        sendKey(form.Tracker, QEvent::KeyRelease, key, place, time += 10);
        QCoreApplication::processEvents(); // composer mode's look at the song after the event
        flip = !flip;
        form.m.CursorCol = 7; // back onto the cell, as a user entering over one cell would
    }
    if (composer->undoHistory().size() != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("not one undo step a key");
}
BENCHMARK(KeyPressEntersANote)->Unit(benchmark::kMicrosecond);

void FloorEntryAndCursorMove(benchmark::State& state)
{
    Form1 form;
    Prepare(form);
    bool flip = false;
    for (auto _ : state) {
        form.EnterCodeAtCursor(flip ? EncodeNote(0, 1, 0) : EncodeNote(0, 0, 0));
        form.Tracker_KeyDown(kKeyRight, kModifierHeld);
        QCoreApplication::processEvents();
        flip = !flip;
        form.m.CursorCol = 7;
    }
}
BENCHMARK(FloorEntryAndCursorMove)->Unit(benchmark::kMicrosecond);

} // namespace
