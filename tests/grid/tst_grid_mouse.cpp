// The mouse on the grid: the left button selects, the right places key-off marks, the middle
// clears, both growing the song when they write past its end; drags repeat the press, and
// a left drag past the side edges scrolls one step per movement.
#include "grid_fixture.h"

using namespace grid;

namespace {

const QRgb kKeyOff = Rgb(180, 30, 0);

void ShowFilled(Form1& form, int length, int first, int col, int row)
{
    GrowSongTo(form.m, length);
    FillSong(form.m);
    form.m.CursorCol = col;
    form.m.CursorRow = row;
    ScrollTo(form, first);
    form.FullRedraw();
    ShowAndFocus(form);
}

} // namespace

class GridMouseTest : public QObject {
    Q_OBJECT

private slots:
    void pressOnTheCursorCell_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("cellBefore");
        QTest::addColumn<int>("cellAfter");
        QTest::addColumn<int>("redraws");
        const int note = EncodeNote(4, 2, 0);
        QTest::newRow("left on a note: nothing, not even a redraw")
            << Qt::LeftButton << note << note << 0;
        QTest::newRow("left on a key-off mark")
            << Qt::LeftButton << int(kCellKeyOff) << int(kCellKeyOff) << 0;
        QTest::newRow("right on a key-off mark: placed again")
            << Qt::RightButton << int(kCellKeyOff) << int(kCellKeyOff) << 1;
        QTest::newRow("right on a note") << Qt::RightButton << note << int(kCellKeyOff) << 1;
        QTest::newRow("right on an empty cell")
            << Qt::RightButton << int(kCellEmpty) << int(kCellKeyOff) << 1;
        QTest::newRow("middle on a note") << Qt::MiddleButton << note << int(kCellEmpty) << 1;
        QTest::newRow("middle on an empty cell")
            << Qt::MiddleButton << int(kCellEmpty) << int(kCellEmpty) << 1;
    }
    void pressOnTheCursorCell()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, cellBefore);
        QFETCH(int, cellAfter);
        QFETCH(int, redraws);

        Form1 form;
        ShowFilled(form, 10, 0, 5, 2);
        if (QTest::currentTestFailed())
            return;
        auto release = ReleaseAllLater(form);
        form.m.cell(2, 5) = cellBefore;
        GridState expected = Snapshot(form);
        expected.song[5 * 6 + 2] = cellAfter;
        const std::int64_t draws = form.drawGridCount();

        Press(form, button, CellMiddle(5, 2));
        QCOMPARE(Snapshot(form), expected);
        QCOMPARE(form.drawGridCount() - draws, redraws);
        if (redraws != 0)
            QCOMPARE(CountInCell(form, 5, 2, kKeyOff) > 0, cellAfter == kCellKeyOff);
        // Releasing does nothing more.
        Release(form, button, CellMiddle(5, 2));
        QCOMPARE(form.drawGridCount() - draws, redraws);
    }

    void pressElsewhere_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("lengthAfter");
        QTest::addColumn<int>("written"); // the cell code at the pressed cell; -1: unchanged
        QTest::newRow("left inside the song selects")
            << Qt::LeftButton << 10 << 0 << 8 << 4 << 10 << -1;
        QTest::newRow("left past the end selects only")
            << Qt::LeftButton << 3 << 0 << 12 << 1 << 3 << -1;
        QTest::newRow("right inside the song")
            << Qt::RightButton << 10 << 0 << 8 << 4 << 10 << int(kCellKeyOff);
        QTest::newRow("right past the end grows the song")
            << Qt::RightButton << 3 << 0 << 12 << 1 << 13 << int(kCellKeyOff);
        QTest::newRow("middle past the end grows the song empty")
            << Qt::MiddleButton << 3 << 0 << 12 << 1 << 13 << int(kCellEmpty);
        QTest::newRow("right far past the end")
            << Qt::RightButton << 1 << 500 << 3 << 4 << 504 << int(kCellKeyOff);
        QTest::newRow("right on the last column at the end of the range")
            << Qt::RightButton << 1 << 9999 << 15 << 5 << 10015 << int(kCellKeyOff);
        QTest::newRow("middle on the step just past the end")
            << Qt::MiddleButton << 10 << 0 << 10 << 0 << 11 << int(kCellEmpty);
        // The effects row has no cells: the buttons select it and neither write nor grow.
        QTest::newRow("right on the effects row past the end")
            << Qt::RightButton << 3 << 0 << 12 << 6 << 3 << -1;
        QTest::newRow("middle on the effects row inside the song")
            << Qt::MiddleButton << 10 << 0 << 4 << 6 << 10 << -1;
        QTest::newRow("left on the effects row") << Qt::LeftButton << 10 << 0 << 4 << 6 << 10 << -1;
    }
    void pressElsewhere()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, length);
        QFETCH(int, first);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, lengthAfter);
        QFETCH(int, written);

        Form1 form;
        ShowFilled(form, length, first, 0, 0);
        if (QTest::currentTestFailed())
            return;
        auto release = ReleaseAllLater(form);
        const Module1 before = form.m;
        const std::int64_t draws = form.drawGridCount();

        Press(form, button, CellMiddle(col, row));
        QCOMPARE(form.m.CursorCol, col);
        QCOMPARE(form.m.CursorRow, row);
        QCOMPARE(form.firstVisibleStep(), first);
        QCOMPARE(form.m.SongLength, lengthAfter);
        QCOMPARE(form.m.Song.size(), std::size_t(6 * lengthAfter));
        QCOMPARE(form.drawGridCount() - draws, 1);
        const int step = first + col;
        for (int s = 0; s < lengthAfter; ++s) {
            for (int t = 0; t < 6; ++t) {
                // Old steps keep their cells, new steps are empty, apart from the pressed cell.
                int expected = s < length ? before.cell(t, s) : kCellEmpty;
                if (t == row && s == step && written >= 0)
                    expected = written;
                QCOMPARE(form.m.cell(t, s), expected);
            }
        }
        if (written == kCellKeyOff)
            QVERIFY(CountInCell(form, col, row, kKeyOff) > 0);
    }

    // Presses on the border above the rows, and drags that leave the rows upwards or
    // downwards, change nothing: not the song, not the cursor, not the view.
    void outsideTheRows_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("pressAt"); // drawing-area pixels; null: no press of its own
        QTest::addColumn<QPoint>("moveTo");
        QTest::newRow("left press on the top border")
            << Qt::LeftButton << QPoint(90, -1) << QPoint();
        QTest::newRow("right press on the top border")
            << Qt::RightButton << QPoint(90, -2) << QPoint();
        QTest::newRow("middle press on the top border")
            << Qt::MiddleButton << QPoint(200, -1) << QPoint();
        QTest::newRow("left press on the top left corner")
            << Qt::LeftButton << QPoint(-2, -2) << QPoint();
        QTest::newRow("right press on the top right corner")
            << Qt::RightButton << QPoint(446, -1) << QPoint();
        // The border around the drawing area is not part of the grid.
        QTest::newRow("left press on the left border")
            << Qt::LeftButton << QPoint(-1, 30) << QPoint();
        QTest::newRow("middle press on the left border")
            << Qt::MiddleButton << QPoint(-2, 50) << QPoint();
        QTest::newRow("left press on the right border")
            << Qt::LeftButton << QPoint(445, 30) << QPoint();
        QTest::newRow("right press on the bottom border")
            << Qt::RightButton << QPoint(90, 165) << QPoint();
        QTest::newRow("right drag above") << Qt::RightButton << QPoint() << QPoint(90, -1);
        QTest::newRow("middle drag far above") << Qt::MiddleButton << QPoint() << QPoint(90, -30);
        QTest::newRow("right drag just below") << Qt::RightButton << QPoint() << QPoint(90, 168);
        QTest::newRow("middle drag below") << Qt::MiddleButton << QPoint() << QPoint(300, 190);
        QTest::newRow("left drag below and past the right edge")
            << Qt::LeftButton << QPoint() << QPoint(450, 170);
        QTest::newRow("left drag above and past the left edge")
            << Qt::LeftButton << QPoint() << QPoint(-5, -1);
    }
    void outsideTheRows()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, pressAt);
        QFETCH(QPoint, moveTo);

        Form1 form;
        ShowFilled(form, 40, 5, 3, 4);
        if (QTest::currentTestFailed())
            return;
        auto release = ReleaseAllLater(form);
        if (!pressAt.isNull()) {
            const GridState before = Snapshot(form);
            const std::int64_t draws = form.drawGridCount();
            Press(form, button, pressAt);
            QCOMPARE(Snapshot(form), before);
            QCOMPARE(form.drawGridCount(), draws);
            return;
        }
        // The press on the cursor cell does what it does; the movements out of the rows
        // add nothing to it.
        Press(form, button, CellMiddle(3, 4));
        const GridState afterPress = Snapshot(form);
        const std::int64_t draws = form.drawGridCount();
        for (int i = 0; i < 4; ++i)
            Move(form, moveTo + QPoint(i, i % 2 == 0 ? 0 : (moveTo.y() < 0 ? -1 : 1)));
        QCOMPARE(Snapshot(form), afterPress);
        QCOMPARE(form.drawGridCount(), draws);
    }

    void dragStartedOnTheBorder()
    {
        // A press on the border reaches no handler, and neither do the moves it drags along.
        Form1 form;
        ShowFilled(form, 40, 5, 3, 4);
        if (QTest::currentTestFailed())
            return;
        auto release = ReleaseAllLater(form);
        const GridState before = Snapshot(form);
        const std::int64_t draws = form.drawGridCount();
        Press(form, Qt::RightButton, QPoint(-1, 30));
        Move(form, CellMiddle(5, 2));
        Move(form, CellMiddle(6, 2));
        Release(form, Qt::RightButton, CellMiddle(6, 2));
        QCOMPARE(Snapshot(form), before);
        QCOMPARE(form.drawGridCount(), draws);
        // The next press inside the grid acts as usual.
        Press(form, Qt::RightButton, CellMiddle(6, 2));
        QCOMPARE(form.m.CursorCol, 6);
    }

    // Each left-button movement left of column 0 scrolls one step, until step 0.
    void leftDragPastTheLeftEdge()
    {
        Form1 form;
        ShowFilled(form, 30, 6, 2, 1);
        if (QTest::currentTestFailed())
            return;
        auto release = ReleaseAllLater(form);
        const Module1 before = form.m;
        Press(form, Qt::LeftButton, CellMiddle(2, 1));
        Move(form, CellMiddle(0, 1));
        QCOMPARE(form.m.CursorCol, 0);
        QCOMPARE(form.firstVisibleStep(), 6);
        for (int i = 1; i <= 9; ++i) {
            Move(form, QPoint(i % 2 == 0 ? -1 : -9, 30));
            QCOMPARE(form.firstVisibleStep(), std::max(6 - i, 0));
            QCOMPARE(form.m.CursorCol, 0);
            QCOMPARE(form.m.CursorRow, 1);
        }
        QCOMPARE(form.m.Song, before.Song);
        QCOMPARE(form.m.SongLength, before.SongLength);
    }

    // Right of column 15 the left drag scrolls one step per movement and stops at 985, or,
    // from beyond 985, at the scroll bar's end 9999.
    void leftDragPastTheRightEdge_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("stop");
        QTest::newRow("up to 985") << 979 << 985;
        QTest::newRow("from 986 up to 9999") << 986 << 9999;
        QTest::newRow("from 0, stops at 985") << 0 << 985;
    }
    void leftDragPastTheRightEdge()
    {
        QFETCH(int, first);
        QFETCH(int, stop);
        Form1 form;
        ShowFilled(form, 20, first, 13, 3);
        if (QTest::currentTestFailed())
            return;
        auto release = ReleaseAllLater(form);
        Press(form, Qt::LeftButton, CellMiddle(14, 3));
        Move(form, CellMiddle(15, 3));
        QCOMPARE(form.firstVisibleStep(), first);
        for (int expected = first + 1; expected <= stop + 2; ++expected) {
            Move(form, QPoint(expected % 2 == 0 ? 448 : 452, 80));
            QCOMPARE(form.firstVisibleStep(), std::min(expected, stop));
            QCOMPARE(form.m.CursorCol, 15);
        }
        // The left button writes nothing, so the song keeps its length however far it went.
        QCOMPARE(form.m.SongLength, 20);
        QCOMPARE(form.m.CursorRow, 3);
    }

    // With the right or middle button alone, every movement writes, even inside one cell.
    void writingDragInsideOneCell_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("written");
        QTest::newRow("right") << Qt::RightButton << int(kCellKeyOff);
        QTest::newRow("middle") << Qt::MiddleButton << int(kCellEmpty);
    }
    void writingDragInsideOneCell()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, written);
        Form1 form;
        ShowFilled(form, 10, 0, 0, 0);
        if (QTest::currentTestFailed())
            return;
        auto release = ReleaseAllLater(form);
        Press(form, button, CellMiddle(4, 2));
        QCOMPARE(form.m.cell(2, 4), written);
        for (int i = 0; i < 5; ++i) {
            // Something else put a note there meanwhile; the next movement writes again.
            form.m.cell(2, 4) = EncodeNote(1, i, 0);
            const std::int64_t draws = form.drawGridCount();
            Move(form, QPoint(28 * 4 + 2 + 4 * i, 24 * 2 + 3 + 3 * i));
            QCOMPARE(form.m.cell(2, 4), written);
            QCOMPARE(form.drawGridCount() - draws, 1);
            QCOMPARE(form.m.CursorCol, 4);
            QCOMPARE(form.m.CursorRow, 2);
        }
        QCOMPARE(form.m.cell(1, 4), PatternNote(1, 4));
        QCOMPARE(form.m.cell(2, 3), PatternNote(2, 3));
    }

    // A right drag along a track past the song's end marks every cell it crosses, and past
    // the right edge it scrolls and marks each new step, growing the song as it goes.
    void rightDragGrowsTheSong()
    {
        Form1 form;
        ShowFilled(form, 5, 0, 0, 0);
        if (QTest::currentTestFailed())
            return;
        auto release = ReleaseAllLater(form);
        Press(form, Qt::RightButton, CellMiddle(3, 0));
        for (int c = 4; c <= 15; ++c)
            Move(form, CellMiddle(c, 0));
        QCOMPARE(form.m.SongLength, 16);
        for (int i = 1; i <= 3; ++i) {
            Move(form, QPoint(i % 2 == 0 ? 449 : 455, 10));
            QCOMPARE(form.firstVisibleStep(), i);
            QCOMPARE(form.m.SongLength, 16 + i);
        }
        for (int s = 0; s < 19; ++s) {
            QCOMPARE(form.m.cell(0, s), s < 3 ? PatternNote(0, s) : kCellKeyOff);
            QCOMPARE(form.m.cell(1, s), s < 5 ? PatternNote(1, s) : kCellEmpty);
        }
        QCOMPARE(CountInCell(form, 15, 0, kKeyOff) > 0, true);
    }

    // With several buttons held the cursor follows the mouse and no cell changes, also past
    // the song's end. The second press itself acts as that button's press.
    void severalButtonsHeld_data()
    {
        QTest::addColumn<QList<Qt::MouseButton>>("buttons");
        using B = QList<Qt::MouseButton>;
        QTest::newRow("left and right (3)") << B { Qt::LeftButton, Qt::RightButton };
        QTest::newRow("left and middle (5)") << B { Qt::LeftButton, Qt::MiddleButton };
        QTest::newRow("right and middle (6)") << B { Qt::RightButton, Qt::MiddleButton };
        QTest::newRow("all three (7)") << B { Qt::MiddleButton, Qt::RightButton, Qt::LeftButton };
    }
    void severalButtonsHeld()
    {
        QFETCH(QList<Qt::MouseButton>, buttons);
        Form1 form;
        ShowFilled(form, 10, 0, 0, 0);
        if (QTest::currentTestFailed())
            return;
        auto release = ReleaseAllLater(form);
        for (Qt::MouseButton b : buttons)
            Press(form, b, CellMiddle(2, 1));
        const Module1 afterPresses = form.m;
        const QList<QPoint> path = { CellMiddle(2, 3), CellMiddle(6, 3), CellMiddle(12, 5),
            CellMiddle(13, 6), CellMiddle(13, 0) };
        for (const QPoint& at : path) {
            const std::int64_t draws = form.drawGridCount();
            Move(form, at);
            QCOMPARE(form.m.CursorCol, at.x() / 28);
            QCOMPARE(form.m.CursorRow, at.y() / 24);
            QCOMPARE(form.drawGridCount() - draws, 1);
        }
        QCOMPARE(form.m.Song, afterPresses.Song);
        QCOMPARE(form.m.SongLength, 10);
    }

    // Without a button held, moving over the grid does nothing.
    void hoverDoesNothing()
    {
        Form1 form;
        ShowFilled(form, 10, 0, 0, 0);
        if (QTest::currentTestFailed())
            return;
        const GridState before = Snapshot(form);
        const std::int64_t draws = form.drawGridCount();
        for (const QPoint& at : { CellMiddle(3, 2), CellMiddle(12, 4), QPoint(-10, 20) })
            Move(form, at);
        QCOMPARE(Snapshot(form), before);
        QCOMPARE(form.drawGridCount(), draws);
    }
};

QTEST_MAIN(GridMouseTest)
#include "tst_grid_mouse.moc"
