// Song edits and the undo history, without a window: an edit undone gives back exactly the
// song before it, with the view where the change can be seen; typing merges; the saved mark.
#include "composer/undo_history.h"
#include "song/cell_codes.h"

#include <QtTest>

namespace {

SongDocument SongOf(std::int32_t length)
{
    SongDocument song;
    song.resize(length);
    return song;
}

} // namespace

class TestUndoHistory : public QObject {
    Q_OBJECT

private slots:
    void undoAndRedoGiveBackEachSong();
    void undoOfADroppedStepBringsItsCellsBack();
    void typingIntoOneFieldIsOneEdit();
    void savedMarkFollowsUndoAndRedo();
    void viewOnlyChangesAreNoEdits();
};

void TestUndoHistory::undoAndRedoGiveBackEachSong()
{
    std::vector<SongDocument> songs { SongOf(1) };
    UndoHistory history;
    const auto change = [&](const std::function<void(SongDocument&)>& f) {
        SongDocument next = songs.back();
        f(next);
        history.record(DiffSongs(songs.back(), next));
        songs.push_back(next);
    };
    change([](SongDocument& s) { s.cell(0, 0) = EncodeNote(3, 0, 0); });
    change([](SongDocument& s) {
        s.cells.resize(6 * 20, 0);
        s.length = 20;
        s.cell(5, 19) = kCellKeyOff;
        s.firstVisibleStep = 4;
        s.cursorCol = 15;
        s.cursorRow = 5;
    });
    change([](SongDocument& s) { s.tempo = "12.7"; });
    change([](SongDocument& s) { s.patches[2].algorithm = 7; });
    change([](SongDocument& s) { s.outputFile = "/music/level1.bin"; });
    QCOMPARE(history.size(), std::size_t(5));

    SongDocument song = songs.back();
    for (std::size_t i = songs.size() - 1; i > 0; --i) {
        const SongEdit* edit = history.undo();
        QVERIFY(edit);
        UndoEdit(song, *edit);
        QVERIFY(!SongsDiffer(song, songs[i - 1]));
        // The view is where the change happened: as it stood after it.
        QCOMPARE(ViewOf(song), ViewOf(songs[i]));
    }
    QVERIFY(!history.undo());
    for (std::size_t i = 1; i < songs.size(); ++i) {
        const SongEdit* edit = history.redo();
        QVERIFY(edit);
        RedoEdit(song, *edit);
        QVERIFY(song == songs[i]);
    }
    QVERIFY(!history.redo());
}

void TestUndoHistory::undoOfADroppedStepBringsItsCellsBack()
{
    SongDocument before = SongOf(3);
    before.cell(2, 2) = EncodeNote(1, 4, 1);
    before.firstVisibleStep = 0;
    before.cursorCol = 2;
    SongDocument after = before;
    after.resize(2); // Delete on an empty cell of the last step drops it, notes and all
    after.cursorCol = 1;
    const SongEdit edit = DiffSongs(before, after);
    QCOMPARE(edit.cells.size(), std::size_t(1));

    SongDocument song = after;
    UndoEdit(song, edit);
    QVERIFY(song == before); // the cursor back on the step that came back
    RedoEdit(song, edit);
    QVERIFY(song == after);
}

void TestUndoHistory::typingIntoOneFieldIsOneEdit()
{
    UndoHistory history;
    SongDocument song;
    for (const char* text : { "3", "30", "300" }) {
        SongDocument next = song;
        next.intro = text;
        history.record(DiffSongs(song, next));
        song = next;
    }
    QCOMPARE(history.size(), std::size_t(1));
    history.breakMerge(); // the field lost the focus
    SongDocument next = song;
    next.intro = "3000";
    history.record(DiffSongs(song, next));
    QCOMPARE(history.size(), std::size_t(2));

    // Another field, or a cell, is an edit of its own.
    SongDocument tempo = next;
    tempo.tempo = "6";
    history.record(DiffSongs(next, tempo));
    QCOMPARE(history.size(), std::size_t(3));

    // Typed and taken back: nothing left to undo of it.
    SongDocument back = tempo;
    back.tempo = "5";
    history.record(DiffSongs(tempo, back));
    QCOMPARE(history.size(), std::size_t(2));

    SongDocument undone = back;
    UndoEdit(undone, *history.undo());
    QCOMPARE(undone.intro, std::string("300"));
    UndoEdit(undone, *history.undo());
    QCOMPARE(undone.intro, std::string("0"));
}

void TestUndoHistory::savedMarkFollowsUndoAndRedo()
{
    UndoHistory history;
    QVERIFY(!history.isModified());
    SongDocument a;
    SongDocument b = a;
    b.cell(1, 0) = kCellKeyOff;
    history.record(DiffSongs(a, b));
    QVERIFY(history.isModified());
    history.markSaved();
    QVERIFY(!history.isModified());
    history.undo();
    QVERIFY(history.isModified());
    history.redo();
    QVERIFY(!history.isModified());
    // Undone past the save, then a new edit: the saved song cannot come back.
    history.undo();
    SongDocument c = a;
    c.cell(2, 0) = kCellKeyOff;
    history.record(DiffSongs(a, c));
    QVERIFY(history.isModified());
    history.undo();
    QVERIFY(history.isModified());
    history.markUnsaved();
    QVERIFY(history.isModified());
}

void TestUndoHistory::viewOnlyChangesAreNoEdits()
{
    UndoHistory history;
    SongDocument a;
    SongDocument b = a;
    b.firstVisibleStep = 30;
    b.cursorRow = 6;
    history.record(DiffSongs(a, b));
    QCOMPARE(history.size(), std::size_t(0));
    QVERIFY(!history.isModified());
}

QTEST_APPLESS_MAIN(TestUndoHistory)
#include "tst_undo_history.moc"
