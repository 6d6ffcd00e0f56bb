// The instrument editor in composer mode: opened from the Action menu for the cursor's track
// and from a track's "INSTRUMENT" caption, filled with that track's patch; "OK" stores it on the
// track as one undo step; the song file keeps it. Classic opens no editor.
#include "composer_fixture.h"

#include "composer/instrument_editing.h"
#include "patch/builtin_patches.h"
#include "songfile/song_patches.h"
#include "windows/instrument.h"

#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>

namespace {

InstrumentEditing* Editing(ComposerShown& w)
{
    return dynamic_cast<InstrumentEditing*>(w.composer->findChild<QObject*>("InstrumentEditing"));
}

FmPatch TrackPatch(ComposerShown& w, int track)
{
    return w.composer->song().patches[static_cast<std::size_t>(track)];
}

QLineEdit* Field(Instrument* window, const char* name)
{
    return window->clientArea()->findChild<QLineEdit*>(name);
}

QList<Instrument*> OpenEditors()
{
    QList<Instrument*> editors;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* instrument = dynamic_cast<Instrument*>(top); instrument && top->isVisible())
            editors << instrument;
    return editors;
}

} // namespace

class TestInstrumentEditing : public QObject {
    Q_OBJECT

private slots:
    void menuOpensTheCursorsTrack();
    void noTrackOnTheEffectsRow();
    void captionClickOpensItsTrack_data();
    void captionClickOpensItsTrack();
    void okStoresThePatchAsOneUndoStep();
    void cancelLeavesTheSongAsItWas();
    void askingAgainBringsTheOpenEditorForward();
    void pianoHearsThePatchInTheFields();
    void songFileKeepsTheEditedPatch();
    void songFileWithABrokenPatchLineIsRefused();
};

void TestInstrumentEditing::menuOpensTheCursorsTrack()
{
    ComposerShown w;
    ChangeSong(
        w, [](SongDocument& s) { SetSongPatch(s, 2, BuiltInPatches()[1]); }); // Bass on track 3
    w.form->Tracker_KeyDown(40, 0); // Down, Down: track 3
    w.form->Tracker_KeyDown(40, 0);
    QCOMPARE(w.form->model().view().cursorRow, 2);
    QVERIFY(w.form->mnuEditInstrument->isVisible());
    w.form->mnuEditInstrument->trigger();
    Instrument* editor = Editing(w)->windowFor(2);
    QVERIFY(editor && editor->isVisible());
    QVERIFY(editor->fieldsPatch() == BuiltInPatches()[1]);
    QCOMPARE(Field(editor, "Text15")->text(), QString("Bass"));
    QCOMPARE(OpenEditors(), QList<Instrument*> { editor });
    // Its title names its track, and it stands beside the main window, not far from it.
    QVERIFY2(editor->windowTitle().endsWith(" - Track 3"), qPrintable(editor->windowTitle()));
    const QRect main = w.form->frameGeometry();
    QVERIFY2(main.adjusted(-40, -40, 40, 40).contains(editor->frameGeometry().topLeft()),
        qPrintable(QString("%1,%2").arg(editor->x()).arg(editor->y())));
    editor->close();
}

void TestInstrumentEditing::noTrackOnTheEffectsRow()
{
    ComposerShown w;
    QTest::mouseClick(w.form->Tracker, Qt::LeftButton, {}, CellPoint(0, 6));
    QCOMPARE(w.form->model().view().cursorRow, 6);
    w.form->mnuEditInstrument->trigger();
    QVERIFY(OpenEditors().isEmpty());
}

void TestInstrumentEditing::captionClickOpensItsTrack_data()
{
    QTest::addColumn<int>("track");
    QTest::newRow("track 1") << 0;
    QTest::newRow("track 5") << 4;
    QTest::newRow("track 6") << 5;
}

void TestInstrumentEditing::captionClickOpensItsTrack()
{
    QFETCH(int, track);
    ComposerShown w;
    ChangeSong(
        w, [track](SongDocument& s) { SetSongPatch(s, std::size_t(track), BuiltInPatches()[5]); });
    // Only the left button opens it, as a click.
    QTest::mouseClick(w.form->patchCaptions[track], Qt::RightButton);
    QVERIFY(OpenEditors().isEmpty());
    QTest::mouseClick(w.form->patchCaptions[track], Qt::LeftButton);
    Instrument* editor = Editing(w)->windowFor(track);
    QVERIFY(editor && editor->isVisible());
    QVERIFY(editor->fieldsPatch() == BuiltInPatches()[5]);
    // The other tracks keep the default patch, and the cursor has not moved.
    QCOMPARE(w.form->model().view().cursorRow, 0);
    editor->close();
    QTest::mouseClick(w.form->patchCaptions[(track + 1) % 6], Qt::LeftButton);
    QVERIFY(Editing(w)->windowFor((track + 1) % 6)->fieldsPatch() == kDefaultPatch);
}

void TestInstrumentEditing::okStoresThePatchAsOneUndoStep()
{
    ComposerShown w;
    QVERIFY(!w.composer->isModified());
    const std::size_t steps = w.composer->undoHistory().size();
    Instrument* editor = Editing(w)->openFor(1);
    Field(editor, "Text3_3")->setText("30");
    Field(editor, "Text15")->setText("Softer");
    editor->findChild<QCheckBox*>("Check1_0")->setChecked(true);
    QTest::mouseClick(editor->Command2, Qt::LeftButton);
    QTRY_VERIFY(!Editing(w)->windowFor(1));

    FmPatch expected = kDefaultPatch;
    expected.operators[3].totalLevel = 30;
    expected.operators[0].amplitudeModulation = 1;
    expected.name = "Softer";
    QVERIFY(TrackPatch(w, 1) == expected);
    QVERIFY(TrackPatch(w, 0) == kDefaultPatch);
    QVERIFY(w.composer->isModified());
    QCOMPARE(w.composer->undoHistory().size(), steps + 1);
    QVERIFY(w.form->windowTitle().contains('*'));

    w.composer->mnuUndo_Click();
    QVERIFY(TrackPatch(w, 1) == kDefaultPatch);
    QVERIFY(!w.composer->isModified());
    w.composer->mnuRedo_Click();
    QVERIFY(TrackPatch(w, 1) == expected);

    // OK with the patch as it was changes nothing and records nothing.
    editor = Editing(w)->openFor(1);
    QTest::keyClick(editor->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(!Editing(w)->windowFor(1));
    QCOMPARE(w.composer->undoHistory().size(), steps + 1);
}

void TestInstrumentEditing::cancelLeavesTheSongAsItWas()
{
    ComposerShown w;
    Instrument* editor = Editing(w)->openFor(3);
    Field(editor, "Text6")->setText("7");
    QTest::mouseClick(editor->Command1, Qt::LeftButton);
    QTRY_VERIFY(!Editing(w)->windowFor(3));
    QVERIFY(TrackPatch(w, 3) == kDefaultPatch);
    QVERIFY(!w.composer->isModified());
    QVERIFY(!w.composer->undoHistory().canUndo());
}

void TestInstrumentEditing::askingAgainBringsTheOpenEditorForward()
{
    ComposerShown w;
    Instrument* first = Editing(w)->openFor(0);
    Field(first, "Text2_0")->setText("9"); // typed, not stored
    QTest::mouseClick(w.form->patchCaptions[0], Qt::LeftButton);
    QCOMPARE(Editing(w)->openFor(0), first);
    QCOMPARE(Field(first, "Text2_0")->text(), QString("9"));
    Instrument* second = Editing(w)->openFor(1);
    QVERIFY(second != first);
    QCOMPARE(OpenEditors().size(), qsizetype(2));
    first->close();
    second->close();
}

void TestInstrumentEditing::pianoHearsThePatchInTheFields()
{
    ComposerShown w;
    ChangeSong(w, [](SongDocument& s) { SetSongPatch(s, 0, BuiltInPatches()[3]); });
    InstrumentEditing* e = Editing(w);
    QVERIFY(e->patchToHear(0) == BuiltInPatches()[3]);
    QVERIFY(e->patchToHear(1) == kDefaultPatch);

    // While an editor is open, the piano sounds its fields as they stand, on any track.
    Instrument* editor = e->openFor(2);
    Field(editor, "Text2_1")->setText("5");
    FmPatch typed = kDefaultPatch;
    typed.operators[1].multiple = 5;
    QVERIFY(e->patchToHear(0) == typed);
    QVERIFY(e->patchToHear(2) == typed);
    // The editor used last counts.
    Instrument* other = e->openFor(4);
    other->mnuBuiltIn->actions().at(7)->trigger();
    QVERIFY(e->patchToHear(0) == BuiltInPatches()[7]);
    e->openFor(2);
    QVERIFY(e->patchToHear(0) == typed);
    // A marked field leaves the track's own patch to be heard; so does closing.
    Field(editor, "Text2_1")->setText("50");
    QVERIFY(e->patchToHear(0) == BuiltInPatches()[3]);
    editor->close();
    other->close();
    QTRY_VERIFY(!e->windowFor(2) && !e->windowFor(4));
    QVERIFY(e->patchToHear(0) == BuiltInPatches()[3]);
}

void TestInstrumentEditing::songFileKeepsTheEditedPatch()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.ombrix");
    {
        ComposerShown w;
        Instrument* editor = Editing(w)->openFor(4);
        editor->mnuBuiltIn->actions().at(6)->trigger(); // Lead
        QTest::mouseClick(editor->Command2, Qt::LeftButton);
        QVERIFY(w.composer->saveTo(path));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("\nPatch5 ALG 4 FB 6 "), text.constData());
    QVERIFY2(text.contains(" NAME Lead\n"), text.constData());

    ComposerShown again;
    QVERIFY(again.composer->openFile(path));
    Instrument* editor = Editing(again)->openFor(4);
    QVERIFY(editor->fieldsPatch() == BuiltInPatches()[6]);
    editor->close();
}

void TestInstrumentEditing::songFileWithABrokenPatchLineIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.ombrix");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 5\nLength 1\n"
               "Patch2 ALG 9 FB 0 AMS 0 FMS 0 L 1 R 1 OP1 0 1 0 0 31 0 0 0 15 0 0"
               " OP2 0 1 0 0 31 0 0 0 15 0 0 OP3 0 1 0 0 31 0 0 0 15 0 0"
               " OP4 0 1 0 0 31 0 0 0 15 0 0 NAME\n"
               "View 0\nCursor 0 0\nEnd\n");
    file.close();
    ComposerShown w;
    const QString text = AnswerBox([&] { QVERIFY(!w.composer->openFile(path)); });
    QVERIFY2(text.contains("Patch2: ALG 9 is outside 0-7"), qPrintable(text));
    QVERIFY(w.composer->songFilePath().isEmpty());
}

QTEST_MAIN(TestInstrumentEditing)
#include "tst_instrument_editing.moc"
