// Note entry from the computer keyboard and from MIDI in composer mode, on real windows: key
// events as the X11 window system delivers them (Qt's key, the X11 key code of the key's
// place, the text), sent to the widget with the keyboard focus.
#include "../composer/composer_fixture.h"
#include "composer/note_entry.h"
#include "editor/grid_commands.h"
#include "key_events.h"
#include "noteentry/midi_notes.h"

#include <QKeyEvent>
#include <QSignalSpy>

#include <vector>

namespace {

void Undo(ComposerWindow& form) { QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier); }

// The song's cells, step-major as the song file lists them.
std::vector<std::int32_t> CellsOf(const SongModel& model)
{
    std::vector<std::int32_t> cells;
    for (std::int32_t step = 0; step < model.length(); ++step)
        for (std::int32_t track = 0; track < model.trackCount(); ++track)
            cells.push_back(model.cell(track, step));
    return cells;
}

// What the user sees of a window and what the song holds.
struct Seen {
    std::vector<std::int32_t> cells;
    std::int32_t length = 0;
    std::int32_t col = 0;
    std::int32_t row = 0;
    std::int32_t first = 0;
    std::int32_t octave = 0;
    QString label4;
    QString octaveCaption;
    QImage grid;
    std::int64_t fullRedraws = 0;

    explicit Seen(const ComposerWindow& f)
        : cells(CellsOf(f.model()))
        , length(f.model().length())
        , col(f.model().cursorColumn())
        , row(f.model().view().cursorRow)
        , first(f.firstVisibleStep())
        , octave(f.OctaveSel->value())
        , label4(f.Label4->text())
        , octaveCaption(f.octaveCaption->text())
        , grid(f.Tracker->image)
        , fullRedraws(f.fullRedrawCount())
    {
    }
};

// Compares all but the count of full redraws, which the caller compares as a difference.
void CompareSeen(const Seen& got, const Seen& want)
{
    QCOMPARE(got.cells, want.cells);
    QCOMPARE(got.length, want.length);
    QCOMPARE(got.col, want.col);
    QCOMPARE(got.row, want.row);
    QCOMPARE(got.first, want.first);
    QCOMPARE(got.octave, want.octave);
    QCOMPARE(got.label4, want.label4);
    QCOMPARE(got.octaveCaption, want.octaveCaption);
    QVERIFY(got.grid == want.grid);
}

// A song of `length` steps with a few cells filled, the cursor and the view placed.
void Prepare(ComposerWindow& f, std::int32_t length, std::int32_t row, std::int32_t col,
    std::int32_t first, std::int32_t octave)
{
    ChangeSong(f, [&](SongDocument& s) {
        s.resize(length);
        s.cell(0, 0) = EncodeNote(2, 1, 0);
        if (length > 9)
            s.cell(row > 5 ? 0 : row, 9) = kCellKeyOff;
    });
    f.OctaveSel->setValue(octave);
    PlaceCursor(f, row, col, first);
}

} // namespace

class TestKeyEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keyEntersAsThePianosRightClick_data();
    void keyEntersAsThePianosRightClick();
    void keyOffKeysEnterTheKeyOffMark_data();
    void keyOffKeysEnterTheKeyOffMark();
    void eachPressIsOneUndoStepAndRepeatAddsNothing();
    void pageUpAndDownMoveTheOctaves();
    void documentedKeysKeepTheirBehaviour_data();
    void documentedKeysKeepTheirBehaviour();
    void keysWithCommandModifiersEnterNothing();
    void onlyTheGridTakesNotes_data();
    void onlyTheGridTakesNotes();
    void theHeldKeySoundsUntilItsRelease();
    void midiNotesEnterAndEndTheirSound();
    void midiWaitsWhileTheWindowCannotTakeInput();
    void withoutMidiSystemComposerModeWorksOn();
};

void TestKeyEntry::initTestCase()
{
    // No JACK server answers to this name: the port stays closed whatever runs on the machine.
    qputenv("JACK_DEFAULT_SERVER",
        "tarnvel-ombrix-no-server-" + QByteArray::number(qApp->applicationPid()));
}

void TestKeyEntry::keyEntersAsThePianosRightClick_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("octave");
    QTest::addColumn<int>("keyIndex");
    QTest::addColumn<QPoint>("pianoKey");
    // keyIndex: 0 Z, 1 S, 2 M, 3 Q, 4 2, 5 P.
    QTest::newRow("Z C0 over a note at the start") << 1 << 0 << 0 << 0 << 0 << 0 << WhiteKey(0, 0);
    QTest::newRow("S C#2 in an empty cell") << 12 << 3 << 4 << 0 << 2 << 1 << BlackKey(0, 0);
    QTest::newRow("M B0 past the end: the song grows")
        << 1 << 1 << 5 << 0 << 0 << 2 << WhiteKey(0, 6);
    QTest::newRow("Q C4 over a key-off") << 12 << 2 << 9 << 0 << 3 << 3 << WhiteKey(1, 0);
    QTest::newRow("2 C#3 in column 15: the view scrolls")
        << 1 << 5 << 15 << 20 << 2 << 4 << BlackKey(1, 0);
    QTest::newRow("P E7 at the scroll stop")
        << 1 << 4 << 15 << kKeyboardScrollStop << 5 << 5 << WhiteKey(2, 2);
    QTest::newRow("Z on the effects row: the cursor moves only")
        << 12 << 6 << 3 << 0 << 1 << 0 << WhiteKey(0, 0);
}

void TestKeyEntry::keyEntersAsThePianosRightClick()
{
    QFETCH(int, length);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, first);
    QFETCH(int, octave);
    QFETCH(int, keyIndex);
    QFETCH(QPoint, pianoKey);
    const Key keys[] = { kZ, kS, kM, kQ, k2, kP };

    ComposerShown byPiano;
    Prepare(*byPiano.form, length, row, col, first, octave);
    const std::int64_t pianoRedrawsBefore = byPiano.form->fullRedrawCount();
    PianoPointer(*byPiano.form).click(Qt::RightButton, pianoKey);
    const Seen want(*byPiano.form);

    ComposerShown byKey;
    Prepare(*byKey.form, length, row, col, first, octave);
    byKey.form->Tracker->setFocus();
    const std::int64_t keyRedrawsBefore = byKey.form->fullRedrawCount();
    Tap(keys[keyIndex]);
    const Seen got(*byKey.form);

    CompareSeen(got, want);
    QCOMPARE(got.fullRedraws - keyRedrawsBefore, want.fullRedraws - pianoRedrawsBefore);
    QCOMPARE(byKey.composer->undoHistory().size(), byPiano.composer->undoHistory().size());

    // Undone, both show the same again: the song as it was, the cursor on the entered cell.
    byPiano.composer->mnuUndo_Click();
    byKey.composer->mnuUndo_Click();
    CompareSeen(Seen(*byKey.form), Seen(*byPiano.form));
}

void TestKeyEntry::keyOffKeysEnterTheKeyOffMark_data()
{
    QTest::addColumn<bool>("grave");
    QTest::newRow("1") << false;
    QTest::newRow("the key left of 1") << true;
}

void TestKeyEntry::keyOffKeysEnterTheKeyOffMark()
{
    QFETCH(bool, grave);
    // The mark as the grid shows one placed with the right button, the cursor moved on after.
    ComposerShown byMouse;
    Prepare(*byMouse.form, 1, 2, 6, 0, 0);
    RightClickCell(*byMouse.form, 6, 2);
    byMouse.form->Tracker_KeyDown(kKeyRight, kModifierHeld);
    const Seen want(*byMouse.form);

    ComposerShown byKey;
    Prepare(*byKey.form, 1, 2, 6, 0, 0);
    Tap(grave ? kGrave : k1);
    CompareSeen(Seen(*byKey.form), want);
    QCOMPARE(byKey.form->model().cell(2, 6), kCellKeyOff);
    QCOMPARE(byKey.form->Label4->text(), QString("6G#")); // a key-off has no note name
}

void TestKeyEntry::eachPressIsOneUndoStepAndRepeatAddsNothing()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    PlaceCursor(f, 1, 2, 0);
    Press(kZ);
    for (int i = 0; i < 5; ++i)
        Repeat(kZ, i % 2 == 0); // some seen as repeats only by their time
    Release(kZ);
    Tap(kX);
    QCOMPARE(f.model().cell(1, 2), EncodeNote(0, 0, 0));
    QCOMPARE(f.model().cell(1, 3), EncodeNote(0, 1, 0));
    QCOMPARE(f.model().length(), 4);
    QCOMPARE(f.model().cursorColumn(), 4);
    QCOMPARE(w.composer->undoHistory().size(), std::size_t(2));

    Undo(f);
    QCOMPARE(f.model().length(), 3); // the second note's step goes with it
    QCOMPARE(f.model().cursorColumn(), 3); // on the cell of the note undone, as after a piano entry
    Undo(f);
    QCOMPARE(f.model().length(), 1);
    QCOMPARE(f.model().cursorColumn(), 2);
    QVERIFY(!w.composer->undoHistory().canUndo());
}

void TestKeyEntry::pageUpAndDownMoveTheOctaves()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    Tap(kPageDown); // already at the lowest
    QCOMPARE(f.OctaveSel->value(), 0);
    QCOMPARE(f.octaveCaption->text(), QString("Octave 0-2"));
    Tap(kPageUp);
    QCOMPARE(f.OctaveSel->value(), 1);
    QCOMPARE(f.octaveCaption->text(), QString("Octave 1-3"));
    // Held, it goes on like the scroll bar's own arrow, up to the highest.
    Press(kPageUp);
    for (int i = 0; i < 6; ++i)
        Repeat(kPageUp);
    Release(kPageUp);
    QCOMPARE(f.OctaveSel->value(), 5);
    QCOMPARE(f.octaveCaption->text(), QString("Octave 5-7"));
    Tap(kPageDown);
    QCOMPARE(f.octaveCaption->text(), QString("Octave 4-6"));
    QVERIFY(f.Tracker->hasFocus());
    Tap(kZ); // the next note in the octave shown
    QCOMPARE(f.model().cell(0, 0), EncodeNote(4, 0, 0));
    QCOMPARE(f.Label4->text(), QString("C 4"));
    QCOMPARE(w.composer->undoHistory().size(), std::size_t(1)); // the octave is no song change
}

void TestKeyEntry::documentedKeysKeepTheirBehaviour_data()
{
    QTest::addColumn<int>("keyIndex");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("first");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const int alt = Qt::AltModifier;
    // keyIndex: 0 Left, 1 Right, 2 Up, 3 Down, 4 Delete.
    QTest::newRow("Left scrolls") << 0 << none << 4 << 3;
    QTest::newRow("Ctrl+Left moves the cursor") << 0 << ctrl << 4 << 3;
    QTest::newRow("Shift+Right moves the cursor") << 1 << shift << 4 << 3;
    QTest::newRow("Alt+Right in column 15 scrolls") << 1 << alt << 15 << 0;
    QTest::newRow("Right scrolls") << 1 << none << 4 << 3;
    QTest::newRow("Up") << 2 << none << 4 << 3;
    QTest::newRow("Ctrl+Down") << 3 << ctrl << 4 << 3;
    QTest::newRow("Delete clears the key-off") << 4 << none << 9 << 0;
    QTest::newRow("Shift+Delete on the last step drops it") << 4 << shift << 11 << 0;
}

void TestKeyEntry::documentedKeysKeepTheirBehaviour()
{
    QFETCH(int, keyIndex);
    QFETCH(int, modifiers);
    QFETCH(int, col);
    QFETCH(int, first);
    const Key keys[] = { kLeft, kRight, kUp, kDown, kDelete };
    const auto mods = Qt::KeyboardModifiers::fromInt(modifiers);

    // The main window's grid runs the same key rules (editor/grid_commands.h).
    Module1 classic;
    classic.Song.assign(12 * Module1::kTracks, 0);
    classic.SongLength = 12;
    classic.cell(0, 0) = EncodeNote(2, 1, 0);
    classic.cell(2, 9) = kCellKeyOff;
    classic.CursorRow = 2;
    classic.CursorCol = col;
    const std::int16_t codes[] = { kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyDelete };
    const GridChange want
        = GridKeyCommand(classic, first, codes[keyIndex], ShiftMask(mods) != 0 ? 2 : 0);
    ApplyGridChange(classic, want);

    ComposerShown w;
    Prepare(*w.form, 12, 2, col, first, 0);
    w.form->Tracker->setFocus();
    Tap(keys[keyIndex], mods);
    const Seen got(*w.form);
    QCOMPARE(got.cells, classic.Song);
    QCOMPARE(got.length, classic.SongLength);
    QCOMPARE(got.col, classic.CursorCol);
    QCOMPARE(got.row, classic.CursorRow);
    QCOMPARE(got.first, want.firstAfter);
}

void TestKeyEntry::keysWithCommandModifiersEnterNothing()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    Tap(kM, Qt::AltModifier);
    Tap(kQ, Qt::ControlModifier);
    Tap(kX, Qt::MetaModifier);
    QCOMPARE(f.model().length(), 1);
    QCOMPARE(f.model().cell(0, 0), kCellEmpty);
    QCOMPARE(f.model().cursorColumn(), 0);
    Tap(kS, Qt::ShiftModifier); // Shift names no command: the note goes in
    QCOMPARE(f.model().cell(0, 0), EncodeNote(0, 0, 1));
}

void TestKeyEntry::onlyTheGridTakesNotes_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("octave selector") << "OctaveSel";
    QTest::newRow("grid scroll bar") << "TrackPos";
    QTest::newRow("Intro field") << "Text1";
    QTest::newRow("Tempo field") << "Text3";
}

void TestKeyEntry::onlyTheGridTakesNotes()
{
    QFETCH(QString, focused);
    ComposerShown w;
    ComposerWindow& f = *w.form;
    auto* control = f.findChild<QWidget*>(focused);
    QVERIFY(control);
    control->setFocus();
    QVERIFY(control->hasFocus());
    for (const Key& key : { kZ, kQ, k2, k1, kGrave })
        Tap(key);
    QCOMPARE(f.model().length(), 1);
    QCOMPARE(f.model().cell(0, 0), kCellEmpty);
    QCOMPARE(f.model().cursorColumn(), 0);
    QCOMPARE(f.Label4->text(), QString("6G#"));
    QSignalSpy sounds(f.findChild<NoteEntry*>(), &NoteEntry::previewNote);
    Tap(kZ);
    QCOMPARE(sounds.count(), 0);
}

void TestKeyEntry::theHeldKeySoundsUntilItsRelease()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    auto* entry = w.composer->noteEntry();
    QVERIFY(entry);
    QSignalSpy sounds(entry, &NoteEntry::previewNote);
    QSignalSpy ends(entry, &NoteEntry::previewEnded);
    f.OctaveSel->setValue(3);
    PlaceCursor(f, 4, 0, 0);

    Press(kZ);
    QCOMPARE(sounds.count(), 1);
    QCOMPARE(sounds.at(0).at(0).toInt(), 5); // track 5
    QCOMPARE(sounds.at(0).at(1).toInt(), EncodeNote(3, 0, 0));
    Repeat(kZ);
    Repeat(kZ, false);
    QTest::qWait(60);
    QCOMPARE(ends.count(), 0); // held on
    Press(kQ); // the next one down before the first is let go: it takes over
    QCOMPARE(sounds.count(), 2);
    QCOMPARE(sounds.at(1).at(1).toInt(), EncodeNote(4, 0, 0));
    Release(kZ);
    QTest::qWait(60);
    QCOMPARE(ends.count(), 0);
    Release(kQ);
    QTRY_COMPARE(ends.count(), 1);

    Press(kX);
    Tap(k1); // a key-off silences the note
    QCOMPARE(ends.count(), 2);
    Release(kX);
    QTest::qWait(60);
    QCOMPARE(ends.count(), 2);

    Press(kM);
    f.Text1->setFocus(); // the release will go to the field
    QCOMPARE(ends.count(), 3);
    QCOMPARE(sounds.count(), 4);

    f.Tracker->setFocus();
    PlaceCursor(f, 6, 0, 0); // the effects row: nothing to sound
    Tap(kZ);
    QCOMPARE(sounds.count(), 4);
}

void TestKeyEntry::midiNotesEnterAndEndTheirSound()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    NoteEntry* entry = w.composer->noteEntry();
    QSignalSpy sounds(entry, &NoteEntry::previewNote);
    QSignalSpy ends(entry, &NoteEntry::previewEnded);
    PlaceCursor(f, 2, 14, 0);
    f.Text1->setFocus(); // MIDI keyboards play wherever the focus is

    entry->midiNote(true, 60);
    QCOMPARE(f.model().cell(2, 14), EncodeNote(4, 0, 0));
    QCOMPARE(f.Label4->text(), QString("C 4"));
    QCOMPARE(f.model().cursorColumn(), 15);
    QCOMPARE(sounds.count(), 1);
    QCOMPARE(sounds.at(0).at(0).toInt(), 3);
    entry->midiNote(true, 127); // the top key: its G clamped into the highest octave
    QCOMPARE(f.model().cell(2, 15), EncodeNote(7, 4, 0));
    QCOMPARE(f.firstVisibleStep(), 1); // column 15: the view scrolled
    entry->midiNote(false, 60);
    QCOMPARE(ends.count(), 0);
    entry->midiNote(false, 127);
    QCOMPARE(ends.count(), 1);
    QCOMPARE(w.composer->undoHistory().size(), std::size_t(2));

    Undo(f);
    QCOMPARE(f.model().cell(2, 14), EncodeNote(4, 0, 0));
    QCOMPARE(f.model().length(), 15);
    QCOMPARE(f.firstVisibleStep(), 0); // back on the cell the note went into
    QCOMPARE(f.model().cursorColumn(), 15);
}

void TestKeyEntry::midiWaitsWhileTheWindowCannotTakeInput()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    NoteEntry* entry = w.composer->noteEntry();
    f.setEnabled(false); // as during a build
    entry->midiNote(true, 64);
    f.setEnabled(true);
    QCOMPARE(f.model().length(), 1);
    QCOMPARE(f.model().cell(0, 0), kCellEmpty);

    QMessageBox box(QMessageBox::Information, "box", "waiting", QMessageBox::Ok, &f);
    QVERIFY(WhileModal<QMessageBox>([&] { box.exec(); },
        [&](QMessageBox* shown) {
            entry->midiNote(true, 64);
            shown->accept();
        }));
    QCOMPARE(f.model().length(), 1);
    QCOMPARE(f.model().cell(0, 0), kCellEmpty);
    entry->midiNote(true, 64);
    QCOMPARE(f.model().cell(0, 0), EncodeNote(4, 2, 0));
}

void TestKeyEntry::withoutMidiSystemComposerModeWorksOn()
{
    ComposerShown w;
    NoteEntry* entry = w.composer->noteEntry();
    QVERIFY(!entry->midiOpen());
    QVERIFY2(entry->midiState().contains("JACK"), qPrintable(entry->midiState()));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY2(!top->isVisible() || top == w.window.get() || top->inherits("QMenu"),
            qPrintable(top->objectName()));
    Tap(kA); // not a note key
    Tap(kZ);
    QCOMPARE(w.form->model().cell(0, 0), EncodeNote(0, 0, 0));
}

QTEST_MAIN(TestKeyEntry)
#include "tst_key_entry.moc"
