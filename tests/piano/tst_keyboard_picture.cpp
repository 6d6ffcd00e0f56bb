/*
 * Tests the keyboard picture in two steps. A table checks chosen points of KeyboardPixel() against
 * colours written out by hand, and the shipped image is then held to the same function at every
 * pixel. So the table vouches for the function and the function for the image. A last test looks
 * at the image alone and checks its set of colours.
 */
#include "editor/keyboard_picture.h"
#include "picture_reader.h"

#include <QSet>
#include <QTest>

class TestKeyboardPicture : public QObject {
    Q_OBJECT

private slots:
    void layersAtKeyBoundaries_data();
    void layersAtKeyBoundaries();
    void shippedPictureMatchesLayers();
    void shippedPictureHasExactlyFourColours();
};

// The rows sit at edges and overlaps, where the order of the layers shows. In column 24, row 39 is
// grey because the black key covers the separator, and row 50 is black because the key has ended.
void TestKeyboardPicture::layersAtKeyBoundaries_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("colour");

    QTest::newRow("octave line column 0") << 0 << 50 << kKeyboardMagenta;
    QTest::newRow("octave line column 1") << 1 << 0 << kKeyboardMagenta;
    // Magenta wins over the border, which is black at column 100 of the same row.
    QTest::newRow("octave line 168 over the border") << 168 << 71 << kKeyboardMagenta;
    QTest::newRow("octave line 169") << 169 << 20 << kKeyboardMagenta;
    QTest::newRow("octave line 505") << 505 << 35 << kKeyboardMagenta;
    QTest::newRow("C first drawn column") << 2 << 50 << kKeyboardWhite;
    QTest::newRow("C last drawn column") << 23 << 50 << kKeyboardWhite;
    QTest::newRow("separator C|D left") << 24 << 50 << kKeyboardBlack;
    QTest::newRow("separator C|D right") << 25 << 40 << kKeyboardBlack;
    QTest::newRow("D first drawn column") << 26 << 50 << kKeyboardWhite;
    QTest::newRow("separator under C# is grey") << 24 << 39 << kKeyboardGrey;
    // Grey wins over the top border: row 0 is grey at column 17 but black at column 16.
    QTest::newRow("C# first column, top border row") << 17 << 0 << kKeyboardGrey;
    QTest::newRow("C# last column, last row") << 32 << 39 << kKeyboardGrey;
    QTest::newRow("left of C# is the border") << 16 << 0 << kKeyboardBlack;
    QTest::newRow("left of C# is white") << 16 << 10 << kKeyboardWhite;
    QTest::newRow("right of C# is white") << 33 << 10 << kKeyboardWhite;
    QTest::newRow("below C#") << 20 << 40 << kKeyboardWhite;
    QTest::newRow("E|F separator at the top") << 72 << 0 << kKeyboardBlack;
    QTest::newRow("E|F separator high up") << 73 << 10 << kKeyboardBlack;
    QTest::newRow("no black key between E and F") << 70 << 10 << kKeyboardWhite;
    // Octave 2 starts 336 columns in, after two octaves of 168, so this is column 488.
    QTest::newRow("A# of octave 2 last column") << 336 + 152 << 39 << kKeyboardGrey;
    QTest::newRow("B of octave 2 last drawn column") << 336 + 167 << 70 << kKeyboardWhite;
    QTest::newRow("bottom border") << 100 << 71 << kKeyboardBlack;
    QTest::newRow("top border between black keys") << 36 << 0 << kKeyboardBlack;
}

void TestKeyboardPicture::layersAtKeyBoundaries()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, colour);
    QCOMPARE(KeyboardPixel(x, y), colour);
}

void TestKeyboardPicture::shippedPictureMatchesLayers()
{
    const QImage picture(QStringLiteral(":/keyboard.png"));
    QVERIFY(!picture.isNull());
    // The sizes come first because the loop takes its bounds from the constants and would read
    // outside a smaller picture.
    QCOMPARE(picture.width(), kKeyboardWidth);
    QCOMPARE(picture.height(), kKeyboardHeight);
    for (std::int32_t y = 0; y < kKeyboardHeight; ++y) {
        for (std::int32_t x = 0; x < kKeyboardWidth; ++x) {
            // QFAIL leaves the method, so only the first differing pixel is reported, with both
            // colours in hexadecimal.
            if (ColourValueAt(picture, x, y) != KeyboardPixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, the layers give %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(ColourValueAt(picture, x, y), 6, 16, QLatin1Char('0'))
                                     .arg(KeyboardPixel(x, y), 6, 16, QLatin1Char('0'))));
        }
    }
}

void TestKeyboardPicture::shippedPictureHasExactlyFourColours()
{
    const QImage picture(QStringLiteral(":/keyboard.png"));
    QVERIFY(!picture.isNull());
    QSet<std::int32_t> seen;
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        for (std::int32_t x = 0; x < picture.width(); ++x) {
            // A see-through pixel fails here, whatever its colour.
            QCOMPARE(qAlpha(picture.pixel(x, y)), 255);
            seen.insert(ColourValueAt(picture, x, y));
        }
    }
    const QSet<std::int32_t> four { kKeyboardWhite, kKeyboardBlack, kKeyboardGrey,
        kKeyboardMagenta };
    // Equal sets mean that there is no fifth colour and that each of the four occurs at least
    // once.
    QCOMPARE(seen, four);
}

QTEST_GUILESS_MAIN(TestKeyboardPicture)
#include "tst_keyboard_picture.moc"
