// The build's chosen file as a song file keeps it: relative to the song's folder when it lies
// in it or below, absolute otherwise; and back to the absolute path on opening.
#include "composer/output_path.h"

#include <QtTest>

class TestOutputPath : public QObject {
    Q_OBJECT

private slots:
    void keptAndResolved_data();
    void keptAndResolved();
};

void TestOutputPath::keptAndResolved_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("songFolder");
    QTest::addColumn<QString>("kept");
    QTest::newRow("beside the song") << "/m/songs/level.bin"
                                     << "/m/songs"
                                     << "level.bin";
    QTest::newRow("below the song") << "/m/songs/data/a b.bin"
                                    << "/m/songs"
                                    << "data/a b.bin";
    QTest::newRow("above the song") << "/m/out/level.bin"
                                    << "/m/songs"
                                    << "/m/out/level.bin";
    QTest::newRow("folder named like it") << "/m/songs2/x.bin"
                                          << "/m/songs"
                                          << "/m/songs2/x.bin";
    QTest::newRow("song folder with a slash") << "/m/songs/x.bin"
                                              << "/m/songs/"
                                              << "x.bin";
    QTest::newRow("no song folder yet") << "/m/x.bin"
                                        << ""
                                        << "/m/x.bin";
}

void TestOutputPath::keptAndResolved()
{
    QFETCH(QString, output);
    QFETCH(QString, songFolder);
    QFETCH(QString, kept);
    const std::string stored = StoredOutputPath(output.toStdString(), songFolder.toStdString());
    QCOMPARE(QString::fromStdString(stored), kept);
    QCOMPARE(QString::fromStdString(ResolvedOutputPath(stored, songFolder.toStdString())), output);
}

QTEST_APPLESS_MAIN(TestOutputPath)
#include "tst_output_path.moc"
