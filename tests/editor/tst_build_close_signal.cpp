// A close signal (SIGTERM, SIGINT, SIGHUP) that arrives while "Build Music Data!" runs closes
// the window as its close box would: the unfinished file is dropped, the older output.bin stays
// as it was, and the signals keep closing the window after the build.
#include "form1_fixture.h"

#include "build/packed_writer.h"
#include "build/program_folder.h"
#include "song/cell_codes.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <csignal>

namespace {

QString OutputPath() { return QString::fromStdString(ProgramFolder()) + "/" + kOutputFileName; }

QStringList FolderEntries()
{
    return QDir(QString::fromStdString(ProgramFolder())).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class BuildCloseSignalTest : public QObject {
    Q_OBJECT

private slots:
    // The test library catches these signals itself; the program takes them only where nothing
    // else has, as when it starts.
    void initTestCase()
    {
        for (const int signal : { SIGTERM, SIGINT, SIGHUP })
            std::signal(signal, SIG_DFL);
    }

    void closeSignalDuringTheBuild_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void closeSignalDuringTheBuild()
    {
        QFETCH(int, signal);
        const QByteArray older("older output");
        {
            QFile file(OutputPath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(older), older.size());
        }
        const QStringList entriesBefore = FolderEntries();

        Form1 form;
        GrowSongTo(form.m, Module1::kMaxSongLength);
        for (std::int32_t s = 0; s < form.m.SongLength; ++s)
            form.m.cell(s % Module1::kTracks, s) = EncodeNote(3, s % 7, 0);
        ShowAndFocus(form);
        // Arrives at the build's first pass of the event loop, with most of the song to go.
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        form.mnuBuildMusic->trigger();

        QVERIFY(!form.isVisible());
        QVERIFY(!QApplication::activeModalWidget()); // no box
        QFile file(OutputPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), older);
        QCOMPARE(FolderEntries(), entriesBefore); // no unfinished file left
        struct sigaction after { };
        QCOMPARE(::sigaction(signal, nullptr, &after), 0);
        QVERIFY(after.sa_handler != SIG_DFL && after.sa_handler != SIG_IGN);
        QFile::remove(OutputPath());
    }
};

QTEST_MAIN(BuildCloseSignalTest)
#include "tst_build_close_signal.moc"
