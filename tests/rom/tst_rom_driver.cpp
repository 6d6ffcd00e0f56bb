// `ombrix-music driver` as a user runs it: the files it writes, the example game's source
// assembled by Debian's m68k binutils into the very ROM it writes, the C header compiled by
// Debian's m68k gcc against the image's source, and the refusals.
#include "../tool_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kSong = "Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 5\nLength 40\nView 0\n"
                         "Cursor 0 0\n0 A4 . . . . .\n30 off . . . . .\nEnd\n";

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs a program in `folder`; its exit status, its error output on failure.
int Run(const QString& folder, const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        return -1;
    if (p.exitCode() != 0)
        qWarning("%s: %s", qPrintable(program), p.readAllStandardError().constData());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A game in C that calls every function of the header.
const QByteArray kCGame = R"(#include "sound_driver.h"
extern const uint8_t sound_table[];
void game(void)
{
    sound_load(sound_table);
    sound_play(0);
    sound_volume(100);
    sound_fade(2);
    sound_pause();
    sound_resume();
    sound_effect(0, 1);
    sound_stop_effect();
    sound_stop();
    (void)sound_step();
    (void)sound_state();
    (void)sound_refused();
}
)";

} // namespace

class TestRomDriver : public QObject {
    Q_OBJECT

private slots:
    void writesTheDriverAndTheGame();
    void gameSourceAssemblesToTheRom();
    void cHeaderCompiles();
    void refusals();

private:
    QTemporaryDir m_dir;
    QString package() const { return m_dir.filePath("package"); }
};

void TestRomDriver::writesTheDriverAndTheGame()
{
    Write(m_dir.filePath("Night Drive.ombrix"), kSong);
    Write(m_dir.filePath("Day.ombrix"), kSong);
    const ToolRun run = RunOmbrixMusic(
        { "driver", "Night Drive.ombrix", "Day.ombrix", "-o", package() }, m_dir.path());
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, "2 songs, the driver and the example game written to " + package() + "\n");
    for (const char* name :
        { "sound_driver.bin", "sound_driver.inc", "sound_driver.h", "sound_driver_image.s",
            "song_0.bin", "song_1.bin", "effect_0.bin", "sounds.s", "game.s", "game.md" })
        QVERIFY2(QFile::exists(package() + "/" + name), name);
    const QByteArray song = Read(package() + "/song_0.bin");
    QCOMPARE(song.mid(2, 40).trimmed(), QByteArray("NIGHT DRIVE"));
    QCOMPARE(Read(package() + "/song_1.bin").mid(2, 40).trimmed(), QByteArray("DAY"));
    const QByteArray rom = Read(package() + "/game.md");
    QCOMPARE(rom.size(), 128 * 1024);
    QCOMPARE(rom.mid(0x100, 16), QByteArray("SEGA MEGA DRIVE "));
    // The Z80 image starts with its own code: di, im 1.
    QVERIFY(Read(package() + "/sound_driver.bin").startsWith("\xF3\xED\x56"));
    QVERIFY(rom.contains(Read(package() + "/sound_driver.bin")));
    QVERIFY(rom.contains(song));
}

void TestRomDriver::gameSourceAssemblesToTheRom()
{
    const QString dir = package();
    QCOMPARE(Run(dir, "m68k-linux-gnu-as", { "-m68000", "-I", ".", "-o", "game.o", "game.s" }), 0);
    QCOMPARE(
        Run(dir, "m68k-linux-gnu-ld", { "-Ttext=0", "-e", "_start", "-o", "game.elf", "game.o" }),
        0);
    QCOMPARE(Run(dir, "m68k-linux-gnu-objcopy",
                 { "-O", "binary", "-j", ".text", "game.elf", "game.bin" }),
        0);
    const QByteArray assembled = Read(dir + "/game.bin");
    const QByteArray rom = Read(dir + "/game.md");
    // The same bytes but for the header, which the tool fills, and the padding.
    QVERIFY(assembled.size() > 0x200);
    QCOMPARE(rom.mid(0x200, assembled.size() - 0x200), assembled.mid(0x200));
    QCOMPARE(rom.left(0x100), assembled.left(0x100));
}

void TestRomDriver::cHeaderCompiles()
{
    const QString dir = package();
    Write(dir + "/game.c", kCGame);
    QCOMPARE(Run(dir, M68K_GCC,
                 { "-m68000", "-ffreestanding", "-nostdlib", "-O2", "-Wall", "-Wextra", "-Werror",
                     "-c", "game.c", "-o", "cgame.o" }),
        0);
    QCOMPARE(Run(dir, "m68k-linux-gnu-as",
                 { "-m68000", "-I", ".", "-o", "image.o", "sound_driver_image.s" }),
        0);
    // The game, the image and the sound table linked together: nothing left undefined.
    Write(dir + "/table.s",
        ".section .rodata\n.global sound_table\nsound_table:\n.include \"sounds.s\"\n");
    QCOMPARE(
        Run(dir, "m68k-linux-gnu-as", { "-m68000", "-I", ".", "-o", "table.o", "table.s" }), 0);
    QCOMPARE(
        Run(dir, "m68k-linux-gnu-ld",
            { "-Ttext=0x200", "-e", "game", "-o", "cgame.elf", "cgame.o", "image.o", "table.o" }),
        0);
}

void TestRomDriver::refusals()
{
    Write(m_dir.filePath("bad.bin"), QByteArray("\x00\x00\x05\x0A\x14\x18", 6)); // no end mark
    const ToolRun bad = RunOmbrixMusic({ "driver", "bad.bin", "-o", "out" }, m_dir.path());
    QCOMPARE(bad.status, 1);
    QVERIFY2(bad.err.startsWith("ombrix-music: "), qPrintable(bad.err));
    QVERIFY(!QDir(m_dir.filePath("out")).exists());
    const ToolRun noOutput = RunOmbrixMusic({ "driver", "Day.ombrix" }, m_dir.path());
    QCOMPARE(noOutput.status, 2);
    const ToolRun missing = RunOmbrixMusic({ "driver", "-o", "out2" }, m_dir.path());
    QCOMPARE(missing.status, 2);
    // A song named like a file the driver writes stays as it was.
    QDir(m_dir.path()).mkdir("inside");
    QCOMPARE(
        RunOmbrixMusic({ "build", "Day.ombrix", "-o", "inside/song_0.bin" }, m_dir.path()).status,
        0);
    const QByteArray music = Read(m_dir.filePath("inside/song_0.bin"));
    const ToolRun onto
        = RunOmbrixMusic({ "driver", "inside/song_0.bin", "-o", "inside" }, m_dir.path());
    QCOMPARE(onto.status, 1);
    QVERIFY2(onto.err.contains("it is an input file"), qPrintable(onto.err));
    QCOMPARE(Read(m_dir.filePath("inside/song_0.bin")), music);
    QVERIFY(!QFile::exists(m_dir.filePath("inside/game.md")));
}

QTEST_GUILESS_MAIN(TestRomDriver)
#include "tst_rom_driver.moc"
