/*
 * Writes output.bin into a fresh temporary folder and checks what is left on disk. Some tests
 * drive PackedWriter by hand, from OpenOut through the write calls to a close; the others let
 * BuildMusicFile do it for a Module1 song. A finished output replaces the older file, while one
 * that fails, is cancelled or is unloaded must leave the folder as it was. The umask and the file
 * size limit belong to the whole process, so the tests that change them put them back.
 */
#include "build/music_build.h"
#include "build/packed_writer.h"
#include "song/cell_codes.h"
#include "test_songs.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

// The writer on real files: replacing, failing, and never leaving a file that looks finished.
class TestFileOutput : public QObject {
    Q_OBJECT

private slots:
    void replacesALongerFile();
    void buildWritesTwoNotesAndAKeyOff();
    // Qt Test pairs the two slots by name: the _data one fills the rows, then the test runs once
    // for each row.
    void failureNamesTheFileAndReason_data();
    void failureNamesTheFileAndReason();
    void fullDiskKeepsTheOlderFile_data();
    void fullDiskKeepsTheOlderFile();
    void unloadLeavesNoFile();
    void cancelledBuildKeepsTheOlderFile();
};

namespace {

QStringList FolderEntries(const QString& folder)
{
    // Hidden entries count too, so a half-made file with a leading dot shows up in the folder
    // checks.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

std::vector<std::uint8_t> FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return { data.begin(), data.end() };
}

void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // A failed check returns from this helper alone: the test is marked as failed, but its
    // remaining lines still run.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

bool Mentions(const OutError& error, const std::string& path)
{
    return error.message.find(path) != std::string::npos
        && error.message.find(std::strerror(error.code)) != std::string::npos;
}

// Every cell filled: notes and key-offs by turns.
Module1 FullSong(std::int32_t length)
{
    Module1 song = SongFromText(length, "");
    // The remainder keeps notes within 1..96: step 14 on track 0 gives 1 + 98 % 96 = 3. Step 0 on
    // track 0 is a key-off, as 0 % 3 is 0.
    for (std::int32_t step = 0; step < length; ++step)
        for (std::int32_t track = 0; track < Module1::kTracks; ++track)
            song.cell(track, step)
                = (step + track) % 3 == 0 ? kCellKeyOff : 1 + (step * 7 + track) % 96;
    return song;
}

} // namespace

void TestFileOutput::replacesALongerFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("output.bin");
    WriteFile(path, QByteArray(100, '\xAA'));
    // With mask 022 a file created as 0666 ends up 0644, whatever mask the tests were started
    // under. The guard restores the old mask even when a check returns early.
    const mode_t oldMask = ::umask(022);
    const auto restoreMask = qScopeGuard([oldMask] { ::umask(oldMask); });

    PackedWriter m;
    m.OpenOut(path.toStdString());
    // The older file stays as it was until the new one is complete.
    m.WriteOutByte(0x2C);
    // The first word after opening is swallowed. 184 and 94A pack into 18 4A 94; 400 waits for a
    // partner until CloseOut completes it with FF0, giving 40 00 FF.
    m.WriteOut(0x001);
    m.WriteOut(0x184);
    m.WriteOut(0x94A);
    m.WriteOut(0x400);
    QCOMPARE(FileBytes(path), std::vector<std::uint8_t>(100, 0xAA));
    const OutError error = m.CloseOut();
    QVERIFY2(!error.failed(), error.message.c_str());

    QCOMPARE(HexText(FileBytes(path)), QString("2C 18 4A 94 40 00 FF"));
    QCOMPARE(FolderEntries(dir.path()), QStringList { "output.bin" });
    struct stat info { };
    QCOMPARE(::stat(path.toLocal8Bit().constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t { 0644 });
}

void TestFileOutput::buildWritesTwoNotesAndAKeyOff()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("output.bin");
    const Module1 song = SongFromText(4, "0:0:49 0:3:40 2:0:129");
    PackedWriter m;
    // Intro 300 is 0x012C, written low byte first as 2C 01; tempo 5 gives 5, 10 and 20, so 05 0A
    // 14.
    const OutError error = BuildMusicFile(m, song, path.toStdString(), 300, 5.0);
    QVERIFY2(!error.failed(), error.message.c_str());
    QCOMPARE(m.OutFileNo, 0);
    QCOMPARE(HexText(FileBytes(path)), QString("2C 01 05 0A 14 18 4A 94 40 00 FF"));
}

void TestFileOutput::failureNamesTheFileAndReason_data()
{
    QTest::addColumn<QString>("name"); // inside the temporary folder
    QTest::addColumn<bool>("nameIsAFolder");
    QTest::addColumn<int>("code");
    QTest::newRow("output.bin is a folder") << "output.bin" << true << EISDIR;
    QTest::newRow("missing folder") << "missing/output.bin" << false << ENOENT;
}

void TestFileOutput::failureNamesTheFileAndReason()
{
    QFETCH(QString, name);
    QFETCH(bool, nameIsAFolder);
    QFETCH(int, code);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    if (nameIsAFolder)
        QVERIFY(QDir(dir.path()).mkdir(name));
    const QStringList before = FolderEntries(dir.path());

    const Module1 song = SongFromText(4, "0:0:49 0:3:40 2:0:129");
    PackedWriter m;
    const OutError error = BuildMusicFile(m, song, path.toStdString(), 300, 5.0);
    QCOMPARE(error.code, code);
    QVERIFY2(Mentions(error, path.toStdString()), error.message.c_str());
    QCOMPARE(m.OutFileNo, 0);
    // An unchanged listing shows that the failed build left no temporary file and did not create
    // the missing folder.
    QCOMPARE(FolderEntries(dir.path()), before);
    QCOMPARE(QFileInfo(path).isDir(), nameIsAFolder);
}

void TestFileOutput::fullDiskKeepsTheOlderFile_data()
{
    QTest::addColumn<int>("steps");
    // The file sink gathers 64 KiB before a system write: fail in a write, or in the last flush.
    QTest::newRow("midway through the song") << int { Module1::kMaxSongLength };
    // About 6000 words, so 9000 bytes: over the 4096 limit but under 64 KiB, so the first system
    // write comes with the flush.
    QTest::newRow("when the file is finished") << 1000;
}

void TestFileOutput::fullDiskKeepsTheOlderFile()
{
    QFETCH(int, steps);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("output.bin");
    WriteFile(path, "an older build");
    const Module1 song = FullSong(steps);
    // An output that fitted into 4096 bytes would build without an error, and the test would prove
    // nothing.
    QVERIFY(CompileToBytes(song, 0, 5.0).size() > 4096);

    // A file size limit fails the write as a full disk would, midway through the song.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit limit = oldLimit;
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG. The hard
    // limit stays, so the soft one can be raised again.
    limit.rlim_cur = 4096;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    PackedWriter m;
    const OutError error = BuildMusicFile(m, song, path.toStdString(), 0, 5.0);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    // Limit and handler go back before the checks, since a failed check returns at once and later
    // tests would inherit them.
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(error.code, EFBIG);
    QVERIFY2(Mentions(error, path.toStdString()), error.message.c_str());
    QVERIFY(error.message.starts_with("Cannot write"));
    QCOMPARE(FolderEntries(dir.path()), QStringList { "output.bin" });
    const std::string older = "an older build";
    QCOMPARE(FileBytes(path), std::vector<std::uint8_t>(older.begin(), older.end()));
}

void TestFileOutput::unloadLeavesNoFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PackedWriter m;
    m.OpenOut(dir.filePath("output.bin").toStdString());
    for (std::int32_t i = 0; i < 5; ++i)
        m.WriteOutByte(i);
    m.WriteOut(0x001);
    m.WriteOut(0x184);
    m.WriteOut(0x94A);
    // Unlike CloseOut, this drops the output: neither output.bin nor a temporary file may remain.
    m.CloseOutOnUnload();
    QCOMPARE(m.OutFileNo, 0);
    QCOMPARE(FolderEntries(dir.path()), QStringList {});
}

// The cancel check, asked once per step after the step hook, gives the build up there.
void TestFileOutput::cancelledBuildKeepsTheOlderFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("output.bin");
    WriteFile(path, "an older build");
    const Module1 song = FullSong(100);
    PackedWriter m;
    std::int32_t lastStep = -1;
    // The hook sets lastStep to 40 and the check that follows sees it. Had the build gone on, a
    // later hook call would have moved lastStep past 40.
    const OutError error = BuildMusicFile(
        m, song, path.toStdString(), 0, 5.0, [&](std::int32_t step) { lastStep = step; },
        [&] { return lastStep == 40; });
    QCOMPARE(error.code, ECANCELED);
    QCOMPARE(lastStep, 40);
    QCOMPARE(m.OutFileNo, 0);
    QCOMPARE(FolderEntries(dir.path()), QStringList { "output.bin" });
    const std::string older = "an older build";
    QCOMPARE(FileBytes(path), std::vector<std::uint8_t>(older.begin(), older.end()));
}

QTEST_APPLESS_MAIN(TestFileOutput)
#include "tst_file_output.moc"
