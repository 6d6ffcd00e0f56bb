/*
 * Checks the shipped icon's size, palette and pixels: each pixel must be pure red, pure blue or
 * fully transparent, and the counts must show a fair share of each.
 */
#include <QImage>
#include <QTest>

class TestIcon : public QObject {
    Q_OBJECT

private slots:
    void redLettersWithBlueShadowOnTransparentGround();
};

void TestIcon::redLettersWithBlueShadowOnTransparentGround()
{
    const QImage icon(QStringLiteral(":/icon.png"));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(32, 32));
    // A picture without a colour table has a colorCount() of 0, so this demands a palette.
    QVERIFY(icon.colorCount() > 0 && icon.colorCount() <= 256);

    for (const QPoint corner : { QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31) })
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);

    // qRgb() sets alpha to 255, so a half-transparent red matches neither colour and fails the
    // test.
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    int redCount = 0;
    int blueCount = 0;
    int transparentCount = 0;
    // One blue pixel with red diagonally up and left of it is enough to set this.
    bool shadowBelowRight = false;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb p = icon.pixel(x, y);
            if (qAlpha(p) == 0) {
                ++transparentCount;
            } else if (p == red) {
                ++redCount;
            } else if (p == blue) {
                ++blueCount;
                // A shadow shows where the letters are not, down and to the right of them.
                if (x > 0 && y > 0 && icon.pixel(x - 1, y - 1) == red)
                    shadowBelowRight = true;
            } else {
                QFAIL(qPrintable(
                    QStringLiteral("pixel (%1, %2) is neither red, blue nor clear").arg(x).arg(y)));
            }
        }
    }
    QVERIFY(redCount > 100);
    QVERIFY(blueCount > 20);
    // 1024 / 3 is 341 in whole numbers, so at least 342 pixels must be clear.
    QVERIFY(transparentCount > 32 * 32 / 3);
    QVERIFY(shadowBelowRight);
}

QTEST_GUILESS_MAIN(TestIcon)
#include "tst_icon.moc"
