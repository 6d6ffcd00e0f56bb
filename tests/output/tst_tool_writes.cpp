// What every write of ombrix-music owes the files it replaces, tried as a user meets it: no file
// the command reads is written over, a replaced file keeps its mode and group, a read-only file,
// a pipe no program reads and a file that cannot be replaced are refused with their reason, and
// a temporary file left by a killed write goes at the next write of the same file.
#include "../test_files.h"
#include "../tool_run.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kMusic = QByteArray::fromHex("0000050A1461D0FF");
const QByteArray kSong = "Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 5\nLength 1\nView 0\n"
                         "Cursor 0 0\n0 C4 . . . . .\nEnd\n";

QStringList FolderFiles(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

struct stat StatOf(const QString& path)
{
    struct stat info { };
    ::stat(path.toLocal8Bit().constData(), &info);
    return info;
}

// A song of 300 steps at the slowest tempo: its render takes long enough to be cut.
QByteArray LongMusic()
{
    QByteArray music = QByteArray::fromHex("0000000000");
    for (int i = 0; i < 100; ++i)
        music += QByteArray::fromHex("C011C0");
    return music + QByteArray::fromHex("FF");
}

} // namespace

class TestToolWrites : public QObject {
    Q_OBJECT

private slots:
    void neverWritesOverTheSongNamed_data();
    void neverWritesOverTheSongNamed();
    void replacedFileKeepsItsModeAndGroup();
    void refusals_data();
    void refusals();
    void killedWritesTemporaryGoesAtTheNextWrite();
};

// --song names a file the command reads as much as FILE does.
void TestToolWrites::neverWritesOverTheSongNamed_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("how"); // "same", "symlink", "hard link"
    for (const char* command : { "vgm", "wav", "rom" })
        for (const char* how : { "same", "symlink", "hard link" })
            QTest::newRow(qPrintable(QString(command) + " " + how)) << command << how;
}

void TestToolWrites::neverWritesOverTheSongNamed()
{
    QFETCH(QString, command);
    QFETCH(QString, how);
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("in.bin"), kMusic));
    QVERIFY(WriteFile(dir.filePath("s.ombrix"), kSong));
    QString output = "s.ombrix";
    if (how == "symlink")
        QVERIFY(QFile::link("s.ombrix", dir.filePath(output = "link.ombrix")));
    if (how == "hard link")
        QCOMPARE(::link(dir.filePath("s.ombrix").toLocal8Bit().constData(),
                     dir.filePath(output = "hard.ombrix").toLocal8Bit().constData()),
            0);
    const QStringList before = FolderFiles(dir);

    const ToolRun r
        = RunOmbrixMusic({ command, "in.bin", "--song", "s.ombrix", "-o", output }, dir.path());
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err,
        "ombrix-music: " + output
            + ": cannot write: it is the input file s.ombrix, which stays as it was\n");
    QCOMPARE(ReadFile(dir.filePath("s.ombrix")), kSong);
    QCOMPARE(FolderFiles(dir), before);

    // The song given as FILE is the input itself.
    const ToolRun own
        = RunOmbrixMusic({ command, "s.ombrix", "--song", "s.ombrix", "-o", output }, dir.path());
    QCOMPARE(own.status, 1);
    QCOMPARE(own.err,
        "ombrix-music: " + output
            + ": cannot write: it is the input file, which stays as it was\n");
    QCOMPARE(ReadFile(dir.filePath("s.ombrix")), kSong);
}

// A private file stays private, and a file shared with a group stays shared with it.
void TestToolWrites::replacedFileKeepsItsModeAndGroup()
{
    gid_t group = 0;
    if (::geteuid() == 0) {
        group = 65534; // root may give any group
    } else {
        gid_t groups[64];
        const int count = ::getgroups(64, groups);
        for (int i = 0; i < count; ++i)
            if (groups[i] != ::getegid())
                group = groups[i];
        if (group == 0)
            QSKIP("the user belongs to no second group to keep");
    }
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("s.ombrix"), kSong));
    for (const mode_t mode : { 0600, 0640, 0664, 0604 }) {
        const QByteArray out = dir.filePath("out.bin").toLocal8Bit();
        QVERIFY(WriteFile(dir.filePath("out.bin"), "an older build"));
        QCOMPARE(::chown(out.constData(), static_cast<uid_t>(-1), group), 0);
        QCOMPARE(::chmod(out.constData(), mode), 0);

        const ToolRun r = RunOmbrixMusic({ "build", "s.ombrix", "-o", "out.bin" }, dir.path());
        QCOMPARE(r.status, 0);
        QVERIFY(ReadFile(dir.filePath("out.bin")) != "an older build");
        QCOMPARE(StatOf(dir.filePath("out.bin")).st_mode & 07777, mode);
        QCOMPARE(StatOf(dir.filePath("out.bin")).st_gid, group);
    }
    // A new file is made as the user's files are.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QCOMPARE(RunOmbrixMusic({ "build", "s.ombrix", "-o", "new.bin" }, dir.path()).status, 0);
    QCOMPARE(StatOf(dir.filePath("new.bin")).st_mode & 0777, 0666 & ~mask);
}

// Refused at once, with the reason, and nothing changed.
void TestToolWrites::refusals_data()
{
    QTest::addColumn<QString>("output"); // "{dir}" is the test's folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file") << "{dir}/out.vgm"
                                    << "it is read-only (make it writable to replace it, e.g. "
                                       "chmod u+w)";
    QTest::newRow("pipe that no program reads") << "{dir}/pipe.vgm"
                                                << "it is a pipe that no program reads";
    QTest::newRow("kernel status file") << "/proc/version"
                                        << "it is read-only (make it writable to replace it, e.g. "
                                           "chmod u+w)";
    QTest::newRow("kernel setting file") << "/proc/self/comm"
                                         << "its folder takes no new file to replace it with";
}

void TestToolWrites::refusals()
{
    QFETCH(QString, output);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    output.replace("{dir}", dir.path());
    QVERIFY(WriteFile(dir.filePath("in.bin"), kMusic));
    QVERIFY(WriteFile(dir.filePath("out.vgm"), "an older render"));
    QCOMPARE(::chmod(dir.filePath("out.vgm").toLocal8Bit().constData(), 0444), 0);
    QCOMPARE(::mkfifo(dir.filePath("pipe.vgm").toLocal8Bit().constData(), 0600), 0);
    const QStringList before = FolderFiles(dir);

    QProcess process;
    process.start(
        QStringLiteral(OMBRIX_MUSIC_PATH), { "vgm", dir.filePath("in.bin"), "-o", output });
    const bool ended = process.waitForFinished(20000);
    if (!ended)
        process.kill();
    QVERIFY2(ended, "the tool waited on its output");
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
        "ombrix-music: " + output + ": cannot write: " + reason + "\n");
    QCOMPARE(ReadFile(dir.filePath("out.vgm")), QByteArray("an older render"));
    QCOMPARE(FolderFiles(dir), before);
}

// A write killed with SIGKILL cannot remove its temporary file; the next write of the same file
// does, unless a running write holds it.
void TestToolWrites::killedWritesTemporaryGoesAtTheNextWrite()
{
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("long.bin"), LongMusic()));
    QVERIFY(WriteFile(dir.filePath("in.bin"), kMusic));
    QProcess render;
    render.setWorkingDirectory(dir.path());
    render.start(QStringLiteral(OMBRIX_MUSIC_PATH), { "wav", "long.bin", "-o", "out.wav" });
    QVERIFY(render.waitForStarted());
    QString left;
    for (int i = 0; i < 2000 && left.isEmpty(); ++i) {
        for (const QString& name : FolderFiles(dir))
            if (name.startsWith(".out.wav.tmp-") && QFileInfo(dir.filePath(name)).size() > 0)
                left = name;
        if (left.isEmpty())
            QThread::msleep(10);
    }
    QVERIFY(!left.isEmpty());
    ::kill(static_cast<pid_t>(render.processId()), SIGKILL);
    QVERIFY(render.waitForFinished(10000));
    QCOMPARE(FolderFiles(dir), QStringList({ left, "in.bin", "long.bin" }));

    // A write under way elsewhere holds its own.
    const QString held = ".out.wav.tmp-Held01";
    QVERIFY(WriteFile(dir.filePath(held), "being written"));
    const int fd = ::open(dir.filePath(held).toLocal8Bit().constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX), 0);

    const ToolRun r = RunOmbrixMusic({ "wav", "in.bin", "-o", "out.wav" }, dir.path());
    ::close(fd);
    QCOMPARE(r.status, 0);
    QCOMPARE(FolderFiles(dir), QStringList({ held, "in.bin", "long.bin", "out.wav" }));
}

QTEST_GUILESS_MAIN(TestToolWrites)
#include "tst_tool_writes.moc"
