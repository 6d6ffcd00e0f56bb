/*
 * Runs each picture generator as a separate process, has it write into a temporary folder, and
 * compares the result with the picture in the resources. The data method supplies the generator's
 * path and the shipped picture, and the test method runs once for each row.
 */
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The shipped pictures are what their generators make, pixel for pixel.
class TestAssetGenerators : public QObject {
    Q_OBJECT

private slots:
    void generatorRemakesShippedPicture_data();
    void generatorRemakesShippedPicture();
};

void TestAssetGenerators::generatorRemakesShippedPicture_data()
{
    QTest::addColumn<QString>("generator");
    QTest::addColumn<QString>("shipped");
    QTest::newRow("keyboard") << QStringLiteral(MAKE_KEYBOARD_PATH) << ":/keyboard.png";
    QTest::newRow("icon") << QStringLiteral(MAKE_ICON_PATH) << ":/icon.png";
    // The same encoder makes the same JPEG, so its pixels decode alike too.
    QTest::newRow("About picture") << QStringLiteral(MAKE_ABOUT_PICTURE_PATH) << ":/about.jpg";
}

void TestAssetGenerators::generatorRemakesShippedPicture()
{
    QFETCH(QString, generator);
    QFETCH(QString, shipped);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The new file takes the shipped one's suffix, so ":/about.jpg" gives "made.jpg" in the
    // temporary folder.
    const QString made = dir.filePath(QStringLiteral("made.") + QFileInfo(shipped).suffix());
    // execute() waits for the generator and returns a negative number when it crashes or cannot
    // start, so that fails here too.
    QCOMPARE(QProcess::execute(generator, { made }), 0);

    // Both pictures go to one format, so a difference in how the files store their pixels does not
    // count.
    const QImage fresh = QImage(made).convertToFormat(QImage::Format_ARGB32);
    const QImage original = QImage(shipped).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!fresh.isNull());
    QVERIFY(!original.isNull());
    // Equal sizes keep the loop's coordinates inside the shipped picture.
    QCOMPARE(fresh.size(), original.size());
    for (int y = 0; y < fresh.height(); ++y) {
        for (int x = 0; x < fresh.width(); ++x) {
            if (fresh.pixel(x, y) != original.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs: made %3, shipped %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(fresh.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(original.pixel(x, y), 8, 16, QLatin1Char('0'))));
        }
    }
}

QTEST_GUILESS_MAIN(TestAssetGenerators)
#include "tst_asset_generators.moc"
