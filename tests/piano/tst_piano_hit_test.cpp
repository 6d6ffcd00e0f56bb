/*
 * Tests how a pointer position on the keyboard picture becomes a note. PianoHitTest() takes a
 * position, a base octave and a function that reads a colour, and the tests swap that function:
 * ReadShipped() reads the real picture, while small lambdas give one fixed colour to test the
 * colour rule by itself. The expected keys come from hand-written rows and from KeyFromTable(),
 * which works from columns and rows without looking at a colour. The caption of the octave range
 * is tested separately at the end.
 */
#include "editor/keyboard_picture.h"
#include "editor/piano_hit_test.h"
#include "picture_reader.h"

#include <QTest>

#include <limits>

namespace {

// The keyboard as the main window reads it: the shipped picture from the resources.
const QImage& ShippedPicture()
{
    // Loaded at the first call and kept, so the resource is decoded once for all the reads that
    // follow.
    static const QImage picture(QStringLiteral(":/keyboard.png"));
    return picture;
}

std::int32_t ReadShipped(std::int32_t x, std::int32_t y)
{
    return ColourValueAt(ShippedPicture(), x, y);
}

// The key at picture column x and row y as the keyboard's key table gives it: a black key's
// drawn columns over rows 0-39, else the white key whose columns select it.
struct ExpectedKey {
    std::int32_t letter;
    std::int32_t sharp;
};

// Meant for x from 1 to 504, the columns that select a key. Black keys are tried first because
// they lie over the white ones: column 24 is C# in row 10 but C in row 50.
ExpectedKey KeyFromTable(std::int32_t x, std::int32_t y)
{
    // The - 1 makes column 168 the last of its octave: 167 / 168 is 0, so x0 is 0 and the column
    // stays 168. For x 169, x0 is 168 and the column is 1.
    const std::int32_t x0 = 168 * ((x - 1) / 168);
    const std::int32_t column = x - x0;
    struct BlackKey {
        std::int32_t first, last, letter;
    };
    // Columns count within the octave. Letters 2 and 6, E and B, have no entry because no black
    // key follows them.
    const BlackKey blackKeys[]
        = { { 17, 32, 0 }, { 41, 56, 1 }, { 89, 104, 3 }, { 113, 128, 4 }, { 137, 152, 5 } };
    if (y >= 0 && y <= 39) {
        for (const BlackKey& key : blackKeys) {
            if (column >= key.first && column <= key.last)
                return { key.letter, 1 };
        }
    }
    // Each white key takes 24 columns: 1 to 24 give 0, which is C, and 145 to 168 give 6, which is
    // B.
    return { (column - 1) / 24, 0 };
}

} // namespace

class TestPianoHitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keysOfThePicture_data();
    void keysOfThePicture();
    void everyPixelSelectsItsKey();
    void blackKeyColourRange_data();
    void blackKeyColourRange();
    void strayGreyNeverLeavesTheNoteRange_data();
    void strayGreyNeverLeavesTheNoteRange();
    void unusualCoordinates_data();
    void unusualCoordinates();
    void octaveRangeCaption_data();
    void octaveRangeCaption();
};

// Qt Test runs this first and skips the other tests when it fails, so they can rely on the picture
// being there.
void TestPianoHitTest::initTestCase() { QVERIFY(!ShippedPicture().isNull()); }

void TestPianoHitTest::keysOfThePicture_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("hit");
    // The octave within the picture, 0 to 2, before the base is added.
    QTest::addColumn<int>("pictureOctave");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    // Columns 0 and 505 are outside the keys: nothing is shown.
    QTest::newRow("x 0") << 0.0F << 50.0F << 0 << false << 0 << 0 << "";
    QTest::newRow("x 505") << 505.0F << 50.0F << 0 << false << 0 << 0 << "";
    QTest::newRow("x 505 on a black-key row") << 505.0F << 10.0F << 2 << false << 0 << 0 << "";
    QTest::newRow("x -3") << -3.0F << 50.0F << 0 << false << 0 << 0 << "";
    QTest::newRow("x 600") << 600.0F << 50.0F << 0 << false << 0 << 0 << "";
    // The octave lines read as white keys.
    QTest::newRow("x 1 base 0") << 1.0F << 50.0F << 0 << true << 0 << 1 << "C 0";
    QTest::newRow("x 168") << 168.0F << 50.0F << 0 << true << 0 << 13 << "B 0";
    QTest::newRow("x 169") << 169.0F << 50.0F << 0 << true << 1 << 17 << "C 1";
    QTest::newRow("x 504 base 0") << 504.0F << 50.0F << 0 << true << 2 << 45 << "B 2";
    // The highest note: octave 5 + 2 = 7 and letter 6 give 1 + 16 * 7 + 2 * 6 = 125.
    QTest::newRow("x 504 base 5") << 504.0F << 50.0F << 5 << true << 2 << 125 << "B 7";
    // A separator's two columns are split between its keys.
    QTest::newRow("x 24 below the black keys") << 24.0F << 50.0F << 0 << true << 0 << 1 << "C 0";
    QTest::newRow("x 25 below the black keys") << 25.0F << 50.0F << 0 << true << 0 << 3 << "D 0";
    // Along row 10, across the black keys' edges.
    QTest::newRow("y 10 x 16") << 16.0F << 10.0F << 0 << true << 0 << 1 << "C 0";
    QTest::newRow("y 10 x 17") << 17.0F << 10.0F << 0 << true << 0 << 2 << "C#0";
    QTest::newRow("y 10 x 32") << 32.0F << 10.0F << 0 << true << 0 << 2 << "C#0";
    QTest::newRow("y 10 x 33") << 33.0F << 10.0F << 0 << true << 0 << 3 << "D 0";
    QTest::newRow("y 10 x 88") << 88.0F << 10.0F << 0 << true << 0 << 7 << "F 0";
    QTest::newRow("y 10 x 89") << 89.0F << 10.0F << 0 << true << 0 << 8 << "F#0";
    QTest::newRow("y 10 x 152 A#") << 152.0F << 10.0F << 0 << true << 0 << 12 << "A#0";
    // Down a black key's column.
    QTest::newRow("x 20 y 39") << 20.0F << 39.0F << 0 << true << 0 << 2 << "C#0";
    QTest::newRow("x 20 y 40") << 20.0F << 40.0F << 0 << true << 0 << 1 << "C 0";
    QTest::newRow("x 20 top border") << 20.0F << 0.0F << 0 << true << 0 << 2 << "C#0";
    // The border is black here, which is not the colour of a black key, so this column gives a
    // white key.
    QTest::newRow("x 36 top border") << 36.0F << 0.0F << 0 << true << 0 << 3 << "D 0";
    QTest::newRow("x 72 top border") << 72.0F << 0.0F << 0 << true << 0 << 5 << "E 0";
    QTest::newRow("x 73 top border") << 73.0F << 0.0F << 0 << true << 0 << 7 << "F 0";
    QTest::newRow("x 20 bottom border") << 20.0F << 71.0F << 0 << true << 0 << 1 << "C 0";
    // The base octave shifts every key.
    QTest::newRow("C# picture octave 1 base 2") << 185.0F << 10.0F << 2 << true << 1 << 50 << "C#3";
    // Column 436 is column 100 of octave 2, and 99 / 24 is 4, which is G. The octave is 3 + 2 = 5
    // and the code 1 + 80 + 8 = 89.
    QTest::newRow("G base 3 picture octave 2")
        << 436.0F << 60.0F << 3 << true << 2 << 1 + 16 * 5 + 8 << "G 5";
    // Dragged above or below the picture: the colour reads as -1, a white key.
    QTest::newRow("x 20 y -1") << 20.0F << -1.0F << 0 << true << 0 << 1 << "C 0";
    QTest::newRow("x 20 y -200") << 20.0F << -200.0F << 0 << true << 0 << 1 << "C 0";
    QTest::newRow("x 20 y 72") << 20.0F << 72.0F << 0 << true << 0 << 1 << "C 0";
    QTest::newRow("x 100 y 300 base 1") << 100.0F << 300.0F << 1 << true << 0 << 25 << "G 1";
}

void TestPianoHitTest::keysOfThePicture()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(int, base);
    QFETCH(bool, hit);
    QFETCH(int, pictureOctave);
    QFETCH(int, code);
    QFETCH(QString, text);

    const PianoHit result = PianoHitTest(x, y, base, ReadShipped);
    QCOMPARE(result.hit, hit);
    // The rows for a miss carry zeros and an empty text that are not compared.
    if (!hit)
        return;
    QCOMPARE(result.pictureOctave, pictureOctave);
    QCOMPARE(result.octave, pictureOctave + base);
    QCOMPARE(result.code, code);
    QCOMPARE(QString::fromStdString(result.text), text);
    // Ties the separate fields to the code, so a right code cannot hide a wrong letter or octave.
    // For C#3 it is 1 + 48 + 0 + 1 = 50.
    QCOMPARE(1 + 16 * result.octave + 2 * result.letter + result.sharp, code);
}

void TestPianoHitTest::everyPixelSelectsItsKey()
{
    for (std::int32_t y = 0; y < kKeyboardHeight; ++y) {
        for (std::int32_t x = 1; x <= 504; ++x) {
            const ExpectedKey want = KeyFromTable(x, y);
            // Whole numbers this small are exact as float, so the casts lose nothing.
            const PianoHit got
                = PianoHitTest(static_cast<float>(x), static_cast<float>(y), 0, ReadShipped);
            if (!got.hit || got.letter != want.letter || got.sharp != want.sharp
                || got.pictureOctave != (x - 1) / 168)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) gives %3, the key table %4 sharp %5")
                                     .arg(x)
                                     .arg(y)
                                     .arg(QString::fromStdString(got.text))
                                     .arg(want.letter)
                                     .arg(want.sharp)));
            // At base octave 0 the highest key is B of octave 2.
            QVERIFY(got.code >= 1 && got.code <= 45);
        }
    }
}

// The range of a black key includes both its ends: 0xC0C0C0 and 0xCFFFFF count, while 0xC0C0BF and
// 0xD0D0D0 do not.
void TestPianoHitTest::blackKeyColourRange_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("sharp");

    QTest::newRow("0xC0C0C0, lowest black") << 0xC0C0C0 << 1;
    QTest::newRow("0xC0C0BF, just below") << 0xC0C0BF << 0;
    QTest::newRow("0xC6C6C6, the picture's grey") << 0xC6C6C6 << 1;
    QTest::newRow("0xCFFFFF, highest black") << 0xCFFFFF << 1;
    QTest::newRow("0xD0D0D0, first white") << 0xD0D0D0 << 0;
    QTest::newRow("white") << 0xFFFFFF << 0;
    QTest::newRow("black") << 0x000000 << 0;
    QTest::newRow("magenta") << 0xFF00FF << 0;
    // As signed numbers, -1 and the minimum lie below the range and the maximum lies above it.
    QTest::newRow("-1, outside the picture") << -1 << 0;
    QTest::newRow("most negative") << std::numeric_limits<std::int32_t>::min() << 0;
    QTest::newRow("largest") << std::numeric_limits<std::int32_t>::max() << 0;
}

void TestPianoHitTest::blackKeyColourRange()
{
    QFETCH(int, colour);
    QFETCH(int, sharp);
    // Column 20 is one of C#'s columns, so only the colour decides between C and C#. Row 50 is
    // below the real black key, but the lambda ignores the position.
    const PianoHit result
        = PianoHitTest(20.0F, 50.0F, 0, [colour](std::int32_t, std::int32_t) { return colour; });
    QVERIFY(result.hit);
    QCOMPARE(result.sharp, sharp);
    QCOMPARE(result.letter, 0);
    QCOMPARE(result.code, 1 + sharp);
}

// A sharp is kept only in columns that have a black key: 100 lies in 89-104 and gives F#, but 70
// gives plain E. An E with a sharp would make code 1 + 2 * 2 + 1 = 6, which belongs to no key.
void TestPianoHitTest::strayGreyNeverLeavesTheNoteRange_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<QString>("text");

    // Grey under the pointer where no black key stands must still give a note of the keyboard.
    QTest::newRow("left of C#") << 5.0F << "C 0";
    QTest::newRow("where E# would be") << 70.0F << "E 0";
    QTest::newRow("where B# would be") << 165.0F << "B 0";
    QTest::newRow("on a real black key's columns") << 100.0F << "F#0";
}

void TestPianoHitTest::strayGreyNeverLeavesTheNoteRange()
{
    QFETCH(float, x);
    QFETCH(QString, text);
    const PianoHit result
        = PianoHitTest(x, 50.0F, 0, [](std::int32_t, std::int32_t) { return kKeyboardGrey; });
    QVERIFY(result.hit);
    QCOMPARE(QString::fromStdString(result.text), text);
    QVERIFY(result.code >= 1 && result.code <= 125);
}

// A bad x is a miss, but a bad y still hits, and then gives the white key of the column.
void TestPianoHitTest::unusualCoordinates_data()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<QString>("text");

    QTest::newRow("x NaN") << nan << 10.0F << false << "";
    QTest::newRow("x infinite") << inf << 10.0F << false << "";
    QTest::newRow("x minus infinite") << -inf << 10.0F << false << "";
    // This is beyond the largest 32-bit integer, 2147483647. Converting such a float to that type
    // is undefined in C++, so the range has to be settled before a conversion.
    QTest::newRow("x huge") << 3.0e9F << 10.0F << false << "";
    // A fraction belongs to the pixel it lies in: 0.5 is in column 0, outside the keys, while
    // 504.9 is in column 504 and 17.6 in column 17.
    QTest::newRow("x between 0 and 1") << 0.5F << 50.0F << false << "";
    // Cutting towards zero would make this column 0 and rounding down column -1; either way it
    // must miss.
    QTest::newRow("x just below 0") << -0.25F << 50.0F << false << "";
    QTest::newRow("x inside pixel 504") << 504.9F << 50.0F << true << "B 2";
    QTest::newRow("x inside pixel 17") << 17.6F << 10.0F << true << "C#0";
    QTest::newRow("y NaN reads as outside") << 20.0F << nan << true << "C 0";
    QTest::newRow("y huge reads as outside") << 20.0F << 1.0e30F << true << "C 0";
    QTest::newRow("y inside row 39") << 20.0F << 39.9F << true << "C#0";
}

void TestPianoHitTest::unusualCoordinates()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, hit);
    QFETCH(QString, text);
    const PianoHit result = PianoHitTest(x, y, 0, ReadShipped);
    QCOMPARE(result.hit, hit);
    // Unlike keysOfThePicture(), this also checks that a miss has an empty text.
    QCOMPARE(QString::fromStdString(result.text), text);
}

// The caption spans the picture's three octaves, from base to base + 2.
void TestPianoHitTest::octaveRangeCaption_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("caption");
    QTest::newRow("0") << 0 << "Octave 0-2";
    QTest::newRow("3") << 3 << "Octave 3-5";
    QTest::newRow("5") << 5 << "Octave 5-7";
}

void TestPianoHitTest::octaveRangeCaption()
{
    QFETCH(int, base);
    QFETCH(QString, caption);
    QCOMPARE(QString::fromStdString(OctaveRangeCaption(base)), caption);
}

QTEST_GUILESS_MAIN(TestPianoHitTest)
#include "tst_piano_hit_test.moc"
