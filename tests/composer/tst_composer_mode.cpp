// Composer mode on the real main window: its menus and caption, and undo and redo of what the
// user does with the mouse, the keys and the settings fields.
#include "composer_fixture.h"

#include "song/cell_codes.h"
#include "songfile/song_patches.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Looks the action up by object name anywhere below the form; the result is null when there is
// none, so the caller checks it before use.
QAction* Item(ComposerWindow& form, const char* name) { return form.findChild<QAction*>(name); }

// Captions of the visible menus, in bar order. A hidden menu is skipped, so a comparison with this
// list checks both order and visibility.
QStringList BarEntries(ComposerWindow& form)
{
    QStringList entries;
    for (QAction* a : form.menuBar()->actions())
        if (a->isVisible())
            entries << a->text();
    return entries;
}

void Undo(ComposerWindow& form) { QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier); }
// Uses Ctrl+Y, the second of the two shortcuts the table below expects on mnuRedo.
void Redo(ComposerWindow& form) { QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier); }

} // namespace

// Each test makes its own ComposerShown, so it starts from an unmodified song one step long and
// nothing carries over between tests. Most of them act through Qt events and then read the model,
// the undo history and the widgets, which have to agree.
class TestComposerMode : public QObject {
    Q_OBJECT

private slots:
    void menusShowTheirHiddenItems_data();
    void menusShowTheirHiddenItems();
    void captionNamesTheSongAndItsChanges();
    void pianoEntryUndoesWithCursorAndView();
    void dragIsOneStepPerCell();
    void undoBringsBackTheDroppedStep();
    void typingIntoAFieldIsOneStep();
    void structuredViewListsTheWords();
    void laterSubsystemsAddMenusAndChangeTheSong();
};

// One row per menu item. The values must follow the order and the types of the columns, because
// QFETCH in the test reads them back by column name and type.
void TestComposerMode::menusShowTheirHiddenItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("shortcuts");
    QTest::newRow("Open") << "mnuOpen"
                          << "Open Music File" << true << "Ctrl+O";
    QTest::newRow("Save") << "mnuSave"
                          << "Save Music File" << true << "Ctrl+S";
    QTest::newRow("Save As") << "mnuSaveAs"
                             << "Save Music File As..." << true << "Ctrl+Shift+S";
    QTest::newRow("Exit") << "mnuExit"
                          << "Exit" << true << "";
    QTest::newRow("Instrument editor") << "mnuEditInstrument"
                                       << "Open Instrument Editting Tool" << true << "";
    // The one row expected to be invisible: the action must still exist under its name, but not
    // show in the menu.
    QTest::newRow("F-X") << "mnuEditFX"
                         << "Open F-X Editting Tool" << false << "";
    QTest::newRow("Structure") << "mnuStructure"
                               << "View Music in Structured Format" << true << "";
    QTest::newRow("Undo") << "mnuUndo"
                          << "Undo" << true << "Ctrl+Z";
    QTest::newRow("Redo") << "mnuRedo"
                          << "Redo" << true << "Ctrl+Shift+Z, Ctrl+Y";
    QTest::newRow("Build") << "mnuBuildMusic"
                           << "Build Music Data!" << true << "";
    QTest::newRow("Output file") << "mnuChangeBuildFile"
                                 << "Change Output Filename" << true << "";
}

void TestComposerMode::menusShowTheirHiddenItems()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, visible);
    QFETCH(QString, shortcuts);
    ComposerShown w;
    QAction* item = Item(*w.form, name.toUtf8().constData());
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->isVisible(), visible);
    // The shortcuts are joined in the action's own order, so the first one listed counts too. An
    // action without any gives an empty string, which is what the rows with "" expect.
    QStringList keys;
    for (const QKeySequence& k : item->shortcuts())
        keys << k.toString();
    QCOMPARE(keys.join(", "), shortcuts);
    QCOMPARE(
        BarEntries(*w.form), QStringList({ "File", "Action", "Edit", "Build", "Help", "About" }));
    // The last place is part of the check: an item added below Exit, or below the output file
    // item, fails here.
    QCOMPARE(w.form->mnuFile->actions().last(), w.form->mnuExit);
    QCOMPARE(w.form->mnuBuild->actions().last(), w.form->mnuChangeBuildFile);
}

void TestComposerMode::captionNamesTheSongAndItsChanges()
{
    ComposerShown w;
    QCOMPARE(w.form->windowTitle(), QString("Untitled - Tarnvel Ombrix Tracker v1.87"));
    RightClickCell(*w.form, 2, 1);
    QCOMPARE(w.form->windowTitle(), QString("Untitled* - Tarnvel Ombrix Tracker v1.87"));
    // Undoing the only change brings the song back to its unmodified state, so the asterisk must
    // go without a save.
    Undo(*w.form);
    QCOMPARE(w.form->windowTitle(), QString("Untitled - Tarnvel Ombrix Tracker v1.87"));
    // The change is put back first, so that the save has an asterisk to clear.
    Redo(*w.form);
    const QString path = w.data.filePath("my song.ombrix");
    QVERIFY(w.composer->saveTo(path));
    QCOMPARE(w.form->windowTitle(), QString("my song.ombrix - Tarnvel Ombrix Tracker v1.87"));
    RightClickCell(*w.form, 3, 1);
    QCOMPARE(w.form->windowTitle(), QString("my song.ombrix* - Tarnvel Ombrix Tracker v1.87"));
}

void TestComposerMode::pianoEntryUndoesWithCursorAndView()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    PlaceCursor(f, 2, 15, 20); // track 3, column 15 of the view from step 20
    PianoPointer piano(f);
    piano.click(Qt::RightButton, WhiteKey(1, 0)); // C1 at step 35; the release scrolls on
    // The view starts at step 20 and the cursor is in column 15, so the note lands on step 20 + 15
    // = 35. The song grows from 1 step to 36, as steps count from 0.
    QCOMPARE(f.model().cell(2, 35), EncodeNote(1, 0, 0));
    QCOMPARE(f.firstVisibleStep(), 21);
    QCOMPARE(f.model().length(), 36);
    // Moving the cursor and the view is no undo step of its own: the next Undo takes the note
    // away, and must bring back the place from its own record, not from here.
    PlaceCursor(f, 0, 0, 0); // the user looks elsewhere

    Undo(f);
    QCOMPARE(f.model().length(), 1);
    QCOMPARE(f.firstVisibleStep(), 20); // back where the note went in
    QCOMPARE(f.model().cursorColumn(), 15);
    QCOMPARE(f.model().view().cursorRow, 2);
    QCOMPARE(f.Ruler->text().left(4), QString(" 20 "));

    Redo(f);
    QCOMPARE(f.model().length(), 36);
    QCOMPARE(f.model().cell(2, 35), EncodeNote(1, 0, 0));
    QVERIFY(!w.composer->undoHistory().canRedo());
}

// Right-drags over steps 1 to 4 of track 1. The press and the three moves set one cell each,
// growing the song to 2, 3, 4 and then 5 steps, and make four undo steps.
void TestComposerMode::dragIsOneStepPerCell()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    QTest::mousePress(f.Tracker, Qt::RightButton, {}, CellPoint(1, 0));
    for (int column = 2; column <= 4; ++column) {
        // The move is built by hand because the held button has to be in the buttons argument,
        // while the button argument of a move stays NoButton. Sending it directly handles it
        // before the next one is made.
        QMouseEvent move(QEvent::MouseMove, CellPoint(column, 0),
            f.Tracker->mapToGlobal(CellPoint(column, 0)), Qt::NoButton, Qt::RightButton,
            Qt::NoModifier);
        QApplication::sendEvent(f.Tracker, &move);
    }
    QTest::mouseRelease(f.Tracker, Qt::RightButton, {}, CellPoint(4, 0));
    QCOMPARE(f.model().length(), 5);
    QCOMPARE(w.composer->undoHistory().size(), std::size_t(4));
    Undo(f);
    QCOMPARE(f.model().length(), 4); // the step the last cell grew the song by is gone again
    QCOMPARE(f.model().cell(0, 3), kCellKeyOff);
    QCOMPARE(f.model().cursorColumn(), 4);
    // With the Undo above this makes four, one per cell, so the song must be back at one step and
    // count as unmodified.
    for (int i = 0; i < 3; ++i)
        Undo(f);
    QCOMPARE(f.model().length(), 1);
    QVERIFY(!w.composer->isModified());
}

void TestComposerMode::undoBringsBackTheDroppedStep()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    RightClickCell(f, 3, 0); // key-off on track 1 at step 3: four steps
    // The cursor goes to another track than the key-off, so the test shows that dropping a step
    // takes the other tracks' cells along and that undo restores them.
    QTest::mouseClick(f.Tracker, Qt::LeftButton, {}, CellPoint(3, 1)); // track 2, step 3: empty
    QTest::keyClick(f.Tracker, Qt::Key_Delete); // drops step 3, key-off and all
    QCOMPARE(f.model().length(), 3);
    QCOMPARE(f.model().cursorColumn(), 2);
    Undo(f);
    QCOMPARE(f.model().length(), 4);
    QCOMPARE(f.model().cell(0, 3), kCellKeyOff);
    QCOMPARE(f.model().cursorColumn(), 3); // on the step that came back
    QCOMPARE(f.model().view().cursorRow, 1);
    Redo(f);
    QCOMPARE(f.model().length(), 3);
}

void TestComposerMode::typingIntoAFieldIsOneStep()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    f.Text1->setFocus();
    // Selecting all makes the typed digits replace the old value instead of joining it.
    f.Text1->selectAll();
    QTest::keyClicks(f.Text1, "300");
    QCOMPARE(f.Text1->text(), QString("300"));
    f.Text3->setFocus();
    f.Text3->selectAll();
    QTest::keyClicks(f.Text3, "12");
    // Ctrl+Z in a field undoes the song's last step, not the field's own typing.
    Undo(f);
    // One undo takes back both digits of "12", and leaves the other field's step alone.
    QCOMPARE(f.Text3->text(), QString("5"));
    QCOMPARE(f.Text1->text(), QString("300"));
    Undo(f);
    QCOMPARE(f.Text1->text(), QString("0"));
    // Nothing is left after two undos, so five keystrokes in two fields made exactly two steps.
    QVERIFY(!w.composer->undoHistory().canUndo());
    Redo(f);
    Redo(f);
    QCOMPARE(f.Text3->text(), QString("12"));
}

void TestComposerMode::structuredViewListsTheWords()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    // C3 on track 1 and F#2 on track 4 at step 0, a key-off
    // on track 1 at step 2.
    ChangeSong(w, [](SongDocument& s) {
        // The song starts with one step, so it must grow before a cell at step 2 can be set. Step
        // 3 stays empty and gets no line in the list.
        s.resize(4);
        s.cell(0, 0) = 49;
        s.cell(3, 0) = 40;
        s.cell(0, 2) = kCellKeyOff;
        s.intro = "300";
    });
    f.mnuStructure->trigger();
    QWidget* form3 = nullptr;
    // The search goes through all descendants, so isWindow() keeps out a child widget that merely
    // has the same title. If none matches, form3 stays null and the check below stops the test
    // before it is used.
    for (QWidget* child : f.findChildren<QWidget*>())
        if (child->windowTitle() == "Structured Format" && child->isWindow())
            form3 = child;
    QVERIFY(form3 && form3->isVisible());
    // What the build would write, to be read, not typed into, with each word's step.
    auto* text = form3->findChild<QPlainTextEdit*>("Text1");
    QVERIFY(text->isReadOnly());
    // The first word has delay 0 because the next one shares its step; the second has 2, the
    // distance from step 0 to the key-off at step 2.
    QCOMPARE(text->toPlainText(),
        QString("Word    Track    Key    Delay    Step\n"
                "184     1        C3     0        0\n"
                "94A     4        F#2    2        0\n"
                "400     1        off    1        2\n"));
    form3->findChild<QPushButton*>("Command1")->click();
    QTRY_VERIFY(!form3->isVisible());
}

void TestComposerMode::laterSubsystemsAddMenusAndChangeTheSong()
{
    ComposerShown w;
    bool played = false;
    // No menu of this name exists yet, so one is made; the bar check below expects it between
    // Build and Help. Asking for "Build" returns the form's existing menu instead.
    QMenu* play = w.composer->menu("Play");
    QAction* item = w.composer->addAction(
        play, "Play Song", "mnuPlay", QKeySequence(Qt::Key_F5), [&played] { played = true; });
    QCOMPARE(BarEntries(*w.form),
        QStringList({ "File", "Action", "Edit", "Build", "Play", "Help", "About" }));
    QCOMPARE(w.composer->menu("Build"), w.form->mnuBuild);
    item->trigger();
    QVERIFY(played);

    FmPatch patch = kDefaultPatch;
    // Adding 1 modulo 8 gives a value from 0 to 7 that differs from any default in that range, for
    // example 7 becomes 0. With an equal patch the checks below could not tell a change from none.
    patch.algorithm = static_cast<std::uint8_t>((kDefaultPatch.algorithm + 1) % 8);
    w.composer->run(SongPatchCommand(w.composer->model(), 0, patch));
    QVERIFY(w.composer->isModified());
    QCOMPARE(w.composer->model().track(0).patch.algorithm, patch.algorithm);
    // A command run from outside the form goes into the same history, so the window's own Ctrl+Z
    // takes it back.
    Undo(*w.form);
    QVERIFY(w.composer->model().track(0).patch == kDefaultPatch);
}

// Supplies main() with an application object and runs the private slots as tests. The .moc include
// after it must stay, since the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestComposerMode)
#include "tst_composer_mode.moc"
