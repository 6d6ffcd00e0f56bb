// ombrix-music with song files, as a game's build script runs it: build writes the bytes the
// window's build writes, and every command that reads music data also reads a song file.
#include "../test_files.h"
#include "../tool_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// C3 on track 1 and F#2 on track 4 at step 0, a key-off on track 1 at step 2, Intro 300, Tempo 5.
constexpr const char* kTwoNotesAndAKeyOff = "Tarnvel Ombrix Song 1\n"
                                            "Intro 300\n"
                                            "Breaks 4\n"
                                            "Tempo 5\n"
                                            "Length 4\n"
                                            "View 0\n"
                                            "Cursor 0 0\n"
                                            "0 C3 . . F#2 . .\n"
                                            "2 off . . . . .\n"
                                            "End\n";
const QByteArray kTwoNotesAndAKeyOffBytes = QByteArray::fromHex("2c01050a14184a944000ff");

} // namespace

class TestSongCli : public QObject {
    Q_OBJECT

private slots:
    void buildWritesTheWindowsBytes();
    void commandsReadSongFiles_data();
    void commandsReadSongFiles();
    void refusesBrokenSongFiles();
    void readsWindowsEditorsFiles();
    void cutValuesStayUtf8();
};

void TestSongCli::buildWritesTheWindowsBytes()
{
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("song.ombrix"), kTwoNotesAndAKeyOff));

    ToolRun r = RunOmbrixMusic({ "build", "song.ombrix", "-o", "out/../music.bin" }, dir.path());
    QCOMPARE(r.status, 1); // no folder "out": nothing written
    QVERIFY(!QFile::exists(dir.filePath("music.bin")));

    r = RunOmbrixMusic({ "build", "song.ombrix", "-o", "music.bin" }, dir.path());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(ReadFile(dir.filePath("music.bin")), kTwoNotesAndAKeyOffBytes);

    // Without -o the file is output.bin in the current folder, as the window's build names it.
    r = RunOmbrixMusic({ "build", "song.ombrix" }, dir.path());
    QCOMPARE(r.status, 0);
    QCOMPARE(ReadFile(dir.filePath("output.bin")), kTwoNotesAndAKeyOffBytes);

    // An output.bin is no song file to build.
    r = RunOmbrixMusic({ "build", "output.bin", "-o", "again.bin" }, dir.path());
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.startsWith("ombrix-music: output.bin: not a song file"), qPrintable(r.err));
    QVERIFY(!QFile::exists(dir.filePath("again.bin")));
}

// A byte order mark and CR LF line ends, as Windows editors save text, build the same bytes.
void TestSongCli::readsWindowsEditorsFiles()
{
    QByteArray crlf = kTwoNotesAndAKeyOff;
    crlf.replace("\n", "\r\n");
    const QByteArray mark = "\xEF\xBB\xBF";
    for (const QByteArray& text : { mark + kTwoNotesAndAKeyOff, crlf, mark + crlf }) {
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath("song.ombrix"), text));
        const ToolRun r = RunOmbrixMusic({ "build", "song.ombrix", "-o", "music.bin" }, dir.path());
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        QCOMPARE(ReadFile(dir.filePath("music.bin")), kTwoNotesAndAKeyOffBytes);
    }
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
    QVERIFY(WriteFile(dir.filePath("song.ombrix"), kTwoNotesAndAKeyOff));
    const ToolRun r = RunOmbrixMusic(arguments, dir.path());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, output);

    // vgm plays the song exactly as it plays the file the build writes.
    QVERIFY(WriteFile(dir.filePath("output.bin"), kTwoNotesAndAKeyOffBytes));
    QCOMPARE(RunOmbrixMusic({ "vgm", "song.ombrix", "-o", "a.vgm" }, dir.path()).status, 0);
    QCOMPARE(RunOmbrixMusic({ "vgm", "output.bin", "-o", "b.vgm" }, dir.path()).status, 0);
    QCOMPARE(ReadFile(dir.filePath("a.vgm")), ReadFile(dir.filePath("b.vgm")));
}

void TestSongCli::refusesBrokenSongFiles()
{
    QTemporaryDir dir;
    QByteArray broken(kTwoNotesAndAKeyOff);
    broken.replace("F#2", "E#2");
    QVERIFY(WriteFile(dir.filePath("broken.ombrix"), broken));
    for (const char* command : { "build", "list", "check", "vgm", "wav" }) {
        QStringList arguments { command, "broken.ombrix" };
        if (QByteArray(command) == "vgm" || QByteArray(command) == "wav")
            arguments << "-o"
                      << "out";
        const ToolRun r = RunOmbrixMusic(arguments, dir.path());
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err,
            QString("ombrix-music: broken.ombrix: not a song this program reads: line 8: step 0, "
                    "track 4: \"E#2\" is not a key of the piano\n"));
        QVERIFY(!QFile::exists(dir.filePath("out")) && !QFile::exists(dir.filePath("output.bin")));
    }

    // A newer program's key is skipped, with one warning.
    QByteArray newer(kTwoNotesAndAKeyOff);
    newer.replace("View 0\n", "Swing 60\nView 0\n");
    QVERIFY(WriteFile(dir.filePath("newer.ombrix"), newer));
    const ToolRun r = RunOmbrixMusic({ "check", "newer.ombrix" }, dir.path());
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err,
        QString("ombrix-music: newer.ombrix: warning: skipped 1 line with a key this program does "
                "not know (line 6, key \"Swing\")\n"));
}

// A long bad value is shown by its first 40 bytes; a character that stands across the cut is
// left out whole, so the message stays UTF-8.
void TestSongCli::cutValuesStayUtf8()
{
    const QByteArray twoThenThree = "\xC3\xA9\xE2\x82\xAC tail"; // é, then €
    const struct {
        QByteArray value;
        QByteArray shown;
    } cases[] = {
        // é stands on bytes 39 and 40: the cut goes before it.
        { QByteArray(39, '9') + twoThenThree, QByteArray(39, '9') },
        // é ends on byte 39 and € begins at 40: é stays, € goes.
        { QByteArray(38, '9') + twoThenThree, QByteArray(38, '9') + "\xC3\xA9" },
        // € stands on bytes 38 to 40.
        { QByteArray(38, '9') + "\xE2\x82\xAC tail", QByteArray(38, '9') },
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        QByteArray broken(kTwoNotesAndAKeyOff);
        broken.replace("Intro 300", "Intro " + c.value);
        QVERIFY(WriteFile(dir.filePath("long.ombrix"), broken));
        QProcess tool;
        tool.setWorkingDirectory(dir.path());
        tool.start(QStringLiteral(OMBRIX_MUSIC_PATH), { "check", "long.ombrix" });
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(tool.readAllStandardError(),
            "ombrix-music: long.ombrix: not a song this program reads: line 2: Intro \"" + c.shown
                + "...\" is not what the Intro field holds (a whole number 0 to 65535)\n");
    }
}

QTEST_GUILESS_MAIN(TestSongCli)
#include "tst_song_cli.moc"
