// ombrix-music with song files, as a game's build script runs it: build writes the bytes the
// window's build writes, and every command that reads music data also reads a song file.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kProgram = QStringLiteral(OMBRIX_MUSIC_PATH);

// The worked example of the compiler, as a song file.
constexpr const char* kWorkedExample = "Tarnvel Ombrix Song 1\n"
                                       "Intro 300\n"
                                       "Breaks 4\n"
                                       "Tempo 5\n"
                                       "Length 4\n"
                                       "View 0\n"
                                       "Cursor 0 0\n"
                                       "0 C3 . . F#2 . .\n"
                                       "2 off . . . . .\n"
                                       "End\n";
const QByteArray kWorkedExampleBytes = QByteArray::fromHex("2c01050a14184a944000ff");

struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run RunOmbrixMusic(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(kProgram, arguments);
    if (!process.waitForFinished(60000))
        qWarning("ombrix-music did not finish");
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSongCli : public QObject {
    Q_OBJECT

private slots:
    void buildWritesTheWindowsBytes();
    void commandsReadSongFiles_data();
    void commandsReadSongFiles();
    void refusesBrokenSongFiles();
};

void TestSongCli::buildWritesTheWindowsBytes()
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("song.ombrix"), kWorkedExample);

    Run r = RunOmbrixMusic({ "build", "song.ombrix", "-o", "out/../music.bin" }, dir.path());
    QCOMPARE(r.status, 1); // no folder "out": nothing written
    QVERIFY(!QFile::exists(dir.filePath("music.bin")));

    r = RunOmbrixMusic({ "build", "song.ombrix", "-o", "music.bin" }, dir.path());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(ReadFile(dir.filePath("music.bin")), kWorkedExampleBytes);

    // Without -o the file is output.bin in the current folder, as the window's build names it.
    r = RunOmbrixMusic({ "build", "song.ombrix" }, dir.path());
    QCOMPARE(r.status, 0);
    QCOMPARE(ReadFile(dir.filePath("output.bin")), kWorkedExampleBytes);

    // An output.bin is no song file to build.
    r = RunOmbrixMusic({ "build", "output.bin", "-o", "again.bin" }, dir.path());
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.startsWith("ombrix-music: output.bin: not a song file"), qPrintable(r.err));
    QVERIFY(!QFile::exists(dir.filePath("again.bin")));
}

void TestSongCli::commandsReadSongFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::newRow("check") << QStringList { "check", "song.ombrix" } << "ok\n";
    QTest::newRow("list") << QStringList { "list", "song.ombrix" }
                          << "Intro    300\n"
                             "Tempo    05 0A 14    (5 frames of 1/60 s per step)\n"
                             "Word    Track    Key    Delay    Step\n"
                             "184     1        C3     0        0\n"
                             "94A     4        F#2    2        0\n"
                             "400     1        off    1        2\n"
                             "End mark at offset 10, after 3 words, 3 steps\n";
}

void TestSongCli::commandsReadSongFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QTemporaryDir dir;
    WriteFile(dir.filePath("song.ombrix"), kWorkedExample);
    const Run r = RunOmbrixMusic(arguments, dir.path());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, output);

    // vgm plays the song exactly as it plays the file the build writes.
    WriteFile(dir.filePath("output.bin"), kWorkedExampleBytes);
    QCOMPARE(RunOmbrixMusic({ "vgm", "song.ombrix", "-o", "a.vgm" }, dir.path()).status, 0);
    QCOMPARE(RunOmbrixMusic({ "vgm", "output.bin", "-o", "b.vgm" }, dir.path()).status, 0);
    QCOMPARE(ReadFile(dir.filePath("a.vgm")), ReadFile(dir.filePath("b.vgm")));
}

void TestSongCli::refusesBrokenSongFiles()
{
    QTemporaryDir dir;
    QByteArray broken(kWorkedExample);
    broken.replace("F#2", "E#2");
    WriteFile(dir.filePath("broken.ombrix"), broken);
    for (const char* command : { "build", "list", "check", "vgm", "wav" }) {
        QStringList arguments { command, "broken.ombrix" };
        if (QByteArray(command) == "vgm" || QByteArray(command) == "wav")
            arguments << "-o"
                      << "out";
        const Run r = RunOmbrixMusic(arguments, dir.path());
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err,
            QString("ombrix-music: broken.ombrix: not a song this program reads: line 8: step 0, "
                    "track 4: \"E#2\" is not a key of the piano\n"));
        QVERIFY(!QFile::exists(dir.filePath("out")) && !QFile::exists(dir.filePath("output.bin")));
    }

    // A newer program's key is skipped, with one warning.
    QByteArray newer(kWorkedExample);
    newer.replace("View 0\n", "Swing 60\nView 0\n");
    WriteFile(dir.filePath("newer.ombrix"), newer);
    const Run r = RunOmbrixMusic({ "check", "newer.ombrix" }, dir.path());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err,
        QString("ombrix-music: newer.ombrix: warning: skipped 1 line with a key this program does "
                "not know (line 6, key \"Swing\")\n"));
}

QTEST_GUILESS_MAIN(TestSongCli)
#include "tst_song_cli.moc"
