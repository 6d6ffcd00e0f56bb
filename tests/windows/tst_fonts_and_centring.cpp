// The font helpers and the About box's centring sums, without any window.

#include "windows/centring.h"
#include "windows/fonts.h"

#include <QFontInfo>
#include <QTest>

// Checks two independent helpers by comparing them with fixed numbers: the font helpers, from
// requested family and point size to the font Qt really picks, and the placing of a 436 x 223 box
// over an owner rectangle. Qt Test calls initTestCase before the tests, so the substitutes are
// registered before a font is made. The functions ending in _data fill a table, and the test of
// the same name runs once for each row of it. The last test needs no table: it compares
// neighbouring owner positions with each other.
class TestFontsAndCentring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void requestedFamiliesResolveToTheirTwins_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("resolved");
        QTest::addColumn<int>("pixels");
        // Pixels are points times 96 / 72: 8.25 gives 11, 9.75 gives 13 and 26.25 gives 35, whole
        // numbers without rounding.
        QTest::newRow("MS Sans Serif 8.25") << "MS Sans Serif" << 8.25 << "Liberation Sans" << 11;
        QTest::newRow("Arial 26.25") << "Arial" << 26.25 << "Liberation Sans" << 35;
        QTest::newRow("Courier New 9.75") << "Courier New" << 9.75 << "Liberation Mono" << 13;
        QTest::newRow("Lucida Console 8.25") << "Lucida Console" << 8.25 << "Liberation Mono" << 11;
        QTest::newRow("Comic Sans MS 8.25") << "Comic Sans MS" << 8.25 << "Comic Neue" << 11;
    }
    void requestedFamiliesResolveToTheirTwins()
    {
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(QString, resolved);
        QFETCH(int, pixels);
        QCOMPARE(PointsToPixels(points), pixels);
        const QFont font = MakeFont(family, points, true);
        // QFont keeps the name that was asked for; QFontInfo below reports the family that was
        // matched, which is where the substitution shows.
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), pixels);
        QVERIFY(font.bold());
        QVERIFY(!font.italic());
        QCOMPARE(font.hintingPreference(), QFont::PreferFullHinting);
        const QFontInfo info(font);
        QCOMPARE(info.family(), resolved);
        QCOMPARE(info.pixelSize(), pixels);
    }

    // Full hinting gives whole-pixel advances in the fixed-pitch font: 7 px at 11 px.
    void fixedPitchAdvancesAreWholePixels()
    {
        const QFontMetricsF metrics(MakeFont("Courier New", 8.25, true));
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("0123")), 28.0);
    }

    void centreOverOwner_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("boxLeft");
        QTest::addColumn<int>("boxTop");
        // The About box is 436 x 223.
        QTest::newRow("even differences") << 0 << 0 << 582 << 355 << 73 << 66;
        // (583 - 436) / 2 is 73.5 and becomes 74; (356 - 223) / 2 is 66.5 and becomes 67.
        QTest::newRow("odd differences round to the right and down")
            << 0 << 0 << 583 << 356 << 74 << 67;
        QTest::newRow("moved owner") << 300 << 200 << 582 << 355 << 373 << 266;
        QTest::newRow("owner partly off screen, box may follow")
            << -400 << -300 << 582 << 355 << -327 << -234;
        // -401 + 73.5 is -327.5 and becomes -327, so a half goes towards the larger coordinate
        // below zero too.
        QTest::newRow("negative odd difference keeps rounding up")
            << -401 << -301 << 583 << 356 << -327 << -234;
        // The offset turns negative: 100 + (200 - 436) / 2 is -18, and 100 - 61.5 is 38.5, which
        // becomes 39.
        QTest::newRow("owner smaller than the box") << 100 << 100 << 200 << 100 << -18 << 39;
    }
    void centreOverOwner()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, boxLeft);
        QFETCH(int, boxTop);
        const TopLeft place = CentreOver({ left, top, width, height }, 436, 223);
        QCOMPARE(place.left, boxLeft);
        QCOMPARE(place.top, boxTop);
    }

    // Moving the owner by one pixel moves the box by exactly one pixel, on either side of 0.
    void centringFollowsTheOwnerPixelByPixel()
    {
        // The size gives odd differences on both axes, so each step has a half to round; rounding
        // towards or away from zero would make a jump where the sign changes.
        TopLeft previous = CentreOver({ -50, -50, 583, 356 }, 436, 223);
        for (std::int32_t x = -49; x <= 50; ++x) {
            const TopLeft place = CentreOver({ x, x, 583, 356 }, 436, 223);
            QCOMPARE(place.left, previous.left + 1);
            QCOMPARE(place.top, previous.top + 1);
            previous = place;
        }
    }
};

QTEST_MAIN(TestFontsAndCentring)
#include "tst_fonts_and_centring.moc"
