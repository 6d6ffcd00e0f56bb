// The arrow keys on the grid: plain Left/Right scroll under the cursor, with a modifier they
// move the cursor and scroll only at the edges; Up/Down stay among the six tracks.
#include "grid_fixture.h"

using namespace grid;

namespace {

const QRgb kGreen = Rgb(0, 255, 0);

// The columns whose effects-row cell shows the cursor green (the cursor stands on a track).
QList<int> GreenColumnsInEffectsRow(const Form1& form)
{
    // One pixel per column is sampled; for column 3 it is (108, 154). Returning all matches rather
    // than the first lets a comparison catch a green column left over from an earlier cursor
    // position.
    QList<int> columns;
    for (int c = 0; c < 16; ++c)
        if (GridPixel(form, 28 * c + 24, 24 * 6 + 10) == kGreen)
            columns << c;
    return columns;
}

// The first visible step before a key press and the one expected after it, for a press that
// scrolls.
struct ScrollCase {
    int first;
    int after;
};
// The keyboard's scroll stops: 0 on the left; 985 exactly, and the scroll bar's 9999, on the
// right (986, set with the scroll bar, still scrolls on).
constexpr ScrollCase kScrollLeft[] = { { 0, 0 }, { 985, 984 }, { 986, 985 }, { 9999, 9998 } };
// 985 stays put while 986 moves on to 987, so a stop that tests for "985 or more" instead of
// equality fails the third case.
constexpr ScrollCase kScrollRight[] = { { 0, 1 }, { 985, 985 }, { 986, 987 }, { 9999, 9999 } };

} // namespace

// The tests share one pattern: take a snapshot, send one key, and compare with a copy in which
// only the expected fields were changed. A side effect on any other field of the snapshot
// therefore fails too.
class GridKeysTest : public QObject {
    Q_OBJECT

private slots:
    // Builds 96 rows: four modifiers, three cursor columns and eight scroll cases, four for each
    // direction.
    void leftRightAtScrollLimits_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("expectedCol");
        QTest::addColumn<int>("expectedFirst");

        // Shift, Ctrl and Alt get identical expectations below; only the plain key differs.
        const std::pair<const char*, Qt::KeyboardModifiers> modifiers[] = {
            { "plain", Qt::NoModifier },
            { "Shift", Qt::ShiftModifier },
            { "Ctrl", Qt::ControlModifier },
            { "Alt", Qt::AltModifier },
        };
        for (const auto& [modName, mod] : modifiers) {
            // Both edge columns and one in the middle, since with a modifier the edge decides
            // between moving and scrolling.
            for (int col : { 0, 7, 15 }) {
                const bool moves = mod != Qt::NoModifier;
                for (const ScrollCase& s : kScrollLeft) {
                    // With a modifier Left moves the cursor, and scrolls only from column 0.
                    const bool scrolls = !moves || col == 0;
                    // Shift+Left from column 7 with the view at 985 expects column 6 and the view
                    // still at 985; from column 0 it expects column 0 and the view at 984.
                    QTest::addRow("Left %s col %d first %d", modName, col, s.first)
                        << int(Qt::Key_Left) << mod << col << s.first << (scrolls ? col : col - 1)
                        << (scrolls ? s.after : s.first);
                }
                for (const ScrollCase& s : kScrollRight) {
                    // The mirror image of Left, with column 15 as the edge. Ctrl+Right there with
                    // the view at 985 counts as a scroll, but the stop keeps both values, so the
                    // row expects no change.
                    const bool scrolls = !moves || col == 15;
                    QTest::addRow("Right %s col %d first %d", modName, col, s.first)
                        << int(Qt::Key_Right) << mod << col << s.first << (scrolls ? col : col + 1)
                        << (scrolls ? s.after : s.first);
                }
            }
        }
    }
    void leftRightAtScrollLimits()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, col);
        QFETCH(int, first);
        QFETCH(int, expectedCol);
        QFETCH(int, expectedFirst);

        Form1 form;
        // With 30 steps, the views from 985 on lie wholly past the song's end, so the scrolling is
        // checked there as well as inside the song.
        GrowSongTo(form.m, 30);
        FillSong(form.m);
        form.m.CursorRow = 2;
        form.m.CursorCol = col;
        ScrollTo(form, first);
        // The cursor fields were written straight into the model, so the grid is drawn anew before
        // the window is shown and the baseline taken.
        form.FullRedraw();
        ShowAndFocus(form);
        // A failed check inside a helper returns only from that helper, so the test has to ask and
        // stop by itself.
        if (QTest::currentTestFailed())
            return;

        const GridState before = Snapshot(form);
        // Read after the window is up, so that drawing done during setup is not charged to the key
        // press.
        const std::int64_t draws = form.drawGridCount();
        Key(form, Qt::Key(key), modifiers);

        GridState expected = before;
        expected.col = expectedCol;
        expected.first = expectedFirst;
        // The ruler is rebuilt only by a scroll.
        if (expectedFirst != first)
            expected.ruler = QString::fromStdString(RulerText(expectedFirst));
        QCOMPARE(Snapshot(form), expected);
        // One full redraw when something moved, none at all at a stop.
        const bool acted = expectedCol != col || expectedFirst != first;
        QCOMPARE(form.drawGridCount() - draws, acted ? 1 : 0);
        // Exactly one green column must remain, which proves the new cursor was drawn and the old
        // one erased.
        QCOMPARE(GreenColumnsInEffectsRow(form), QList<int> { expectedCol });
        // If an arrow key moved the focus to another widget, the next press would no longer reach
        // the grid.
        QCOMPARE(QApplication::focusWidget(), form.Tracker);
    }

    // Rows 0 to 5 are the tracks and 6 is the effects row. Up leads from 6 back to 5, but Down
    // stops at 5 and never enters 6; modifiers make no difference.
    void upDown_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expectedRow");
        QTest::newRow("Up on track 1") << int(Qt::Key_Up) << Qt::KeyboardModifiers() << 0 << 0;
        QTest::newRow("Shift+Up on track 1")
            << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << 0;
        QTest::newRow("Up on track 4") << int(Qt::Key_Up) << Qt::KeyboardModifiers() << 3 << 2;
        QTest::newRow("Up on the effects row")
            << int(Qt::Key_Up) << Qt::KeyboardModifiers() << 6 << 5;
        QTest::newRow("Ctrl+Up on the effects row")
            << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ControlModifier) << 6 << 5;
        QTest::newRow("Down on track 1") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << 0 << 1;
        QTest::newRow("Down on track 5") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << 4 << 5;
        QTest::newRow("Down on track 6") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << 5 << 5;
        QTest::newRow("Alt+Down on track 6")
            << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier) << 5 << 5;
        QTest::newRow("Down on the effects row")
            << int(Qt::Key_Down) << Qt::KeyboardModifiers() << 6 << 6;
    }
    void upDown()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, row);
        QFETCH(int, expectedRow);

        Form1 form;
        GrowSongTo(form.m, 8);
        FillSong(form.m);
        // Column 3 keeps the cursor away from column 6, where the pixels are sampled at the end,
        // so green found there comes from the cursor's row and not from its column.
        form.m.CursorCol = 3;
        form.m.CursorRow = row;
        form.FullRedraw();
        ShowAndFocus(form);
        if (QTest::currentTestFailed())
            return;

        GridState expected = Snapshot(form);
        expected.row = expectedRow;
        const std::int64_t draws = form.drawGridCount();
        Key(form, Qt::Key(key), modifiers);

        QCOMPARE(Snapshot(form), expected);
        // A key that leaves the row as it was, such as Up on row 0 or Down on row 5, must not
        // redraw at all.
        QCOMPARE(form.drawGridCount() - draws, expectedRow != row ? 1 : 0);
        // The cursor row runs green across the song's steps, here through column 6.
        for (int r = 0; r < 7; ++r)
            QCOMPARE(GridPixel(form, 28 * 6 + 24, 24 * r + 20) == kGreen, r == expectedRow);
    }

    void otherKeysDoNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers();
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << Qt::KeyboardModifiers();
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers();
        QTest::newRow("Insert") << int(Qt::Key_Insert) << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("A") << int(Qt::Key_A) << Qt::KeyboardModifiers();
    }
    void otherKeysDoNothing()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Form1 form;
        GrowSongTo(form.m, 20);
        FillSong(form.m);
        // Column 15 with the view at 4 is step 19, the last of the 20, and row 5 is the last
        // track. At this corner a key wrongly taken for a move to the right would scroll the view
        // and show up in the snapshot.
        form.m.CursorCol = 15;
        form.m.CursorRow = 5;
        ScrollTo(form, 4);
        ShowAndFocus(form);
        if (QTest::currentTestFailed())
            return;
        const GridState before = Snapshot(form);
        const std::int64_t draws = form.drawGridCount();
        Key(form, Qt::Key(key), modifiers);
        QCOMPARE(Snapshot(form), before);
        // The snapshot cannot reveal a redraw that changes nothing, so the count is checked
        // separately.
        QCOMPARE(form.drawGridCount(), draws);
    }
};

// This macro creates the application object that the forms, their focus and the key events depend
// on.
QTEST_MAIN(GridKeysTest)
#include "tst_grid_keys.moc"
