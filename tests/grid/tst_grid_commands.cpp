// The grid's key, Delete, mouse and drag commands and the piano's note entry as pure
// functions, without a window: each table row gives a song state and a command, and the
// change the command must describe. Every change is also applied to the song, which must
// then hold exactly what the change says, and reverted, which must give the song back whole.
#include "editor/grid_commands.h"
#include "editor/piano_note_entry.h"
#include "song/cell_codes.h"

#include <QTest>

#include <limits>

// Builds songs with SongState and expected results with Expect, then compares them with what the
// command functions return. Each _data slot fills a table of song, first visible step, input and
// expected GridChange; the slot of the same name calls one command with a row and passes the
// result to checkChange, which works on a copy of the song. The step a command works on is the
// first visible step plus the cursor column, so the rows choose both together. The two metatype
// declarations let Module1 and GridChange serve as table columns.
Q_DECLARE_METATYPE(Module1)
Q_DECLARE_METATYPE(GridChange)

namespace {

// A note in every cell, different from its neighbours, so any stray write shows.
std::int32_t PatternNote(std::int32_t track, std::int32_t step)
{
    // Neighbouring tracks and steps differ by one in the second argument, taken modulo 7. Track 2,
    // step 7 gives EncodeNote(1, 2, 1): 7 / 7, 9 % 7 and 11 % 2.
    return EncodeNote((step / 7) % 8, (step + track) % 7, (step + 2 * track) % 2);
}

// A song of `length` steps, every cell filled, the cursor at (col, row).
struct SongState {
    Module1 m;

    SongState(std::int32_t length, std::int32_t col, std::int32_t row)
    {
        // ExtendSongToCursor counts from the cursor column, so column 0 with first step length - 1
        // makes exactly `length` steps. The wanted cursor is set only after this and may lie past
        // the end: SongState(3, 4, 0) has three steps and its cursor in column 4.
        m.CursorCol = 0;
        m.ExtendSongToCursor(length - 1);
        for (std::int32_t s = 0; s < length; ++s)
            for (std::int32_t t = 0; t < Module1::kTracks; ++t)
                m.cell(t, s) = PatternNote(t, s);
        m.CursorCol = col;
        m.CursorRow = row;
    }
    SongState& empty(std::int32_t track, std::int32_t step)
    {
        m.cell(track, step) = kCellEmpty;
        return *this;
    }
    SongState& emptyStep(std::int32_t step)
    {
        for (std::int32_t t = 0; t < Module1::kTracks; ++t)
            m.cell(t, step) = kCellEmpty;
        return *this;
    }
    // Returns a copy, so a Module1 initialised from a chain such as SongState(10, 4, 3).empty(3,
    // 6) outlives the temporary.
    operator Module1() const { return m; }
};

// The expected change, from "nothing happens" at the given state.
struct Expect {
    GridChange c;

    // Starts with equal before and after sides taken from the song state, so a row names only what
    // should differ and a bare Expect means that the command does nothing.
    Expect(const Module1& m, std::int32_t first)
        : c(NoGridChange(m, first))
    {
    }
    Expect& cursor(std::int32_t col, std::int32_t row)
    {
        c.cursorAfter = { col, row };
        return *this;
    }
    Expect& first(std::int32_t first)
    {
        c.firstAfter = first;
        return *this;
    }
    Expect& length(std::int32_t length)
    {
        c.lengthAfter = length;
        return *this;
    }
    Expect& write(std::int32_t track, std::int32_t step, std::int32_t before, std::int32_t after)
    {
        c.addWrite({ track, step, before, after });
        return *this;
    }
    // Asked for apart from the other setters: a plain scroll expects no full redraw, while a
    // cursor move does.
    Expect& redraw()
    {
        c.fullRedraw = true;
        return *this;
    }
    operator GridChange() const { return c; }
};

char* Describe(const GridChange& c)
{
    QString text = QString("cursor %1,%2 -> %3,%4; first %5 -> %6; length %7 -> %8; %9; writes")
                       .arg(c.cursorBefore.col)
                       .arg(c.cursorBefore.row)
                       .arg(c.cursorAfter.col)
                       .arg(c.cursorAfter.row)
                       .arg(c.firstBefore)
                       .arg(c.firstAfter)
                       .arg(c.lengthBefore)
                       .arg(c.lengthAfter)
                       .arg(c.fullRedraw ? "redraw" : "no redraw");
    for (const CellWrite& w : c.writes())
        text += QString(" (track %1 step %2: %3 -> %4)")
                    .arg(w.track)
                    .arg(w.step)
                    .arg(w.before)
                    .arg(w.after);
    return QTest::toString(text);
}

// NaN fails every ordered comparison, so a range test lets it through or stops it depending on how
// it is written; the mouse rows fix the outcome for both axes.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The middle of a cell's interior in drawing-area pixels (also outside the 16 x 7 cells).
float MidX(int column) { return 28.0F * static_cast<float>(column) + 13.0F; }
// Cells repeat every 24 pixels down and 28 across; 11 and 13 are half of the 22 by 26 interior.
// Column 4, row 2 thus has its middle at x 125, y 59.
float MidY(int row) { return 24.0F * static_cast<float>(row) + 11.0F; }

} // namespace

class GridCommandsTest : public QObject {
    Q_OBJECT

    // The command's change must be the expected one; applied, the song must hold what it says
    // and nothing else may differ; reverted, the song must be back as it was.
    void checkChange(const Module1& before, const GridChange& actual, const GridChange& expected)
    {
        // A failing QFAIL or QCOMPARE returns from checkChange only, not from the calling test, so
        // the callers have nothing after this call.
        if (!(actual == expected)) {
            qWarning("actual:   %s", Describe(actual));
            qWarning("expected: %s", Describe(expected));
            QFAIL("the change differs");
        }
        // A written cell alone does not make acts() true: the piano row inside the song writes one
        // cell without a redraw or scroll, and must pass here too.
        QCOMPARE(actual.acts(), actual.fullRedraw || actual.scrolls());

        Module1 after = before;
        ApplyGridChange(after, actual);
        QCOMPARE(after.SongLength, actual.lengthAfter);
        QCOMPARE(after.Song.size(), static_cast<std::size_t>(actual.lengthAfter) * 6);
        QCOMPARE(after.CursorCol, actual.cursorAfter.col);
        QCOMPARE(after.CursorRow, actual.cursorAfter.row);
        // Runs over the new length only: a write to a step that Delete dropped has no cell left
        // here and is proved by the revert below.
        for (std::int32_t s = 0; s < after.SongLength; ++s) {
            for (std::int32_t t = 0; t < Module1::kTracks; ++t) {
                std::int32_t expectedCode = s < before.SongLength ? before.cell(t, s) : kCellEmpty;
                for (const CellWrite& w : actual.writes())
                    if (w.track == t && w.step == s)
                        expectedCode = w.after;
                QCOMPARE(after.cell(t, s), expectedCode);
            }
        }
        // Each write's before is what the cell held when the command began.
        for (const CellWrite& w : actual.writes())
            if (w.step < before.SongLength && w.before != w.after)
                QCOMPARE(before.cell(w.track, w.step), w.before);

        RevertGridChange(after, actual);
        QCOMPARE(after.SongLength, before.SongLength);
        QVERIFY(after.Song == before.Song);
        QCOMPARE(after.CursorCol, before.CursorCol);
        QCOMPARE(after.CursorRow, before.CursorRow);
        QCOMPARE(after.BeatSpacing, before.BeatSpacing);
    }

    static void addStateColumns()
    {
        QTest::addColumn<Module1>("song");
        QTest::addColumn<int>("first");
    }

private slots:
    void keys_data()
    {
        addStateColumns();
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        QTest::addColumn<GridChange>("expected");

        auto row = [](const char* name, const Module1& m, int first, int key, int shift,
                       const GridChange& expected) {
            QTest::newRow(name) << m << first << key << shift << expected;
        };
        const Module1 s = SongState(40, 7, 2);
        const Module1 col0 = SongState(40, 0, 2);
        const Module1 col15 = SongState(40, 15, 2);

        row("plain Left at first step 0: nothing", s, 0, kKeyLeft, 0, Expect(s, 0));
        // Without a modifier the arrow moves the view: the first step goes from 5 to 4 and the
        // cursor stays in column 7, now over step 11 instead of 12.
        row("plain Left scrolls, cursor keeps its column", s, 5, kKeyLeft, 0,
            Expect(s, 5).first(4));
        row("plain Left from 9999", s, 9999, kKeyLeft, 0, Expect(s, 9999).first(9998));
        // A non-zero shift value sends the arrow to the cursor instead; in these rows 1 is Shift,
        // 2 Ctrl, 4 Alt and 7 all three.
        row("Ctrl+Left moves the cursor", s, 5, kKeyLeft, 2, Expect(s, 5).cursor(6, 2).redraw());
        row("Shift+Left in column 0 scrolls", col0, 7, kKeyLeft, 1, Expect(col0, 7).first(6));
        row("Alt+Left in column 0 at step 0: nothing", col0, 0, kKeyLeft, 4, Expect(col0, 0));
        row("plain Right scrolls", s, 0, kKeyRight, 0, Expect(s, 0).first(1));
        // 985 stops scrolling to the right only when the view stands exactly there; from 986 it
        // runs on until 9999.
        row("plain Right at 985: nothing", s, 985, kKeyRight, 0, Expect(s, 985));
        row("plain Right at 986 goes on", s, 986, kKeyRight, 0, Expect(s, 986).first(987));
        row("plain Right at 9999: nothing", s, 9999, kKeyRight, 0, Expect(s, 9999));
        row("Ctrl+Right moves the cursor", s, 3, kKeyRight, 2, Expect(s, 3).cursor(8, 2).redraw());
        row("Ctrl+Right in column 15 scrolls", col15, 3, kKeyRight, 2, Expect(col15, 3).first(4));
        row("Ctrl+Right in column 15 at 985: nothing", col15, 985, kKeyRight, 2,
            Expect(col15, 985));
        row("Shift+Ctrl+Alt+Right moves the cursor", s, 3, kKeyRight, 7,
            Expect(s, 3).cursor(8, 2).redraw());

        // These songs end before the cursor's column 4, which must not keep the arrow from
        // changing the row.
        const Module1 top = SongState(3, 4, 0);
        const Module1 track6 = SongState(3, 4, 5);
        const Module1 effects = SongState(3, 4, 6);
        row("Up on track 1: nothing", top, 0, kKeyUp, 0, Expect(top, 0));
        row("Up on track 3", s, 0, kKeyUp, 0, Expect(s, 0).cursor(7, 1).redraw());
        row("Up on the effects row lands on track 6", effects, 0, kKeyUp, 0,
            Expect(effects, 0).cursor(4, 5).redraw());
        row("Up with a modifier as without", s, 0, kKeyUp, 2, Expect(s, 0).cursor(7, 1).redraw());
        row("Down on track 3", s, 0, kKeyDown, 0, Expect(s, 0).cursor(7, 3).redraw());
        // Rows 0 to 5 are the tracks and row 6 the effects; Down ends at row 5, although Up leads
        // out of row 6.
        row("Down on track 6: nothing", track6, 0, kKeyDown, 0, Expect(track6, 0));
        row("Down on the effects row: nothing", effects, 0, kKeyDown, 0, Expect(effects, 0));
        row("another key: nothing", s, 5, 65, 0, Expect(s, 5));
        row("another key with a modifier: nothing", s, 5, 13, 2, Expect(s, 5));
        row("Delete through the key command", s, 0, kKeyDelete, 2,
            Expect(s, 0).write(2, 7, PatternNote(2, 7), 0).redraw());
    }

    void keys()
    {
        QFETCH(Module1, song);
        QFETCH(int, first);
        QFETCH(int, key);
        QFETCH(int, shift);
        QFETCH(GridChange, expected);
        checkChange(song,
            GridKeyCommand(
                song, first, static_cast<std::int16_t>(key), static_cast<std::int16_t>(shift)),
            expected);
    }

    void deleteCommand_data()
    {
        addStateColumns();
        QTest::addColumn<GridChange>("expected");
        auto row = [](const char* name, const Module1& m, int first, const GridChange& expected) {
            QTest::newRow(name) << m << first << expected;
        };

        const Module1 filled = SongState(10, 4, 3);
        row("filled cell: cleared", filled, 2,
            Expect(filled, 2).write(3, 6, PatternNote(3, 6), 0).redraw());
        // An empty cell still yields a write, from 0 to 0: the grid is redrawn and the song stays
        // the same.
        const Module1 emptyInside = SongState(10, 4, 3).empty(3, 6);
        row("empty cell inside the song: redraw only", emptyInside, 2,
            Expect(emptyInside, 2).write(3, 6, 0, 0).redraw());
        row("cursor step just past the end: nothing", filled, 6, Expect(filled, 6));
        row("cursor step far past the end: nothing", filled, 700, Expect(filled, 700));
        const Module1 onEffects = SongState(10, 4, 6);
        row("effects row: nothing", onEffects, 2, Expect(onEffects, 2));
        const Module1 oneStep = SongState(1, 0, 2).empty(2, 0);
        row("empty cell of a one-step song: nothing", oneStep, 0, Expect(oneStep, 0));
        // Step 0 is an exception to the redraw for empty cells: nothing at all is reported.
        const Module1 emptyFirst = SongState(5, 0, 1).empty(1, 0);
        row("empty cell of step 0 in a longer song: nothing", emptyFirst, 0, Expect(emptyFirst, 0));

        // The last step (9) is dropped with the notes of its other five tracks, the cursor
        // moves onto step 8 and clears the cursor track's note there.
        const Module1 lastEmpty = SongState(10, 4, 3).empty(3, 9);
        // 5 + 4 = 9 is the last step. Track 3 is left out of the dropped notes since its cell is
        // already empty; the others are recorded with their old codes so that a revert can restore
        // them.
        Expect drop(lastEmpty, 5);
        for (int t : { 0, 1, 2, 4, 5 })
            drop.write(t, 9, PatternNote(t, 9), 0);
        drop.length(9).cursor(3, 3).write(3, 8, PatternNote(3, 8), 0).redraw();
        row("empty last-step cell: step dropped, cursor left, its cell cleared", lastEmpty, 5,
            drop);

        // With the cursor in column 0 the view moves instead, from 9 to 8, which again puts the
        // cursor on the new last step, 8. The dropped step was empty, so it adds no writes.
        const Module1 lastStepEmpty = SongState(10, 0, 0).emptyStep(9);
        row("wholly empty last step in column 0: dropped, view scrolls left", lastStepEmpty, 9,
            Expect(lastStepEmpty, 9).length(9).first(8).write(0, 8, PatternNote(0, 8), 0).redraw());
        // The cell reached on step 0 is empty too, yet it is only cleared: the command drops one
        // step and does not go on from there.
        const Module1 twoSteps = SongState(2, 1, 5).emptyStep(1).empty(5, 0);
        row("shortening to one step clears an empty cell", twoSteps, 0,
            Expect(twoSteps, 0).length(1).cursor(0, 5).write(5, 0, 0, 0).redraw());
    }

    void deleteCommand()
    {
        QFETCH(Module1, song);
        QFETCH(int, first);
        QFETCH(GridChange, expected);
        checkChange(song, GridDeleteCommand(song, first), expected);
    }

    void mouse_data()
    {
        addStateColumns();
        QTest::addColumn<int>("button");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<GridChange>("expected");
        auto row = [](const char* name, const Module1& m, int first, int button, float x, float y,
                       const GridChange& expected) {
            QTest::newRow(name) << m << first << button << x << y << expected;
        };

        // Button values are bits: 1 left, 2 right, 4 middle.
        const Module1 s = SongState(20, 4, 2);
        row("left on the cursor cell: nothing", s, 0, 1, MidX(4), MidY(2), Expect(s, 0));
        // The point (139.5, 71.5) lies on the separator pixels, which belong to the cell on their
        // left and above; column 5 begins at 140 and row 3 at 72.
        row("left on the cursor cell's last pixel: nothing", s, 0, 1, 28 * 5 - 0.5F, 24 * 3 - 0.5F,
            Expect(s, 0));
        row("left elsewhere selects", s, 0, 1, MidX(9), MidY(5),
            Expect(s, 0).cursor(9, 5).redraw());
        row("left on the effects row selects it", s, 0, 1, MidX(2), MidY(6),
            Expect(s, 0).cursor(2, 6).redraw());
        row("right on the cursor cell marks it again", s, 3, 2, MidX(4), MidY(2),
            Expect(s, 3).write(2, 7, PatternNote(2, 7), kCellKeyOff).redraw());
        row("middle clears", s, 0, 4, MidX(1), MidY(0),
            Expect(s, 0).cursor(1, 0).write(0, 1, PatternNote(0, 1), 0).redraw());
        // 15 + 12 = step 27, so the length becomes 28; steps 20 to 26 are added empty and need no
        // writes.
        row("right past the end grows the song", s, 15, 2, MidX(12), MidY(3),
            Expect(s, 15).cursor(12, 3).length(28).write(3, 27, 0, kCellKeyOff).redraw());
        row("middle past the end grows the song with empty steps", s, 500, 4, MidX(0), MidY(1),
            Expect(s, 500).cursor(0, 1).length(501).write(1, 500, 0, 0).redraw());
        // 30 + 3 is past the end, but the effects row holds no track cell, so the song must not
        // grow.
        row("right on the effects row only selects", s, 30, 2, MidX(3), MidY(6),
            Expect(s, 30).cursor(3, 6).redraw());
        row("middle on the effects row only selects", s, 0, 4, MidX(3), MidY(6),
            Expect(s, 0).cursor(3, 6).redraw());
        // Dividing -0.5 by 24 and cutting off the fraction would give row 0, so the height must be
        // tested or floored before that.
        row("above the grid: nothing", s, 0, 2, MidX(1), -0.5F, Expect(s, 0));
        row("below the effects row: nothing", s, 0, 2, MidX(1), 168.0F, Expect(s, 0));
        row("far below: nothing", s, 0, 4, MidX(1), 1e30F, Expect(s, 0));
        row("NaN height: nothing", s, 0, 2, MidX(1), kNaN, Expect(s, 0));
        row("left of column 0 scrolls left", s, 3, 1, -5.0F, MidY(1),
            Expect(s, 3).cursor(0, 1).first(2).redraw());
        row("left of column 0 at step 0 selects column 0", s, 0, 1, -5.0F, MidY(1),
            Expect(s, 0).cursor(0, 1).redraw());
        // NaN height is refused, whereas NaN width is taken as left of column 0, with the scroll
        // from 7 to 6 that this brings.
        row("far left, NaN width: column 0 and a scroll", s, 7, 1, kNaN, MidY(3),
            Expect(s, 7).cursor(0, 3).first(6).redraw());
        row("right of column 15 scrolls right", s, 3, 1, MidX(16), MidY(1),
            Expect(s, 3).cursor(15, 1).first(4).redraw());
        row("right of column 15 at 985 stays", s, 985, 1, 1e30F, MidY(1),
            Expect(s, 985).cursor(15, 1).redraw());
        // The mark uses the view after the scroll: 4 + 15 = 19, not 18. That is the last of the 20
        // steps, so the song does not grow.
        row("right button right of column 15 marks after the scroll", s, 3, 2, MidX(20), MidY(4),
            Expect(s, 3)
                .cursor(15, 4)
                .first(4)
                .write(4, 19, PatternNote(4, 19), kCellKeyOff)
                .redraw());
        row("right button left of column 0 marks after the scroll", s, 9, 2, -100.0F, MidY(0),
            Expect(s, 9)
                .cursor(0, 0)
                .first(8)
                .write(0, 8, PatternNote(0, 8), kCellKeyOff)
                .redraw());
        // 3 is left and right together; marking and clearing need exactly 2 or 4, so combined
        // buttons act like a selecting click.
        row("left and right held: selects, no mark", s, 0, 3, MidX(6), MidY(1),
            Expect(s, 0).cursor(6, 1).redraw());
        row("all three held on the cursor cell: nothing", s, 0, 7, MidX(4), MidY(2), Expect(s, 0));
    }

    void mouse()
    {
        QFETCH(Module1, song);
        QFETCH(int, first);
        QFETCH(int, button);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(GridChange, expected);
        checkChange(
            song, GridMouseCommand(song, first, static_cast<std::int16_t>(button), x, y), expected);
    }

    void drag_data()
    {
        addStateColumns();
        QTest::addColumn<int>("buttons");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<GridChange>("expected");
        auto row = [](const char* name, const Module1& m, int first, int buttons, float x, float y,
                       const GridChange& expected) {
            QTest::newRow(name) << m << first << buttons << x << y << expected;
        };

        const Module1 s = SongState(20, 4, 2);
        row("no button over another cell: nothing", s, 0, 0, MidX(9), MidY(5), Expect(s, 0));
        row("no button left of the grid: nothing", s, 5, 0, -40.0F, MidY(1), Expect(s, 5));
        row("left inside the cursor cell: nothing", s, 0, 1, MidX(4) + 3, MidY(2) - 3,
            Expect(s, 0));
        row("left into the next cell follows", s, 0, 1, MidX(5), MidY(2),
            Expect(s, 0).cursor(5, 2).redraw());
        row("left past the right edge scrolls", s, 10, 1, MidX(17), MidY(0),
            Expect(s, 10).cursor(15, 0).first(11).redraw());
        // Unlike the left button, the right one writes while the pointer stays in the cursor cell,
        // so a move inside it marks again.
        row("right inside the cursor cell marks", s, 0, 2, MidX(4) + 3, MidY(2),
            Expect(s, 0).write(2, 4, PatternNote(2, 4), kCellKeyOff).redraw());
        row("middle inside the cursor cell clears", s, 0, 4, MidX(4), MidY(2),
            Expect(s, 0).write(2, 4, PatternNote(2, 4), 0).redraw());
        row("right and middle held: follows, no write", s, 0, 6, MidX(8), MidY(0),
            Expect(s, 0).cursor(8, 0).redraw());
    }

    void drag()
    {
        QFETCH(Module1, song);
        QFETCH(int, first);
        QFETCH(int, buttons);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(GridChange, expected);
        checkChange(
            song, GridDragCommand(song, first, static_cast<std::int16_t>(buttons), x, y), expected);
    }

    void pianoNoteEntry_data()
    {
        addStateColumns();
        QTest::addColumn<int>("code");
        QTest::addColumn<GridChange>("expected");
        auto row = [](const char* name, const Module1& m, int first, int code,
                       const GridChange& expected) {
            QTest::newRow(name) << m << first << code << expected;
        };

        const Module1 s = SongState(20, 4, 2);
        // Replacing a cell inside the song needs no full redraw; growth does, as the row for the
        // one-step song shows.
        row("inside the song: the cell only, no full redraw", s, 3, 50,
            Expect(s, 3).write(2, 7, PatternNote(2, 7), 50));
        Module1 keyOff = s;
        keyOff.cell(2, 4) = kCellKeyOff;
        row("replaces a key-off mark", keyOff, 0, 125,
            Expect(keyOff, 0).write(2, 4, kCellKeyOff, 125));
        const Module1 start = SongState(1, 5, 0).emptyStep(0);
        // 0 + 5 = step 5, so six steps; only the entered cell is written, as the added ones start
        // empty.
        row("past the end of a one-step song: grows to six steps", start, 0, 1,
            Expect(start, 0).length(6).write(0, 5, 0, 1).redraw());
        const Module1 lastCol = SongState(20, 15, 5);
        row("at the last step possible", lastCol, 9999, 40,
            Expect(lastCol, 9999).length(10015).write(5, 10014, 0, 40).redraw());
        const Module1 effects = SongState(20, 4, 6);
        row("effects row: nothing", effects, 0, 40, Expect(effects, 0));
        row("effects row past the end: nothing, no growth", effects, 100, 40, Expect(effects, 100));
    }

    void pianoNoteEntry()
    {
        QFETCH(Module1, song);
        QFETCH(int, first);
        QFETCH(int, code);
        QFETCH(GridChange, expected);
        checkChange(song, PianoNoteEntry(song, first, code), expected);
    }

    // What undo needs to tell a command that changed the song from one that only moved.
    void changesSong()
    {
        const Module1 s = SongState(20, 4, 2);
        QVERIFY(!GridKeyCommand(s, 0, kKeyRight, 2).changesSong());
        QVERIFY(GridKeyCommand(s, 0, kKeyRight, 2).acts());
        QVERIFY(!GridMouseCommand(s, 0, 4, MidX(3), MidY(6)).changesSong());
        QVERIFY(GridMouseCommand(s, 0, 2, MidX(3), MidY(1)).changesSong());
        // 40 + 3 = step 43 lengthens the song to 44; the write itself is 0 to 0, so the length
        // must count as a change.
        QVERIFY(GridMouseCommand(s, 40, 4, MidX(3), MidY(1)).changesSong()); // growth alone
        Module1 marked = s;
        marked.cell(2, 4) = kCellKeyOff;
        // The cell already holds the mark, so the write has equal before and after codes and
        // leaves nothing to undo.
        QVERIFY(!GridMouseCommand(marked, 0, 2, MidX(4), MidY(2)).changesSong());
        QVERIFY(!GridKeyCommand(s, 0, 65, 0).acts());
    }
};

// No application object is created: these tests use no widgets or events.
QTEST_APPLESS_MAIN(GridCommandsTest)
#include "tst_grid_commands.moc"
