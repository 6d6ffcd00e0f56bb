// The Delete key on the grid: it clears a filled cell, and on the empty cell of the last step
// it drops that step (all six cells) and clears the cursor track on the new last step.
#include "grid_fixture.h"

using namespace grid;

namespace {

const QRgb kBlack = Rgb(0, 0, 0);

// A shown window with a filled song of `length` steps, the view at `first`, the cursor at
// (`col`, `row`); the cursor's own cell is emptied when asked.
struct DeleteSetUp {
    int length;
    int first;
    int col;
    int row;
    bool emptyCursorCell;
};

void SetUp(Form1& form, const DeleteSetUp& s)
{
    GrowSongTo(form.m, s.length);
    FillSong(form.m);
    form.m.CursorCol = s.col;
    form.m.CursorRow = s.row;
    ScrollTo(form, s.first);
    const int step = s.first + s.col;
    if (s.emptyCursorCell && s.row < Module1::kTracks && step < s.length)
        form.m.cell(s.row, step) = kCellEmpty;
    form.FullRedraw();
    ShowAndFocus(form);
}

} // namespace

Q_DECLARE_METATYPE(DeleteSetUp)

class GridDeleteTest : public QObject {
    Q_OBJECT

private slots:
    void deleteKey_data()
    {
        QTest::addColumn<DeleteSetUp>("setup");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("clearedStep"); // the cursor track's cell emptied; -1: none
        QTest::addColumn<int>("redraws");

        // length, first, col, row, empty cursor cell
        QTest::newRow("filled cell inside the song")
            << DeleteSetUp { 10, 0, 4, 2, false } << 10 << 0 << 4 << 4 << 1;
        QTest::newRow("filled cell on the last step")
            << DeleteSetUp { 10, 0, 9, 5, false } << 10 << 0 << 9 << 9 << 1;
        QTest::newRow("empty cell inside the song: redrawn only")
            << DeleteSetUp { 10, 0, 4, 2, true } << 10 << 0 << 4 << -1 << 1;
        QTest::newRow("empty cell on the last step: dropped, cursor left")
            << DeleteSetUp { 10, 0, 9, 2, true } << 9 << 0 << 8 << 8 << 1;
        // The view scrolls, which redraws at once, and Delete redraws again at its end.
        QTest::newRow("empty last step in column 0: view scrolls left")
            << DeleteSetUp { 10, 9, 0, 0, true } << 9 << 8 << 0 << 8 << 2;
        QTest::newRow("empty step 0 of a longer song")
            << DeleteSetUp { 10, 0, 0, 3, true } << 10 << 0 << 0 << -1 << 0;
        QTest::newRow("one-step song, empty cell")
            << DeleteSetUp { 1, 0, 0, 1, true } << 1 << 0 << 0 << -1 << 0;
        QTest::newRow("one-step song, filled cell")
            << DeleteSetUp { 1, 0, 0, 1, false } << 1 << 0 << 0 << 0 << 1;
        QTest::newRow("cursor step just past the end")
            << DeleteSetUp { 10, 5, 5, 2, false } << 10 << 5 << 5 << -1 << 0;
        QTest::newRow("view far past the end")
            << DeleteSetUp { 10, 40, 7, 2, false } << 10 << 40 << 7 << -1 << 0;
        // The effects row has no cells: Delete neither clears nor drops anything there.
        QTest::newRow("effects row on the last step")
            << DeleteSetUp { 10, 0, 9, 6, false } << 10 << 0 << 9 << -1 << 0;
        QTest::newRow("effects row inside the song")
            << DeleteSetUp { 10, 0, 3, 6, false } << 10 << 0 << 3 << -1 << 0;
    }
    void deleteKey()
    {
        QFETCH(DeleteSetUp, setup);
        QFETCH(int, length);
        QFETCH(int, first);
        QFETCH(int, col);
        QFETCH(int, clearedStep);
        QFETCH(int, redraws);

        Form1 form;
        SetUp(form, setup);
        if (QTest::currentTestFailed())
            return;
        const Module1 before = form.m;
        const QString rulerBefore = form.Label3[0]->text();
        const std::int64_t draws = form.drawGridCount();

        Key(form, Qt::Key_Delete);

        QCOMPARE(form.m.SongLength, length);
        QCOMPARE(form.m.Song.size(), std::size_t(6 * length));
        QCOMPARE(form.firstVisibleStep(), first);
        QCOMPARE(form.m.CursorCol, col);
        QCOMPARE(form.m.CursorRow, setup.row);
        for (int s = 0; s < length; ++s) {
            for (int t = 0; t < 6; ++t) {
                const bool cleared = t == setup.row && s == clearedStep;
                QCOMPARE(form.m.cell(t, s), cleared ? kCellEmpty : before.cell(t, s));
            }
        }
        QCOMPARE(form.drawGridCount() - draws, redraws);
        QCOMPARE(form.Label3[0]->text(),
            first == setup.first ? rulerBefore : QString::fromStdString(RulerText(first)));
        // A dropped step shows as the black area past the new end (its column, on track 1).
        if (length < setup.length && col < 15)
            QCOMPARE(GridPixel(form, 28 * (col + 1) + 24, 20), kBlack);
    }

    // The five other tracks' notes go with the dropped step: growing the song again over
    // that step brings back empty cells, not the old notes.
    void droppedStepComesBackEmpty()
    {
        Form1 form;
        SetUp(form, { 10, 0, 9, 2, true });
        if (QTest::currentTestFailed())
            return;
        auto release = ReleaseAllLater(form);
        Key(form, Qt::Key_Delete);
        QCOMPARE(form.m.SongLength, 9);

        // A middle press on step 9 of track 1 grows the song by one empty step.
        Press(form, Qt::MiddleButton, CellMiddle(9, 0));
        Release(form, Qt::MiddleButton, CellMiddle(9, 0));
        QCOMPARE(form.m.SongLength, 10);
        for (int t = 0; t < 6; ++t)
            QCOMPARE(form.m.cell(t, 9), kCellEmpty);
        QCOMPARE(form.m.cell(0, 8), PatternNote(0, 8));
    }

    // Held at the song's end, Delete first clears the cursor's note, then shortens the song
    // one step per key event, scrolling the view when the cursor reaches column 0, and stops
    // at step 0.
    void heldDeleteShortensToStepZero()
    {
        Form1 form;
        SetUp(form, { 12, 5, 6, 3, false });
        if (QTest::currentTestFailed())
            return;
        const Module1 before = form.m;

        QTest::keyPress(form.windowHandle(), Qt::Key_Delete);
        QCOMPARE(form.m.SongLength, 12);
        QCOMPARE(form.m.cell(3, 11), kCellEmpty);
        for (int expectedLength = 11; expectedLength >= 1; --expectedLength) {
            QTest::keyPress(form.windowHandle(), Qt::Key_Delete);
            QCOMPARE(form.m.SongLength, expectedLength);
            QCOMPARE(form.cursorStep(), expectedLength - 1);
            QCOMPARE(form.firstVisibleStep(), std::min(5, expectedLength - 1));
            // The cursor's track is erased on its way; every other cell is kept.
            for (int s = 0; s < expectedLength; ++s)
                for (int t = 0; t < 6; ++t)
                    QCOMPARE(form.m.cell(t, s),
                        t == 3 && s == expectedLength - 1 ? kCellEmpty : before.cell(t, s));
        }
        const std::int64_t draws = form.drawGridCount();
        for (int i = 0; i < 3; ++i)
            QTest::keyPress(form.windowHandle(), Qt::Key_Delete);
        QTest::keyRelease(form.windowHandle(), Qt::Key_Delete);
        QCOMPARE(form.m.SongLength, 1);
        QCOMPARE(form.firstVisibleStep(), 0);
        QCOMPARE(form.m.CursorCol, 0);
        QCOMPARE(form.drawGridCount(), draws);
    }
};

QTEST_MAIN(GridDeleteTest)
#include "tst_grid_delete.moc"
