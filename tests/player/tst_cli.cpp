// ombrix-music as a user runs it: its results, its exit status, its one-line messages, and
// that a failed or interrupted run leaves no output file that looks finished.
#include "player_test_util.h"

#include "player/music_file.h"
#include "player/vgm_writer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The macro must expand to a string literal, because QStringLiteral builds the string at compile
// time.
const QString kProgram = QStringLiteral(OMBRIX_MUSIC_PATH);

// What one run of the program left behind. A status of -1 stands for a run ended by a signal,
// which keeps it apart from the exit codes 0, 1 and 2 the tests expect.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run RunOmbrixMusic(const QStringList& arguments)
{
    QProcess process;
    process.start(kProgram, arguments);
    if (!process.waitForFinished(60000))
        qWarning("ombrix-music did not finish");
    // On Unix, QProcess gives the signal number as the exit code of a killed process. Without the
    // check of exitStatus, a run ended by SIGHUP, signal 1, would pass for an ordinary failure
    // with status 1.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

// Replaces what the file held. A failed check returns from this helper alone: the failure is
// recorded, but the calling test runs on. The file is closed, and so flushed, on return, before
// the program under test opens it.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// fromHex skips characters that are not hex digits, so the blanks between the pairs do no harm.
QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

// "{in}", "{out}" and "{dir}" in the arguments stand for files in the test's folder.
QStringList Expand(const QStringList& arguments, const QTemporaryDir& dir)
{
    QStringList expanded;
    // Taken by value, since replace() changes the string in place and the caller's list is const.
    // A placeholder may be part of a longer argument: "-o{out}" and "{dir}/none.bin" work too.
    for (QString a : arguments)
        expanded << a.replace("{in}", dir.filePath("in.bin"))
                        .replace("{out}", dir.filePath("out"))
                        .replace("{dir}", dir.path());
    return expanded;
}

} // namespace

// Qt Test runs the private slots in the order declared; a slot whose name ends in _data fills the
// table of rows for the slot it is named after, which then runs once per row. Each test makes its
// own temporary folder, so a run can be judged by the files in that folder, and no row depends on
// another.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void succeeds_data();
    void succeeds();
    void failsWithOneLine_data();
    void failsWithOneLine();
    void failedRunKeepsTheOldOutput();
    void vgmIsTheLibrarysBytes();
    void writesThroughALinkAndIntoADevice();
    void progressBarOnlyOnATerminal();
    void interruptedRenderLeavesNoFile_data();
    void interruptedRenderLeavesNoFile();
    void ignoredHangupStaysIgnored();
    void refusesToWriteOntoTheInput_data();
    void refusesToWriteOntoTheInput();
    void longOutputNames_data();
    void longOutputNames();
    void writesThroughADanglingLink_data();
    void writesThroughADanglingLink();
    void fullDiskKeepsTheOlderOutput_data();
    void fullDiskKeepsTheOlderOutput();
    void dashIsStandardOutput_data();
    void dashIsStandardOutput();
};

// A row's values must follow the order of the columns. An empty outputStart marks a command that
// writes no file, and succeeds() then skips its checks of the output.
void TestCli::succeeds_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QByteArray>("outputStart");

    QTest::newRow("help") << QStringList { "--help" }
                          << "Usage: ombrix-music COMMAND FILE [-o OUTPUT]" << QByteArray();
    QTest::newRow("-h after a command")
        << QStringList { "list", "-h" } << "Usage: ombrix-music COMMAND FILE [-o OUTPUT]"
        << QByteArray();
    QTest::newRow("version") << QStringList { "--version" } << "ombrix-music 1.87" << QByteArray();
    // 300 is 0x012C: the input written by succeeds() starts with 2C 01, low byte first.
    QTest::newRow("list") << QStringList { "list", "{in}" } << "Intro    300" << QByteArray();
    QTest::newRow("check") << QStringList { "check", "{in}" } << "ok" << QByteArray();
    QTest::newRow("vgm") << QStringList { "vgm", "{in}", "-o", "{out}" } << ""
                         << QByteArray("Vgm ");
    // The option comes before the command here, with its value joined to it; the later row with
    // "--" has the input after the end of the options.
    QTest::newRow("vgm, -o first")
        << QStringList { "-o{out}", "vgm", "{in}" } << "" << QByteArray("Vgm ");
    QTest::newRow("wav") << QStringList { "wav", "{in}", "--output", "{out}" } << ""
                         << QByteArray("RIFF");
    QTest::newRow("wav, --output=")
        << QStringList { "wav", "--output={out}", "--", "{in}" } << "" << QByteArray("RIFF");
}

// Runs one command line that must work. The input is written for the help and version rows as
// well, where it is simply not named.
void TestCli::succeeds()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    QFETCH(QByteArray, outputStart);

    QTemporaryDir dir;
    WriteFile(dir.filePath("in.bin"), Hex("2C 01 05 0A 14 18 4A 94 40 00 FF"));
    const Run r = RunOmbrixMusic(Expand(arguments, dir));
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QString());
    // The help text goes on after its usage line, so just the first line is compared; a command
    // that prints nothing gives an empty one.
    QCOMPARE(r.out.section('\n', 0, 0), firstLine);
    if (!outputStart.isEmpty()) {
        QFile out(dir.filePath("out"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.read(4), outputStart);
        // The two are in.bin and out. Hidden files are counted, so a temporary file left beside
        // the output would make three.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

// Builds the rows for failsWithOneLine(): damaged inputs, paths that cannot be read or written,
// and wrong command lines. Failures with files expect status 1 and wrong command lines status 2;
// one row, list with a byte after the end mark, expects success. Placeholders in the message are
// expanded just as in the arguments.
void TestCli::failsWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input"); // written to {in} unless null
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("verdict"); // the message is check's result, on standard output

    QByteArray random(64, 0);
    // The fixed seed gives the same 64 bytes on every run. The fault expected for them below, at
    // offset 2, depends on those bytes, so another seed may need another text.
    QRandomGenerator generator(11);
    for (char& c : random)
        c = static_cast<char>(generator.bounded(256));

    // One damaged file and the fault reported for it. The text is matched as the start of the
    // message, so it may stop short of the full wording. check prints it bare, while vgm and wav
    // put the file name and "not valid music data" in front.
    struct Input {
        const char* name;
        QByteArray bytes;
        const char* fault;
    };
    // QByteArray("") is empty but not null, so the first entry still gets a file of 0 bytes
    // written. A plain QByteArray(), as in the rows for missing files, writes none.
    const Input inputs[] = {
        { "empty file", QByteArray(""), "offset 0: the file is empty" },
        { "header cut short", Hex("2C 01"), "offset 2: the header ends after 2 of its 5 bytes" },
        { "header only", Hex("2C 01 05 0A 14"), "offset 5: no end mark" },
        { "truncated", Hex("2C 01 05 0A 14 18 4A 94 40 00"), "offset 10: no end mark" },
        { "random bytes", random, "offset 2: tempo byte" },
        { "forbidden word", Hex("00 00 05 0A 14 13 40 FF"), "offset 5: word 134: channel field 3" },
        { "bytes after the end mark", Hex("00 00 05 0A 14 FF 00"), "offset 6: 1 byte after" },
    };
    for (const Input& in : inputs) {
        const QByteArray name = in.name;
        const QString fault = in.fault;
        // Tells from the wording of the fault whether list must fail too. The last input's text
        // stops at "1 byte after" and so does not match "end mark"; writing it out in full would
        // turn its expected status from 0 to 1.
        const bool unreadable
            = fault.contains("empty") || fault.contains("header") || fault.contains("end mark");
        // The random bytes and the forbidden word match neither test, so they get no list row.
        // With a byte after the end mark, list succeeds although check, vgm and wav refuse the
        // same file.
        if (unreadable || fault.contains("after"))
            QTest::newRow("list, " + name)
                << QStringList { "list", "{in}" } << in.bytes << (unreadable ? 1 : 0)
                << (unreadable ? "{in}: " + fault : QString()) << false;
        // A fault found by check is its result: it goes to standard output without the file name,
        // yet the exit status is still 1.
        QTest::newRow("check, " + name)
            << QStringList { "check", "{in}" } << in.bytes << 1 << fault << true;
        QTest::newRow("vgm, " + name) << QStringList { "vgm", "{in}", "-o", "{out}" } << in.bytes
                                      << 1 << "{in}: not valid music data: " + fault << false;
        QTest::newRow("wav, " + name) << QStringList { "wav", "{in}", "-o", "{out}" } << in.bytes
                                      << 1 << "{in}: not valid music data: " + fault << false;
    }
    for (const char* command : { "list", "check", "vgm", "wav" }) {
        // As a QByteArray the name is compared by its text in the lines below; two const char
        // pointers would be compared by address. It also allows the + that builds the row names.
        const QByteArray c = command;
        // vgm and wav need an output name and list refuses one, both errors with status 2, as rows
        // below show. Giving each command what it needs leaves the bad input path as the one thing
        // wrong, with status 1.
        const QStringList out
            = c == "vgm" || c == "wav" ? QStringList { "-o", "{out}" } : QStringList {};
        QTest::newRow(c + ", a directory") << (QStringList { command, "{dir}" } + out)
                                           << QByteArray() << 1 << "{dir}: is a directory" << false;
        QTest::newRow(c + ", a missing file")
            << (QStringList { command, "{dir}/none.bin" } + out) << QByteArray() << 1
            << "{dir}/none.bin: No such file or directory" << false;
    }

    // Valid music, so that in the rows using it the output path or the command line is what fails.
    const QByteArray good = Hex("00 00 05 0A 14 61 D0 FF");
    for (const char* command : { "vgm", "wav" }) {
        const QByteArray c = command;
        QTest::newRow(c + " into a missing folder")
            << QStringList { command, "{in}", "-o", "{dir}/no/out" } << good << 1
            << "{dir}/no/out: cannot write: No such file or directory" << false;
        // The input is a regular file, so using it as a folder gives "Not a directory" where the
        // missing folder above gives "No such file or directory".
        QTest::newRow(c + " under a file")
            << QStringList { command, "{in}", "-o", "{in}/out" } << good << 1
            << "{in}/out: cannot write: Not a directory" << false;
        QTest::newRow(c + " onto a directory")
            << QStringList { command, "{in}", "-o", "{dir}" } << good << 1
            << "{dir}: cannot write: is a directory" << false;
    }

    // Names are shown on one line: a line break, a quote or a byte that is not UTF-8 escaped.
    QTest::newRow("a name with a line break")
        << QStringList { "check", "{dir}/a\nb.bin" } << QByteArray() << 1
        << "\"{dir}/a\\nb.bin\": No such file or directory" << false;
    // The argument holds a real line feed and real quotes. In the message they appear as a
    // backslash with n and a backslash with a quote, and the whole name stands in quotes; the
    // doubled backslashes here are C++'s own escapes.
    QTest::newRow("an output name with a line break and a quote")
        << QStringList { "vgm", "{in}", "-o", "{dir}/no/\"x\"\n.vgm" } << good << 1
        << "\"{dir}/no/\\\"x\\\"\\n.vgm\": cannot write: No such file or directory" << false;
    QTest::newRow("an unknown command with a line break")
        << QStringList { "pl\nay", "{in}" } << good << 2
        << "unknown command \"pl\\nay\" (try --help)" << false;
    // A name past the system's 255-byte limit for one name.
    QTest::newRow("vgm, output name too long")
        << QStringList { "vgm", "{in}", "-o", "{dir}/" + QString(256, 'n') } << good << 1
        << "{dir}/" + QString(256, 'n') + ": cannot write: File name too long" << false;

    // From here on the command line itself is wrong: status 2, and a message that points to
    // --help. The input is written and valid, so it cannot be the cause.
    QTest::newRow("no command") << QStringList {} << good << 2 << "no command given (try --help)"
                                << false;
    // A name with nothing to escape is shown bare, unlike the quoted one with the line break
    // above.
    QTest::newRow("unknown command") << QStringList { "sing", "{in}" } << good << 2
                                     << "unknown command sing (try --help)" << false;
    QTest::newRow("unknown option") << QStringList { "list", "{in}", "--loud" } << good << 2
                                    << "unknown option --loud (try --help)" << false;
    QTest::newRow("no file") << QStringList { "check" } << good << 2
                             << "check needs a music data file (try --help)" << false;
    // Both arguments expand to the same path; it is the second that is unexpected.
    QTest::newRow("two files") << QStringList { "check", "{in}", "{in}" } << good << 2
                               << "unexpected argument {in} (try --help)" << false;
    QTest::newRow("vgm without -o") << QStringList { "vgm", "{in}" } << good << 2
                                    << "vgm needs an output file: -o FILE (try --help)" << false;
    QTest::newRow("-o without a name") << QStringList { "wav", "{in}", "-o" } << good << 2
                                       << "option -o needs a file name (try --help)" << false;
    QTest::newRow("-o for list") << QStringList { "list", "{in}", "-o", "{out}" } << good << 2
                                 << "list writes no file: -o is not for it (try --help)" << false;
}

// Runs one row and checks the status, where the message goes, that it is a single line, and that
// the folder holds nothing new.
void TestCli::failsWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, verdict);

    QTemporaryDir dir;
    // Null means that the row names no readable input file; in.bin is then not made, and the
    // removal from the list at the end has nothing to do.
    if (!input.isNull())
        WriteFile(dir.filePath("in.bin"), input);
    const Run r = RunOmbrixMusic(Expand(arguments, dir));
    const QString expected = Expand({ message }, dir).constFirst();
    QCOMPARE(r.status, status);
    // Three cases: a verdict of check on standard output with standard error empty, an error on
    // standard error after the program's name, and a success, where standard error must be empty.
    if (verdict) {
        QVERIFY2(r.out.startsWith(expected) && r.out.count('\n') == 1, qPrintable(r.out));
        QCOMPARE(r.err, QString());
    } else if (status != 0) {
        QVERIFY2(r.err.startsWith("ombrix-music: " + expected) && r.err.count('\n') == 1
                && r.err.endsWith('\n'),
            qPrintable(r.err));
    } else {
        QCOMPARE(r.err, QString());
    }
    // Nothing but the input is left in the folder: no output, no partial file.
    QStringList left
        = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // A folder that a failed run had created would show here as well, since the listing takes in
    // directories.
    left.removeAll("in.bin");
    QCOMPARE(left, QStringList());
}

void TestCli::failedRunKeepsTheOldOutput()
{
    QTemporaryDir dir;
    // The end mark FF is missing, so both commands fail with status 1 after being given a valid
    // output name.
    WriteFile(dir.filePath("in.bin"), Hex("2C 01 05 0A 14 18 4A 94 40 00"));
    WriteFile(dir.filePath("out"), "an earlier render");
    // The second command finds the file the first one had to leave alone, so the old text must
    // outlast both runs.
    for (const char* command : { "vgm", "wav" }) {
        const Run r = RunOmbrixMusic(Expand({ command, "{in}", "-o", "{out}" }, dir));
        QCOMPARE(r.status, 1);
        QFile out(dir.filePath("out"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("an earlier render"));
    }
}

// Converts the same music once with the program and once in this process, and expects equal bytes:
// the command line tool may add or change nothing.
void TestCli::vgmIsTheLibrarysBytes()
{
    QTemporaryDir dir;
    const QByteArray music = Hex("00 00 05 0A 14 61 D1 80 C0 11 C0 41 00 FF");
    WriteFile(dir.filePath("in.bin"), music);
    QCOMPARE(RunOmbrixMusic(Expand({ "vgm", "{in}", "-o", "{out}" }, dir)).status, 0);
    QFile out(dir.filePath("out"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    const std::vector<std::uint8_t> bytes(music.begin(), music.end());
    const std::vector<std::uint8_t> expected = WriteVgm(ReadMusicFile(bytes)).bytes;
    QCOMPARE(out.readAll(),
        QByteArray(reinterpret_cast<const char*>(expected.data()),
            static_cast<qsizetype>(expected.size())));
}

// Checks outputs that must not simply be replaced by a new file: a symbolic link, whose target
// gets the data, and a named pipe, which must receive the sound itself.
void TestCli::writesThroughALinkAndIntoADevice()
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("in.bin"), Hex("00 00 05 0A 14 61 D0 FF"));
    QVERIFY(QDir(dir.path()).mkdir("renders"));
    WriteFile(dir.filePath("renders/song.vgm"), "an earlier render");
    QVERIFY(QFile::link(dir.filePath("renders/song.vgm"), dir.filePath("link.vgm")));

    QCOMPARE(
        RunOmbrixMusic({ "vgm", dir.filePath("in.bin"), "-o", dir.filePath("link.vgm") }).status,
        0);
    // Renaming a finished file onto the link's own name would have replaced the link with a
    // regular file.
    QVERIFY(QFileInfo(dir.filePath("link.vgm")).isSymLink());
    QFile target(dir.filePath("renders/song.vgm"));
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.read(4), QByteArray("Vgm "));
    // A temporary file left next to the link's target would appear in this list.
    QCOMPARE(QDir(dir.filePath("renders")).entryList(QDir::Files | QDir::Hidden),
        QStringList { "song.vgm" });

    // Into a pipe: written in place, not replaced by a file.
    const QByteArray pipe = dir.filePath("pipe.wav").toLocal8Bit();
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    // Opened for reading first, because a program opening a pipe for writing normally waits for a
    // reader. O_NONBLOCK lets this open return at once although there is no writer yet.
    const int reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    QProcess process;
    process.start(kProgram, { "wav", dir.filePath("in.bin"), "-o", QString::fromLocal8Bit(pipe) });
    // The run may be awaited before anything is read because its 14744 bytes fit in a Linux pipe's
    // usual 64 KiB buffer. With a longer song the program would block on a full pipe and this wait
    // would time out.
    QVERIFY(process.waitForFinished(10000));
    QByteArray received;
    char buffer[65536];
    // The writer has ended, so read() gives the buffered bytes and then 0, which ends the loop.
    for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;)
        received.append(buffer, got);
    ::close(reader);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!QFileInfo(QString::fromLocal8Bit(pipe)).isFile());
    // 44 bytes of header and 5 frames of 735 samples, 4 bytes per stereo sample: 44 + 14700 =
    // 14744. 735 is 44100 / 60, one frame's share of a second.
    QCOMPARE(received.size(), 44 + 5 * 735 * 4); // one step of 5 frames
    QVERIFY(received.startsWith("RIFF"));
}

// Runs the program on a pseudo-terminal, where the bar must appear, and then with -q, where
// standard error must stay empty.
void TestCli::progressBarOnlyOnATerminal()
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("in.bin"), Hex("00 00 05 0A 14 61 D1 80 C0 11 C0 41 00 FF"));
    // Converted before the fork, so that the child has nothing to do but start the program.
    const QByteArray program = kProgram.toLocal8Bit();
    const QByteArray in = dir.filePath("in.bin").toLocal8Bit();
    const QByteArray out = dir.filePath("out").toLocal8Bit();

    int terminal = -1;
    // In the child, forkpty makes the new terminal its standard input, output and error; the
    // parent reads what is shown there through `terminal`.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    QVERIFY(child >= 0);
    // If execl returns, it has failed. _exit then ends the child at once, so it does not run on as
    // a second copy of the test, and 127 fails the status check below.
    if (child == 0) {
        ::execl(program.constData(), program.constData(), "wav", in.constData(), "-o",
            out.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    QByteArray shown;
    char buffer[4096];
    // Read to the end before waitpid: a child with more output than the terminal buffers would
    // otherwise wait for a reader while the parent waited for it.
    for (;;) {
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        // Once the child has closed the terminal, Linux reports an error (EIO) here and not an end
        // of file, so a negative result is a normal end too.
        if (got <= 0)
            break;
        shown.append(buffer, got);
    }
    ::close(terminal);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY2(shown.contains("\rrendering [") && shown.contains("] 100%"), shown.constData());

    // The same run with standard error on a pipe shows nothing (see succeeds), nor with -q here.
    const Run quiet
        = RunOmbrixMusic({ "wav", "-q", dir.filePath("in.bin"), "-o", dir.filePath("out") });
    QCOMPARE(quiet.status, 0);
    QCOMPARE(quiet.err, QString());
}

namespace {

// 200 rests of 4 steps at 64 frames a step: 14 minutes of sound, seconds of rendering.
QByteArray LongSong()
{
    QByteArray music = Hex("00 00 00 00 00");
    // A pass adds two rests. In all 200 * 4 * 64 = 51200 frames, which at 735 samples of 4 bytes
    // make a WAV of about 150 MB, long enough to be caught halfway.
    for (int i = 0; i < 100; ++i)
        music += Hex("C0 11 C0");
    return music + Hex("FF");
}

// Waits until a file other than in.bin holds some sound, as a long render's partial file does.
bool RenderUnderWay(const QTemporaryDir& dir)
{
    // Up to 1000 looks 10 ms apart, so it gives up after 10 seconds or a little more and returns
    // false, which fails the calling test.
    for (int i = 0; i < 1000; ++i) {
        QThread::msleep(10);
        for (const QFileInfo& f : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
            // The partial file is known by not being in.bin, whatever its name. 100000 bytes are
            // far past the 44-byte header, about half a second of sound.
            if (f.fileName() != "in.bin" && f.size() > 100000)
                return true;
        }
    }
    return false;
}

// The names in the folder, sorted by name, as QDir does by default. QDir::System adds what a plain
// file listing leaves out on Unix, such as links whose target is missing.
QStringList FolderFiles(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// Every signal that ends the program and can be caught removes the partial file first.
void TestCli::interruptedRenderLeavesNoFile_data()
{
    QTest::addColumn<int>("signal");
    // SIGKILL is not here because no program can catch it. sigabbrev_np has no name for real-time
    // signals and returns null for SIGRTMIN, hence the fallback name.
    for (const int signal : { SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
             SIGXCPU, SIGVTALRM, SIGPROF, SIGRTMIN })
        QTest::newRow(sigabbrev_np(signal) ? sigabbrev_np(signal) : "RTMIN") << signal;
}

void TestCli::interruptedRenderLeavesNoFile()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    WriteFile(dir.filePath("in.bin"), LongSong());

    QProcess process;
    // As from a terminal: every signal at its default, whatever this test inherited.
    process.setChildProcessModifier([] {
        // Runs in the child between fork and exec. An ignored signal stays ignored across exec, so
        // without this a test started under nohup would fail its SIGHUP row. For SIGKILL and
        // SIGSTOP the call fails, which changes nothing.
        for (int s = 1; s < NSIG; ++s)
            ::signal(s, SIG_DFL);
    });
    process.start(kProgram, { "wav", dir.filePath("in.bin"), "-o", dir.filePath("out.wav") });
    QVERIFY(process.waitForStarted());
    // The signal must arrive while a partial file exists; sent earlier, it would find nothing to
    // clean up and the test would prove nothing.
    QVERIFY(RenderUnderWay(dir));
    QCOMPARE(process.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(process.processId()), signal);
    QVERIFY(process.waitForFinished(10000));
    // Ended by that very signal, as it would have been without the clean-up.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // After a crash exit on Unix, QProcess gives the number of the signal here.
    QCOMPARE(process.exitCode(), signal);
    // Neither the partial file nor an out.wav may be there.
    QCOMPARE(FolderFiles(dir), QStringList { "in.bin" });
}

// Started under nohup (SIGHUP ignored), the render goes on after a hangup.
void TestCli::ignoredHangupStaysIgnored()
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("in.bin"), LongSong());
    QProcess process;
    // An ignored signal stays ignored when the program is started, which is how nohup works. A
    // program that installs its handler without looking at the old setting would lose this.
    process.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
    process.start(kProgram, { "wav", dir.filePath("in.bin"), "-o", dir.filePath("out.wav") });
    QVERIFY(process.waitForStarted());
    QVERIFY(RenderUnderWay(dir));
    ::kill(static_cast<pid_t>(process.processId()), SIGHUP);
    // Here the timeout is the success: 300 ms after the hangup the program must still be running.
    QVERIFY(!process.waitForFinished(300));
    QCOMPARE(process.state(), QProcess::Running);
    QCOMPARE(FolderFiles(dir).size(), 2); // in.bin and the partial file, still growing
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    // SIGTERM was not ignored, so it still ends the render and the partial file goes with it.
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(FolderFiles(dir), QStringList { "in.bin" });
}

// An output that is the input, by any name, is refused before anything is written.
void TestCli::refusesToWriteOntoTheInput_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output"); // in the test's folder; "in.bin" itself or a name for it
    QTest::addColumn<QString>("how"); // "same", "symlink", "hard link"
    // Four commands by four ways of naming the input: 16 rows.
    for (const char* command : { "vgm", "wav", "rom", "build" }) {
        const QString c = command;
        QTest::newRow(qPrintable(c + " onto the input")) << c << "in.bin"
                                                         << "same";
        // {base} becomes the test folder's own name, so the path leaves the folder and comes back.
        // It differs from the input's path as text but leads to the same file.
        QTest::newRow(qPrintable(c + " onto the input by another path"))
            << c << "../{base}/./in.bin"
            << "same";
        QTest::newRow(qPrintable(c + " through a link to the input")) << c << "link.bin"
                                                                      << "symlink";
        // A hard link has no target to follow and a path of its own; that it is the input shows
        // only in the file's identity, its device and inode.
        QTest::newRow(qPrintable(c + " onto a hard link of the input")) << c << "hard.bin"
                                                                        << "hard link";
    }
}

void TestCli::refusesToWriteOntoTheInput()
{
    QFETCH(QString, command);
    QFETCH(QString, output);
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QByteArray music = Hex("00 00 05 0A 14 61 D0 FF");
    WriteFile(dir.filePath("in.bin"), music);
    const QByteArray in = dir.filePath("in.bin").toLocal8Bit();
    // The target is relative, and the system resolves it from the folder the link is in.
    if (how == "symlink")
        QVERIFY(QFile::link("in.bin", dir.filePath(output)));
    if (how == "hard link")
        QCOMPARE(::link(in.constData(), dir.filePath(output).toLocal8Bit().constData()), 0);
    output.replace("{base}", QFileInfo(dir.path()).fileName());
    // Taken after the links are made, so the comparison at the end shows that the run neither
    // added nor removed a name.
    const QStringList before = FolderFiles(dir);

    const Run r = RunOmbrixMusic({ command, dir.filePath("in.bin"), "-o", dir.filePath(output) });
    QCOMPARE(r.status, 1);
    // The whole text is compared: the message shows the output name as it was given, with its ".."
    // or the link's name, not the file it leads to.
    QVERIFY2(r.err
            == "ombrix-music: " + dir.filePath(output)
                + ": cannot write: it is the input file, which stays as it was\n",
        qPrintable(r.err));
    QFile file(dir.filePath("in.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), music);
    QCOMPARE(FolderFiles(dir), before);
}

// The partial file's name stays within the system's 255 bytes for one name.
void TestCli::longOutputNames_data()
{
    QTest::addColumn<int>("length");
    // With 250 bytes, a suffix of more than 5 bytes would pass the limit; with 255, even one byte
    // would.
    QTest::newRow("250 bytes") << 250;
    QTest::newRow("255 bytes, the most a name may have") << 255;
    // A negative length asks for that many bytes in two-byte characters: -250 makes 125 of them.
    QTest::newRow("250 bytes of two-byte characters") << -250;
}

void TestCli::longOutputNames()
{
    QFETCH(int, length);
    QTemporaryDir dir;
    WriteFile(dir.filePath("in.bin"), Hex("00 00 05 0A 14 61 D0 FF"));
    // U+00E9 takes two bytes in UTF-8. The check below confirms the length in bytes, which is what
    // the limit counts, not characters.
    const QString name = length > 0 ? QString(length, 'n') : QString(-length / 2, QChar(0xE9));
    QCOMPARE(name.toUtf8().size(), std::abs(length));
    for (const char* command : { "vgm", "wav" }) {
        const Run r = RunOmbrixMusic({ command, dir.filePath("in.bin"), "-o", dir.filePath(name) });
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QFile out(dir.filePath(name));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.read(4), QByteArray(command == QByteArray("vgm") ? "Vgm " : "RIFF"));
        // The listing is sorted, and both kinds of name come after "in.bin", so the order here is
        // fixed.
        QCOMPARE(FolderFiles(dir), (QStringList { "in.bin", name }));
        // The next command uses the same name and must start without an older output.
        QVERIFY(QFile::remove(dir.filePath(name)));
    }
}

// -o naming a link to a file not there yet writes through the link: the file it names is made,
// and the link stays.
void TestCli::writesThroughADanglingLink_data()
{
    QTest::addColumn<QStringList>("links"); // "name>target", made in order
    QTest::addColumn<QString>("made"); // the file that must appear, or "" when none may
    QTest::addColumn<QString>("message"); // the start of the message when it fails
    QTest::newRow("a link to a new file")
        << QStringList { "song.vgm>renders/new.vgm" } << "renders/new.vgm"
        << "";
    QTest::newRow("an absolute link")
        << QStringList { "song.vgm>{dir}/renders/new.vgm" } << "renders/new.vgm"
        << "";
    // A relative target counts from the folder of its own link: "new.vgm" in renders/next.vgm
    // means renders/new.vgm.
    QTest::newRow("a link to a link to a new file")
        << QStringList { "renders/next.vgm>new.vgm", "song.vgm>renders/next.vgm" }
        << "renders/new.vgm"
        << "";
    QTest::newRow("a link into a missing folder")
        << QStringList { "song.vgm>missing/new.vgm" } << ""
        << "{dir}/song.vgm: cannot write: No such file or directory";
    // The two links name each other, so following them reaches no file and the system gives up.
    QTest::newRow("links in a loop")
        << QStringList { "song.vgm>loop.vgm", "loop.vgm>song.vgm" } << ""
        << "{dir}/song.vgm: cannot write: Too many levels of symbolic links";
}

void TestCli::writesThroughADanglingLink()
{
    QFETCH(QStringList, links);
    QFETCH(QString, made);
    QFETCH(QString, message);
    QTemporaryDir dir;
    WriteFile(dir.filePath("in.bin"), Hex("00 00 05 0A 14 61 D0 FF"));
    QVERIFY(QDir(dir.path()).mkdir("renders"));
    for (const QString& link : links) {
        // The text after the first '>' is the target and the text before it the link's name.
        // QFile::link does not need the target to exist, which is what makes the link dangle.
        const QString target = link.section('>', 1).replace("{dir}", dir.path());
        QVERIFY(QFile::link(target, dir.filePath(link.section('>', 0, 0))));
    }

    const Run r = RunOmbrixMusic({ "vgm", dir.filePath("in.bin"), "-o", dir.filePath("song.vgm") });
    // Checked before the two cases part, since the link must stay whether the run works or fails.
    QVERIFY(QFileInfo(dir.filePath("song.vgm")).isSymLink());
    if (made.isEmpty()) {
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith("ombrix-music: " + QString(message).replace("{dir}", dir.path()))
                && r.err.count('\n') == 1,
            qPrintable(r.err));
        // In the failing rows no link is placed in renders, so the folder must be quite empty.
        QCOMPARE(
            QDir(dir.filePath("renders"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
            QStringList {});
        return;
    }
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QFile target(dir.filePath(made));
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.read(4), QByteArray("Vgm "));
    QStringList inRenders
        = QDir(dir.filePath("renders")).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Present in the row with two links alone; elsewhere there is nothing to remove. What remains
    // must be the new file without a temporary one beside it.
    inRenders.removeAll("next.vgm");
    QCOMPARE(inRenders, QStringList { "new.vgm" });
}

// A file size limit fails the writing as a full disk would: one line naming the output and the
// reason, the older output as it was, no temporary file; and when the limit's signal is not
// ignored, it ends the tool after the temporary file is removed.
void TestCli::fullDiskKeepsTheOlderOutput_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("signalIgnored");
    QTest::addColumn<QString>("message");
    QTest::newRow("vgm") << "vgm" << true << "cannot write: File too large";
    QTest::newRow("wav") << "wav" << true << "cannot render: File too large";
    // The signal ends this run, so no message is compared and the column stays empty.
    QTest::newRow("wav, ended by SIGXFSZ") << "wav" << false << "";
}

void TestCli::fullDiskKeepsTheOlderOutput()
{
    QFETCH(QString, command);
    QFETCH(bool, signalIgnored);
    QFETCH(QString, message);
    QTemporaryDir dir;
    WriteFile(dir.filePath("in.bin"), Hex("00 00 05 0A 14 61 D1 80 C0 11 C0 41 00 FF"));
    WriteFile(dir.filePath("out"), "an earlier render");
    QProcess process;
    // Runs in the child, so the limit and the signal setting hold for the program and not for this
    // test, which still has files to write and read. Both carry over into the started program.
    process.setChildProcessModifier([signalIgnored] {
        ::signal(SIGXFSZ, signalIgnored ? SIG_IGN : SIG_DFL);
        // 64 bytes as soft and hard limit: the 44-byte WAV header fits and the sound after it does
        // not. The limit applies to files and not to pipes, so the error message still gets
        // through.
        const rlimit limit { 64, 64 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(kProgram, { command, dir.filePath("in.bin"), "-o", dir.filePath("out") });
    QVERIFY(process.waitForFinished(60000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // With the signal ignored, the write fails with "File too large" and the program can report
    // it. Otherwise SIGXFSZ ends the program, and its number is the exit code.
    if (signalIgnored) {
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(err, "ombrix-music: " + dir.filePath("out") + ": " + message + "\n");
    } else {
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(process.exitCode(), SIGXFSZ);
    }
    QFile out(dir.filePath("out"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    // Holds for both cases, as does the check that no temporary file is left.
    QCOMPARE(out.readAll(), QByteArray("an earlier render"));
    QCOMPARE(FolderFiles(dir), (QStringList { "in.bin", "out" }));
}

// "-o -" writes to standard output, as command-line tools do, and makes no file named "-".
void TestCli::dashIsStandardOutput_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("vgm") << "vgm" << QByteArray("Vgm ");
    QTest::newRow("wav") << "wav" << QByteArray("RIFF");
    // No start is given for rom: startsWith() accepts an empty one, so this row checks just the
    // size, the status, standard error and the folder.
    QTest::newRow("rom") << "rom" << QByteArray();
}

void TestCli::dashIsStandardOutput()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QByteArray music = Hex("00 00 05 0A 14 61 D0 FF");
    WriteFile(dir.filePath("in.bin"), music);
    QProcess process;
    // Makes the test's folder the current one, so that "in.bin" is found and a file wrongly named
    // "-" would turn up in the listing at the end.
    process.setWorkingDirectory(dir.path());
    process.start(kProgram, { command, "in.bin", "-o", "-" });
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardError(), QByteArray());
    const QByteArray out = process.readAllStandardOutput();
    QVERIFY(out.size() > 64);
    QVERIFY(out.startsWith(start));
    // Equal to the library's bytes from first to last, so no message was mixed into the data on
    // standard output.
    if (command == "vgm") {
        const std::vector<std::uint8_t> bytes(music.begin(), music.end());
        const std::vector<std::uint8_t> expected = WriteVgm(ReadMusicFile(bytes)).bytes;
        QCOMPARE(out,
            QByteArray(reinterpret_cast<const char*>(expected.data()),
                static_cast<qsizetype>(expected.size())));
    }
    QCOMPARE(FolderFiles(dir), QStringList { "in.bin" });
}

// Supplies main() with a QCoreApplication, so the tests need no display. The .moc include after it
// is needed because the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
