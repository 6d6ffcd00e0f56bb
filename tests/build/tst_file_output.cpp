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
    void buildWritesTheWorkedExample();
    void failureNamesTheFileAndReason_data();
    void failureNamesTheFileAndReason();
    void fullDiskKeepsTheOlderFile_data();
    void fullDiskKeepsTheOlderFile();
    void unloadLeavesNoFile();
};

namespace {

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

std::vector<std::uint8_t> fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return { data.begin(), data.end() };
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

bool mentions(const OutError& error, const std::string& path)
{
    return error.message.find(path) != std::string::npos
        && error.message.find(std::strerror(error.code)) != std::string::npos;
}

// Every cell filled: notes and key-offs by turns.
Module1 fullSong(std::int32_t length)
{
    Module1 song = songFromText(length, "");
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
    writeFile(path, QByteArray(100, '\xAA'));
    const mode_t oldMask = ::umask(022);
    const auto restoreMask = qScopeGuard([oldMask] { ::umask(oldMask); });

    Module1 m;
    OpenOut(m, path.toStdString());
    // The older file stays as it was until the new one is complete.
    WriteOutByte(m, 0x2C);
    WriteOut(m, 0x001);
    WriteOut(m, 0x184);
    WriteOut(m, 0x94A);
    WriteOut(m, 0x400);
    QCOMPARE(fileBytes(path), std::vector<std::uint8_t>(100, 0xAA));
    const OutError error = CloseOut(m);
    QVERIFY2(!error.failed(), error.message.c_str());

    QCOMPARE(hexText(fileBytes(path)), QString("2C 18 4A 94 40 00 FF"));
    QCOMPARE(folderEntries(dir.path()), QStringList { "output.bin" });
    struct stat info { };
    QCOMPARE(::stat(path.toLocal8Bit().constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t { 0644 });
}

void TestFileOutput::buildWritesTheWorkedExample()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("output.bin");
    Module1 m = songFromText(4, "0:0:49 0:3:40 2:0:129");
    const OutError error = BuildMusicFile(m, path.toStdString(), 300, 5.0);
    QVERIFY2(!error.failed(), error.message.c_str());
    QCOMPARE(m.OutFileNo, 0);
    QCOMPARE(hexText(fileBytes(path)), QString("2C 01 05 0A 14 18 4A 94 40 00 FF"));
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
    const QStringList before = folderEntries(dir.path());

    Module1 m = songFromText(4, "0:0:49 0:3:40 2:0:129");
    const OutError error = BuildMusicFile(m, path.toStdString(), 300, 5.0);
    QCOMPARE(error.code, code);
    QVERIFY2(mentions(error, path.toStdString()), error.message.c_str());
    QCOMPARE(m.OutFileNo, 0);
    QCOMPARE(folderEntries(dir.path()), before);
    QCOMPARE(QFileInfo(path).isDir(), nameIsAFolder);
}

void TestFileOutput::fullDiskKeepsTheOlderFile_data()
{
    QTest::addColumn<int>("steps");
    // The file sink gathers 64 KiB before a system write: fail in a write, or in the last flush.
    QTest::newRow("midway through the song") << int { Module1::kMaxSongLength };
    QTest::newRow("when the file is finished") << 1000;
}

void TestFileOutput::fullDiskKeepsTheOlderFile()
{
    QFETCH(int, steps);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("output.bin");
    writeFile(path, "an older build");
    const Module1 song = fullSong(steps);
    QVERIFY(CompileToBytes(song, 0, 5.0).size() > 4096);

    // A file size limit fails the write as a full disk would, midway through the song.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit limit = oldLimit;
    limit.rlim_cur = 4096;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    Module1 m = song;
    const OutError error = BuildMusicFile(m, path.toStdString(), 0, 5.0);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(error.code, EFBIG);
    QVERIFY2(mentions(error, path.toStdString()), error.message.c_str());
    QVERIFY(error.message.starts_with("Cannot write"));
    QCOMPARE(folderEntries(dir.path()), QStringList { "output.bin" });
    const std::string older = "an older build";
    QCOMPARE(fileBytes(path), std::vector<std::uint8_t>(older.begin(), older.end()));
}

void TestFileOutput::unloadLeavesNoFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Module1 m;
    OpenOut(m, dir.filePath("output.bin").toStdString());
    for (std::int32_t i = 0; i < 5; ++i)
        WriteOutByte(m, i);
    WriteOut(m, 0x001);
    WriteOut(m, 0x184);
    WriteOut(m, 0x94A);
    CloseOutOnUnload(m);
    QCOMPARE(m.OutFileNo, 0);
    QCOMPARE(folderEntries(dir.path()), QStringList {});
}

QTEST_APPLESS_MAIN(TestFileOutput)
#include "tst_file_output.moc"
