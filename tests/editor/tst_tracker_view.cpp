// Pixel tests of the grid view, at the coordinates the grid's geometry fixes.
#include "form1_fixture.h"

#include "song/cell_codes.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>

namespace {

const QRgb kBackground = Rgb(0, 255, 255);
const QRgb kLight = Rgb(255, 255, 250);
const QRgb kBeat = Rgb(180, 0, 90);
const QRgb kBlack = Rgb(0, 0, 0);
const QRgb kGreen = Rgb(0, 255, 0);
const QRgb kNote = Rgb(0, 0, 192);
const QRgb kKeyOff = Rgb(180, 30, 0);

} // namespace

class TrackerViewTest : public QObject {
    Q_OBJECT

private slots:
    void startView()
    {
        Form1 form;
        // The separator right of column 0 is light; everything right of it is black.
        QCOMPARE(GridPixel(form, 26, 5), kLight);
        QCOMPARE(GridPixel(form, 27, 5), kLight);
        QCOMPARE(GridPixel(form, 28, 5), kBlack);
        QCOMPARE(GridPixel(form, 300, 100), kBlack);
        QCOMPARE(GridPixel(form, 444, 164), kBlack);
        // Six row separators cross the whole width, the black area included.
        for (int t = 1; t <= 6; ++t) {
            for (int x : { 0, 25, 26, 28, 200, 444 }) {
                QCOMPARE(GridPixel(form, x, 24 * t - 2), kBeat);
                QCOMPARE(GridPixel(form, x, 24 * t - 1), kBeat);
            }
        }
        // All seven cells of column 0 are the green cursor column, with no text.
        for (int r = 0; r < 7; ++r)
            QCOMPARE(CountInCell(form, 0, r, kGreen), r == 6 ? 26 * 21 : 26 * 22);
        QCOMPARE(GridPixel(form, 0, 0), kGreen);
        QCOMPARE(GridPixel(form, 25, 21), kGreen);
        // Nothing is drawn below the effects row: its last interior row is clipped.
        QCOMPARE(GridPixel(form, 10, 164), kGreen);
    }

    void beatLines_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("first");
        QTest::addColumn<QList<int>>("beatSeparators"); // separators i (1..15) drawn as beat lines
        QTest::newRow("spacing 4") << 4 << 0 << QList<int> { 4, 8, 12 };
        QTest::newRow("spacing 0: every line")
            << 0 << 0 << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
        QTest::newRow("spacing 1: every line")
            << 1 << 0 << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
        QTest::newRow("first step 2") << 4 << 2 << QList<int> { 2, 6, 10, 14 };
        QTest::newRow("spacing 3, first step 7") << 3 << 7 << QList<int> { 2, 5, 8, 11, 14 };
    }
    void beatLines()
    {
        QFETCH(int, spacing);
        QFETCH(int, first);
        QFETCH(QList<int>, beatSeparators);
        Form1 form;
        form.m.CursorCol = 15;
        form.m.ExtendSongToCursor(100); // long enough for no black area
        form.m.CursorCol = 0;
        form.m.BeatSpacing = spacing;
        ScrollTo(form, first);
        form.FullRedraw();
        for (int i = 1; i <= 15; ++i) {
            const QRgb expected = beatSeparators.contains(i) ? kBeat : kLight;
            QCOMPARE(GridPixel(form, 28 * i - 2, 30), expected);
            QCOMPARE(GridPixel(form, 28 * i - 1, 164), expected);
        }
    }

    void pastTheSongsEnd_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("firstBlackColumn"); // 16: no black area
        QTest::newRow("ends exactly at column 15") << 10 << 25 << 15;
        QTest::newRow("sixteen steps on view") << 10 << 26 << 16;
        QTest::newRow("ends at column 3") << 0 << 3 << 3;
        QTest::newRow("first step past the end") << 40 << 25 << 1;
    }
    void pastTheSongsEnd()
    {
        QFETCH(int, first);
        QFETCH(int, length);
        QFETCH(int, firstBlackColumn);
        Form1 form;
        form.m.CursorCol = 0;
        form.m.ExtendSongToCursor(length - 1);
        QCOMPARE(form.m.SongLength, length);
        form.m.CursorCol = 7;
        form.m.CursorRow = 2;
        for (int t = 0; t < 6; ++t)
            for (int s = 0; s < length; ++s)
                form.m.cell(t, s) = EncodeNote(3, 0, 0);
        ScrollTo(form, first);
        form.FullRedraw();
        for (int c = 0; c < 16; ++c) {
            if (c == 7)
                continue; // the cursor column is drawn everywhere
            const bool black = c >= firstBlackColumn;
            QCOMPARE(GridPixel(form, 28 * c + 24, 24 * 4 + 20) == kBlack, black);
            // Cell texts only for steps inside the song.
            QCOMPARE(CountInCell(form, c, 0, kNote) > 0, first + c < length);
        }
        // The cursor row stops at the song's end; the cursor column crosses the black area.
        QCOMPARE(GridPixel(form, 28 * 7 + 24, 24 * 5 + 20), kGreen);
        if (firstBlackColumn <= 15)
            QCOMPARE(GridPixel(form, 28 * 15 + 10, 24 * 2 + 20), kBlack);
        if (first >= length) {
            // Column 0 is never blackened, and no cursor row or texts are drawn.
            QCOMPARE(GridPixel(form, 10, 24 * 2 + 10), kBackground);
            QCOMPARE(CountInCell(form, 0, 0, kNote), 0);
        }
    }

    void cellTexts()
    {
        Form1 form;
        form.m.CursorCol = 5;
        form.m.ExtendSongToCursor(0);
        form.m.CursorCol = 4;
        form.m.CursorRow = 3;
        form.m.cell(0, 1) = kCellKeyOff; // visited before the note below it
        form.m.cell(1, 1) = EncodeNote(2, 3, 1);
        form.m.cell(2, 4) = EncodeNote(0, 0, 0); // on the green cursor column
        form.FullRedraw();
        QVERIFY(CountInCell(form, 1, 0, kKeyOff) > 0);
        QCOMPARE(CountInCell(form, 1, 0, kNote), 0);
        QVERIFY(CountInCell(form, 1, 1, kNote) > 0);
        QCOMPARE(CountInCell(form, 1, 1, kKeyOff), 0);
        // Text over the cursor keeps the green around its glyphs (transparent background).
        QVERIFY(CountInCell(form, 4, 2, kNote) > 0);
        QVERIFY(CountInCell(form, 4, 2, kGreen) > 26 * 22 / 2);
        // The key-off mark is " X ": its glyph stands in the middle character only.
        for (int y = 0; y < 22; ++y)
            for (int x = 28 + 2; x < 28 + 2 + 8; ++x)
                QVERIFY(GridPixel(form, x, y) != kKeyOff);
        // Empty cells draw nothing.
        QCOMPARE(CountInCell(form, 2, 5, kNote), 0);
    }

    void cellTextAtItsPlace()
    {
        // The cell text's top-left corner stands at (28c + 2, 24r), drawn in the grid's font.
        Form1 form;
        form.m.CursorCol = 3;
        form.m.ExtendSongToCursor(0);
        form.m.CursorRow = 5;
        form.m.cell(2, 3) = EncodeNote(2, 3, 1);
        form.FullRedraw();
        QImage expected(26, 22, QImage::Format_RGB32);
        expected.fill(QColor(0, 255, 0)); // the cursor column under the text
        {
            QPainter painter(&expected);
            painter.setFont(form.Tracker->font());
            painter.setPen(QColor(0, 0, 192));
            painter.drawText(QPoint(2, painter.fontMetrics().ascent()), "F#2");
        }
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 26; ++x)
                QCOMPARE(GridPixel(form, 28 * 3 + x, 24 * 2 + y), expected.pixel(x, y) & 0xFFFFFF);
    }

    void ruler_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("text");
        QTest::newRow("start")
            << 0 << " 0   1   2   3   4   5   6   7   8   9   10  11  12  13  14  15 ";
        QTest::newRow("990") << 990
                             << " 990 991 992 993 994 995 996 997 998 999 100 100 100 100 100 100";
    }
    void ruler()
    {
        QFETCH(int, first);
        QFETCH(QString, text);
        Form1 form;
        QCOMPARE(form.Label3[0]->text(),
            QString(" 0   1   2   3   4   5   6   7   8   9   10  11  12  13  14  15"));
        ScrollTo(form, first + 1);
        ScrollTo(form, first);
        QCOMPARE(form.Label3[0]->text(), text);
    }
};

QTEST_MAIN(TrackerViewTest)
#include "tst_tracker_view.moc"
