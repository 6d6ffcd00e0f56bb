// Note entry from the piano keyboard through real pointer events on a shown main window:
// what a press, a drag and a release do to the song, the cursor, the view and the focus.
#include "piano_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

#include <vector>

Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

const QRgb kGreen = Rgb(0, 255, 0);
const QRgb kNote = Rgb(0, 0, 192);
const QRgb kBlack = Rgb(0, 0, 0);

// What the window shows on the screen inside a rectangle of the window's coordinates.
QImage OnScreen(Form1& form, const QRect& rect)
{
    return form.screen()
        ->grabWindow(form.winId(), rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool InsideCell(int x, int y, int column, int row) { return CellRect(column, row).contains(x, y); }

} // namespace

class PianoEntryTest : public QObject {
    Q_OBJECT

private slots:
    // A right-click enters the note on the press and advances on the release; where
    // nothing can be entered, the release still advances.
    void rightClick_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("first");
        QTest::addColumn<QPoint>("key");
        QTest::addColumn<int>("code"); // 0: nothing entered
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("colAfter");
        QTest::addColumn<int>("firstAfter");

        QTest::newRow("white key, mid-grid")
            << 2 << 3 << 0 << WhiteKey(1, 0) << EncodeNote(1, 0, 0) << "C 1" << 4 << 0;
        QTest::newRow("black key, column 0")
            << 0 << 0 << 0 << BlackKey(0, 3) << EncodeNote(0, 3, 1) << "F#0" << 1 << 0;
        QTest::newRow("column 15 scrolls the view instead")
            << 5 << 15 << 10 << WhiteKey(2, 6) << EncodeNote(2, 6, 0) << "B 2" << 15 << 11;
        QTest::newRow("column 15 at the keyboard scroll stop")
            << 1 << 15 << 985 << BlackKey(1, 5) << EncodeNote(1, 5, 1) << "A#1" << 15 << 985;
        QTest::newRow("effects row: shown, not entered")
            << 6 << 5 << 0 << WhiteKey(1, 2) << 0 << "E 1" << 6 << 0;
        QTest::newRow("x = 0") << 0 << 2 << 0 << QPoint(0, 60) << 0 << "6G#" << 3 << 0;
        QTest::newRow("x = 505") << 0 << 2 << 0 << QPoint(505, 30) << 0 << "6G#" << 3 << 0;
    }
    void rightClick()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, first);
        QFETCH(QPoint, key);
        QFETCH(int, code);
        QFETCH(QString, shown);
        QFETCH(int, colAfter);
        QFETCH(int, firstAfter);

        Form1 form;
        QVERIFY(ShowActive(form));
        GrowSongTo(form.m, first + 20);
        PlaceCursor(form, row, col, first);
        const std::vector<std::int32_t> before = form.m.Song;
        form.Text1->setFocus();
        QCOMPARE(QApplication::focusWidget(), form.Text1);

        PianoPointer pointer(form);
        pointer.press(Qt::RightButton, key);
        QCOMPARE(QApplication::focusWidget(), form.Tracker);
        QCOMPARE(form.Label4->text(), shown);
        QCOMPARE(form.m.CursorCol, col);
        QCOMPARE(form.TrackPos->value(), first);
        if (code != 0) {
            QCOMPARE(form.m.cell(row, first + col), code);
        } else {
            QCOMPARE(form.m.SongLength, first + 20);
            QVERIFY(form.m.Song == before);
        }

        pointer.release(Qt::RightButton, key);
        QCOMPARE(form.m.CursorCol, colAfter);
        QCOMPARE(form.TrackPos->value(), firstAfter);
        QCOMPARE(form.m.CursorRow, row);
        if (code != 0)
            QCOMPARE(form.m.cell(row, first + col), code); // the note stays where it was entered
        else
            QVERIFY(form.m.Song == before);
    }

    // Two quick right-clicks, which the window system reports as a double click, still
    // enter two notes in two cells.
    void fastDoubleRightClick()
    {
        Form1 form;
        QVERIFY(ShowActive(form));
        GrowSongTo(form.m, 8);
        PlaceCursor(form, 1, 2, 0);
        PianoPointer pointer(form);
        QTest::mouseDClick(
            form.windowHandle(), Qt::RightButton, {}, pointer.inWindow(WhiteKey(0, 6)));
        QCOMPARE(form.m.cell(1, 2), EncodeNote(0, 6, 0));
        QCOMPARE(form.m.cell(1, 3), EncodeNote(0, 6, 0));
        QCOMPARE(form.m.cell(1, 4), kCellEmpty);
        QCOMPARE(form.m.CursorCol, 4);
    }

    // With a button held, every key the pointer slides over replaces the one cursor cell;
    // only the release of the right button moves the cursor.
    void dragAcrossKeys_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("advance");
        QTest::newRow("left") << Qt::LeftButton << 0;
        QTest::newRow("middle") << Qt::MiddleButton << 0;
        QTest::newRow("right") << Qt::RightButton << 1;
    }
    void dragAcrossKeys()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, advance);

        Form1 form;
        QVERIFY(ShowActive(form));
        GrowSongTo(form.m, 10);
        PlaceCursor(form, 3, 4, 0);
        form.m.cell(3, 5) = kCellKeyOff;
        const std::int64_t grids = form.drawGridCount();

        struct Key {
            QPoint at;
            std::int32_t code;
            const char* text;
        };
        const Key path[] = {
            { WhiteKey(0, 0), EncodeNote(0, 0, 0), "C 0" },
            { WhiteKey(0, 1), EncodeNote(0, 1, 0), "D 0" },
            { BlackKey(0, 1), EncodeNote(0, 1, 1), "D#0" },
            { WhiteKey(0, 2), EncodeNote(0, 2, 0), "E 0" },
            { WhiteKey(0, 3), EncodeNote(0, 3, 0), "F 0" },
        };
        PianoPointer pointer(form);
        for (std::size_t i = 0; i < std::size(path); ++i) {
            if (i == 0)
                pointer.press(button, path[i].at);
            else
                pointer.move(path[i].at);
            QCOMPARE(form.m.cell(3, 4), path[i].code);
            QCOMPARE(form.Label4->text(), QString(path[i].text));
            QCOMPARE(form.m.CursorCol, 4);
            QCOMPARE(form.m.CursorRow, 3);
        }
        pointer.release(button, path[std::size(path) - 1].at);
        QCOMPARE(form.m.CursorCol, 4 + advance);
        QCOMPARE(form.m.cell(3, 4), EncodeNote(0, 3, 0)); // the last key before the release
        QCOMPARE(form.m.cell(3, 5), kCellKeyOff);
        QCOMPARE(form.m.cell(2, 4), kCellEmpty);
        QCOMPARE(form.m.SongLength, 10);
        // Inside the song neither the press nor the moves ran a full redraw; the release of
        // the right button ran one for the cursor's move.
        QCOMPARE(form.drawGridCount(), grids + advance);
    }

    // A held-button move inside the song repaints the cursor cell alone, and leaves it
    // exactly as a full redraw would draw it.
    void heldMoveRepaintsOnlyTheCell()
    {
        Form1 form;
        QVERIFY(ShowActive(form));
        GrowSongTo(form.m, 16);
        form.m.cell(0, 2) = EncodeNote(4, 6, 0);
        form.m.cell(1, 7) = EncodeNote(5, 5, 1); // the cursor cell, about to be replaced
        form.m.cell(2, 7) = kCellKeyOff;
        form.m.cell(1, 8) = EncodeNote(0, 0, 1);
        PlaceCursor(form, 1, 7, 0);

        const QImage before = form.Tracker->image.copy();
        const std::int64_t grids = form.drawGridCount();
        PianoPointer pointer(form);
        pointer.press(Qt::LeftButton, WhiteKey(2, 4));
        pointer.move(BlackKey(1, 0));
        QCOMPARE(form.drawGridCount(), grids);
        QCOMPARE(form.m.cell(1, 7), EncodeNote(1, 0, 1));

        const QImage moved = form.Tracker->image.copy();
        int changed = 0;
        for (int y = 0; y < moved.height(); ++y) {
            for (int x = 0; x < moved.width(); ++x) {
                if (moved.pixel(x, y) == before.pixel(x, y))
                    continue;
                ++changed;
                if (!InsideCell(x, y, 7, 1))
                    QFAIL(qPrintable(
                        QString("pixel (%1, %2) outside the cell changed").arg(x).arg(y)));
            }
        }
        QVERIFY(changed > 0); // "A#5" became "C#1"
        // The screen shows the new cell once the pending repaint has run.
        const QRect cell = CellRect(7, 1);
        const QPoint cellOnScreen
            = form.Tracker->mapTo(&form, form.Tracker->contentsRect().topLeft() + cell.topLeft());
        QTRY_VERIFY(OnScreen(form, QRect(cellOnScreen, cell.size())) == moved.copy(cell));

        form.FullRedraw();
        for (int y = 0; y < moved.height(); ++y)
            for (int x = 0; x < moved.width(); ++x)
                QCOMPARE(moved.pixel(x, y), form.Tracker->image.pixel(x, y));
        pointer.release(Qt::LeftButton, BlackKey(1, 0));
    }

    // A press with the cursor past the song's end grows the song to the cursor step with one
    // full redraw, and the note shows in its cell.
    void pressPastTheEndGrowsTheSong_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::newRow("left, column 5 of a one-step song") << Qt::LeftButton << 0 << 5 << 0;
        QTest::newRow("right, column 5 of a one-step song") << Qt::RightButton << 0 << 5 << 4;
        QTest::newRow("middle, column 15") << Qt::MiddleButton << 0 << 15 << 5;
        QTest::newRow("view scrolled to 500, column 3") << Qt::LeftButton << 500 << 3 << 2;
    }
    void pressPastTheEndGrowsTheSong()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, first);
        QFETCH(int, col);
        QFETCH(int, row);

        Form1 form;
        QVERIFY(ShowActive(form));
        form.m.cell(1, 0) = EncodeNote(3, 4, 0);
        PlaceCursor(form, row, col, first);
        const std::int64_t grids = form.drawGridCount();
        const std::int32_t step = first + col;

        PianoPointer pointer(form);
        pointer.press(button, BlackKey(2, 4));
        QCOMPARE(form.drawGridCount(), grids + 1);
        QCOMPARE(form.m.SongLength, step + 1);
        QCOMPARE(form.m.cell(row, step), EncodeNote(2, 4, 1));
        QCOMPARE(form.m.cell(1, 0), EncodeNote(3, 4, 0));
        for (std::int32_t s = 1; s < step; ++s)
            for (std::int32_t t = 0; t < Module1::kTracks; ++t)
                QCOMPARE(form.m.cell(t, s), kCellEmpty);

        // "G#2" in the grid's text colour on the green box, with nothing else in the cell.
        const int x0 = CellRect(col, row).x();
        const int y0 = CellRect(col, row).y();
        QCOMPARE(GridPixel(form, x0, y0), kGreen);
        QCOMPARE(GridPixel(form, x0 + 1, y0 + 21), kGreen);
        QCOMPARE(GridPixel(form, std::min(x0 + 25, 444), y0 + 21), kGreen);
        QVERIFY(CountInCell(form, col, row, kNote) > 20);
        QCOMPARE(CountInCell(form, col, row, kNote) + CountInCell(form, col, row, kGreen),
            (std::min(x0 + 25, 444) - x0 + 1) * 22);
        for (int y = y0; y <= y0 + 21; ++y)
            for (int x = x0; x < x0 + 2; ++x)
                QCOMPARE(GridPixel(form, x, y), kGreen); // the text starts 2 pixels in
        // The grid now shows the song up to the cursor column: nothing black before it, the
        // cursor row green across the song, black after it.
        QCOMPARE(GridPixel(form, x0 - 28 + 10, y0 + 10), kGreen);
        if (col < 15)
            QCOMPARE(GridPixel(form, x0 + 28 + 10, y0 + 10), kBlack);
        pointer.release(button, BlackKey(2, 4));
    }

    // Moving the pointer onto the keyboard takes the focus to the grid, and the Tempo
    // field's rule runs as its focus leaves.
    void tempoRuleRunsWhenThePointerReachesTheKeyboard_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("100") << "100"
                             << "64";
        QTest::newRow("abc") << "abc"
                             << "1";
        QTest::newRow("12.7") << "12.7"
                              << "12";
    }
    void tempoRuleRunsWhenThePointerReachesTheKeyboard()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Form1 form;
        QVERIFY(ShowActive(form));
        form.Text3->setFocus();
        form.Text3->selectAll();
        QTest::keyClicks(form.Text3, typed);
        QCOMPARE(form.Text3->text(), typed);

        PianoPointer pointer(form);
        pointer.move(QPoint(250, -30)); // over the octave range caption
        QCOMPARE(QApplication::focusWidget(), form.Text3);
        pointer.move(WhiteKey(1, 3));
        QCOMPARE(QApplication::focusWidget(), form.Tracker);
        QCOMPARE(form.Text3->text(), shown);
        QCOMPARE(form.Label4->text(), QString("F 1"));
        QCOMPARE(form.m.SongLength, 1);
        QCOMPARE(form.m.cell(0, 0), kCellEmpty); // no button held: nothing entered
    }

    // Over the keyboard's two end columns nothing is shown or entered, but the grid still
    // gets the focus.
    void endColumns_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<Qt::MouseButton>("button"); // NoButton: a move
        QTest::newRow("x = 0, move") << 0 << Qt::NoButton;
        QTest::newRow("x = 0, left press") << 0 << Qt::LeftButton;
        QTest::newRow("x = 505, move") << 505 << Qt::NoButton;
        QTest::newRow("x = 505, middle press") << 505 << Qt::MiddleButton;
    }
    void endColumns()
    {
        QFETCH(int, x);
        QFETCH(Qt::MouseButton, button);
        Form1 form;
        QVERIFY(ShowActive(form));
        PlaceCursor(form, 0, 4, 0);
        form.OctaveSel->setFocus();
        const std::int64_t grids = form.drawGridCount();

        PianoPointer pointer(form);
        for (int y : { 5, 50 }) {
            if (button == Qt::NoButton)
                pointer.move(QPoint(x, y));
            else
                pointer.click(button, QPoint(x, y));
            QCOMPARE(QApplication::focusWidget(), form.Tracker);
            QCOMPARE(form.Label4->text(), QString("6G#"));
            QCOMPARE(form.m.SongLength, 1);
            QCOMPARE(form.m.cell(0, 0), kCellEmpty);
            QCOMPARE(form.m.CursorCol, 4);
            QCOMPARE(form.drawGridCount(), grids);
            form.OctaveSel->setFocus();
        }
    }

    // The octave selector renames the pictured octaves and moves later entries only.
    void octaveSelChangesCaptionAndLaterEntries()
    {
        Form1 form;
        QVERIFY(ShowActive(form));
        QCOMPARE(form.Label3[1]->text(), QString("Octave 0-2"));
        PianoPointer pointer(form);
        pointer.click(Qt::RightButton, WhiteKey(1, 0));
        QCOMPARE(form.m.cell(0, 0), EncodeNote(1, 0, 0));

        const QImage grid = form.Tracker->image.copy();
        const std::int64_t grids = form.drawGridCount();
        // Two clicks on the selector's right arrow.
        QScrollBar* bar = form.OctaveSel;
        const QPoint arrow = bar->mapTo(&form, QPoint(bar->width() - 4, bar->height() / 2));
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, arrow);
        QCOMPARE(form.Label3[1]->text(), QString("Octave 1-3"));
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, arrow);
        QCOMPARE(bar->value(), 2);
        QCOMPARE(form.Label3[1]->text(), QString("Octave 2-4"));
        QCOMPARE(form.m.cell(0, 0), EncodeNote(1, 0, 0));
        QCOMPARE(form.m.SongLength, 1);
        QCOMPARE(form.Label4->text(), QString("C 1"));
        QCOMPARE(form.drawGridCount(), grids);
        QVERIFY(form.Tracker->image == grid);

        // The same key now enters two octaves higher, in the next cell.
        pointer.click(Qt::RightButton, WhiteKey(1, 0));
        QCOMPARE(form.Label4->text(), QString("C 3"));
        QCOMPARE(form.m.cell(0, 1), EncodeNote(3, 0, 0));
        QCOMPARE(form.m.cell(0, 0), EncodeNote(1, 0, 0));
    }

    // While the selector's thumb is dragged the caption keeps its text; the release sets it.
    void octaveSelThumbDrag()
    {
        Form1 form;
        QVERIFY(ShowActive(form));
        QScrollBar* bar = form.OctaveSel;
        const QPoint from
            = bar->mapTo(&form, ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center());
        const QPoint to = from + QPoint(bar->width() / 2, 0);
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, from);
        QTest::mouseMove(form.windowHandle(), from + QPoint(10, 0));
        QTest::mouseMove(form.windowHandle(), to);
        QVERIFY(bar->isSliderDown());
        QVERIFY(bar->value() > 0);
        QCOMPARE(form.Label3[1]->text(), QString("Octave 0-2"));
        QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, to);
        const int v = bar->value();
        QVERIFY(v > 0);
        QCOMPARE(form.Label3[1]->text(), QString("Octave %1-%2").arg(v).arg(v + 2));
    }

    // A press captures the pointer: moves beyond the picture still reach the keyboard, above
    // or below it as the white key at that x, past its ends as nothing, and the release
    // anywhere ends the capture.
    void pointerCapture_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("outside");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("advance");

        const int pressed = EncodeNote(1, 2, 0); // E 1, where every drag starts
        QTest::newRow("left, above a black key's columns")
            << Qt::LeftButton << QPoint(20, -6) << EncodeNote(0, 0, 0) << "C 0" << 0;
        QTest::newRow("left, below")
            << Qt::LeftButton << QPoint(44, 76) << EncodeNote(0, 1, 0) << "D 0" << 0;
        QTest::newRow("right, above, released there")
            << Qt::RightButton << QPoint(190, -10) << EncodeNote(1, 0, 0) << "C 1" << 1;
        QTest::newRow("middle, far below")
            << Qt::MiddleButton << QPoint(300, 79) << EncodeNote(1, 5, 0) << "A 1" << 0;
        QTest::newRow("left, past the left end")
            << Qt::LeftButton << QPoint(-3, 30) << pressed << "E 1" << 0;
        QTest::newRow("right, past the right end, released there")
            << Qt::RightButton << QPoint(508, 30) << pressed << "E 1" << 1;
    }
    void pointerCapture()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, outside);
        QFETCH(int, code);
        QFETCH(QString, shown);
        QFETCH(int, advance);

        Form1 form;
        QVERIFY(ShowActive(form));
        GrowSongTo(form.m, 8);
        PlaceCursor(form, 2, 6, 0);
        QVERIFY(!form.Piano->rect().contains(outside));
        QVERIFY(form.rect().contains(PianoPointer(form).inWindow(outside)));

        PianoPointer pointer(form);
        pointer.press(button, WhiteKey(1, 2));
        QCOMPARE(form.m.cell(2, 6), EncodeNote(1, 2, 0));
        pointer.move(outside + QPoint(0, outside.y() < 0 ? 2 : -2));
        pointer.move(outside);
        QCOMPARE(form.m.cell(2, 6), code);
        QCOMPARE(form.Label4->text(), shown);
        QCOMPARE(form.m.CursorCol, 6);

        pointer.release(button, outside);
        QCOMPARE(form.m.CursorCol, 6 + advance);
        QCOMPARE(form.m.cell(2, 6), code);
        // Released, the pointer over other controls no longer reaches the keyboard.
        pointer.move(QPoint(400, -8));
        QCOMPARE(form.Label4->text(), shown);
    }
};

QTEST_MAIN(PianoEntryTest)
#include "tst_piano_entry.moc"
