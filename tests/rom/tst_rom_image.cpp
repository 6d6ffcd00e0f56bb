// The cartridge image: header fields and checksum, the vectors, the song block where the
// player reads it, the title from a song file's name, the patch bytes, what is refused, and
// ombrix-music rom as a user runs it.
#include "megadrive/patch_bytes.h"
#include "megadrive/player_image.h"
#include "megadrive/rom_builder.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace {

// Intro 300, T 5; A4 on track 1 for two steps, then a key-off.
const std::vector<std::uint8_t> kSong = { 0x2C, 0x01, 0x05, 0x0A, 0x14, 0xA0, 0xD0, 0x40, 0xFF };

// Reads four bytes big-endian, the 68000's order. The first byte is widened before its shift
// because a byte of 0x80 or more moved up by 24 does not fit an int; the other shifts stay within
// it. The caller must keep at + 3 inside the image.
std::uint32_t Long(const std::vector<std::uint8_t>& rom, std::size_t at)
{
    return static_cast<std::uint32_t>(rom[at]) << 24 | rom[at + 1] << 16 | rom[at + 2] << 8
        | rom[at + 3];
}

// Takes exactly `size` bytes, padding included, so a comparison also checks the spaces that fill a
// field.
QByteArray Text(const std::vector<std::uint8_t>& rom, std::size_t at, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(rom.data() + at), static_cast<qsizetype>(size));
}

// Builds an image in the test's own process, the reference that the tool's files are compared
// with. A failed build puts the builder's reason in the test log.
std::vector<std::uint8_t> Built(const std::vector<std::uint8_t>& music, const RomSong& song = {})
{
    const RomResult rom = BuildRom(music, song);
    if (!rom.ok)
        qWarning("%s", rom.error.c_str());
    return rom.bytes;
}

// A file that cannot be opened reads as no bytes, so an image the tool did not write shows up as a
// failed comparison.
std::vector<std::uint8_t> FileBytes(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Replaces what the file held. The stream is closed on return, so a tool started afterwards finds
// all the bytes in place.
void WriteBytes(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The tool's result: status 0 when it wrote the image, 1 when a file was refused, 2 for a wrong
// command line.
struct Run {
    int status;
    QString err;
};

// Runs the built ombrix-music and waits for it to end before reading its error output. A crash
// becomes -1, which none of the statuses expected here can match.
Run Tool(const QStringList& arguments)
{
    QProcess process;
    process.start(OMBRIX_MUSIC_PATH, arguments);
    process.waitForFinished(30000);
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardError()) };
}

} // namespace

// Qt Test runs the private slots in the order declared. They share no state: each builds its own
// images, and the tool tests each use a temporary folder of their own or no files at all. The
// first group checks the library directly; the tool tests then mostly need only show that the tool
// writes the same bytes.
class TestRomImage : public QObject {
    Q_OBJECT

private slots:
    void headerFields();
    void checksumCoversEveryByteFromTheCode();
    void vectorsStartThePlayer();
    void songBlockWhereThePlayerReadsIt();
    void sizeIsAPowerOfTwo();
    void titleFromTheSongFileName_data();
    void titleFromTheSongFileName();
    void patchBytesInRegisterOrder();
    void refusesMusicThatFailsTheCheck();
    void toolWritesTheImage();
    void toolTakesTheTitleFromTheSongFile();
    void toolRefusesBadInputAndKeepsTheOldFile();
    void toolCommandLineErrors_data();
    void toolCommandLineErrors();
};

void TestRomImage::headerFields()
{
    RomSong song;
    song.title = "MY SONG";
    const std::vector<std::uint8_t> rom = Built(kSong, song);
    QCOMPARE(Text(rom, 0x100, 16), QByteArray("SEGA MEGA DRIVE "));
    QCOMPARE(Text(rom, 0x120, 48), QByteArray("MY SONG").leftJustified(48, ' '));
    QCOMPARE(Text(rom, 0x150, 48), QByteArray("MY SONG").leftJustified(48, ' '));
    QCOMPARE(Text(rom, 0x180, 2), QByteArray("GM"));
    QCOMPARE(Text(rom, 0x190, 1), QByteArray("J"));
    QCOMPARE(Long(rom, 0x1A0), 0u);
    // The ROM's end is the address of its last byte, not its size: 0x1FFFF for an image of 128 KB.
    QCOMPARE(Long(rom, 0x1A4), static_cast<std::uint32_t>(rom.size() - 1));
    QCOMPARE(Long(rom, 0x1A8), 0x00FF0000u);
    QCOMPARE(Long(rom, 0x1AC), 0x00FFFFFFu);
    QCOMPARE(Text(rom, 0x1F0, 3), QByteArray("JUE"));
    QCOMPARE(Text(rom, 0x1B0, 12), QByteArray(12, ' ')); // no save memory

    // With no title set the header carries the default one, padded in the same way.
    QCOMPARE(
        Text(Built(kSong), 0x120, 48), QByteArray("TARNVEL OMBRIX SONG").leftJustified(48, ' '));
}

void TestRomImage::checksumCoversEveryByteFromTheCode()
{
    // Two songs that differ in one note only: each image's checksum is its own word sum.
    std::vector<std::uint8_t> other = kSong;
    other[6] = 0xB0; // A4 becomes G4
    for (const auto& music : { kSong, other }) {
        // The sum runs over big-endian words from 0x200 to the end and drops any carry above 16
        // bits. The checksum itself lies at 0x18E, below that range, so storing it does not change
        // the sum.
        const std::vector<std::uint8_t> rom = Built(music);
        std::uint16_t sum = 0;
        for (std::size_t at = 0x200; at < rom.size(); at += 2)
            sum = static_cast<std::uint16_t>(sum + (rom[at] << 8 | rom[at + 1]));
        QCOMPARE(rom[0x18E] << 8 | rom[0x18F], int(sum));
    }
    // The changed note may show in either byte of the checksum, so a difference in one of them is
    // enough.
    QVERIFY(
        Built(kSong)[0x18F] != Built(other)[0x18F] || Built(kSong)[0x18E] != Built(other)[0x18E]);
    // An odd-sized image counts its last byte as the high byte of a word.
    const std::vector<std::uint8_t> odd(0x203, 1);
    // Only the three bytes from 0x200 on count: 0x0101 for the first two and 0x0100 for the last,
    // 0x0201 in all. The 0x200 ones before them must not be added.
    QCOMPARE(RomChecksum(odd), std::uint16_t(0x0101 + 0x0100));
}

void TestRomImage::vectorsStartThePlayer()
{
    const std::vector<std::uint8_t> rom = Built(kSong);
    // The 68000 lowers the stack pointer before it stores and has 24 address lines, so the first
    // word pushed lands at 0xFFFFFE, the last word of RAM.
    QCOMPARE(Long(rom, 0), 0x01000000u); // the stack at the top of RAM
    QCOMPARE(Long(rom, 4), 0x200u); // the player's code follows the header
    // 0x78 is the level 6 interrupt vector, the vertical blank on this console; 0x70 is level 4,
    // the horizontal one. The handler must lie within the player, before the song block.
    const std::uint32_t vblank = Long(rom, 0x78);
    QVERIFY(vblank > 0x200 && vblank < PlayerImage().size());
    QVERIFY(Long(rom, 0x78) != Long(rom, 0x70)); // its own handler, not the one that ignores
}

void TestRomImage::songBlockWhereThePlayerReadsIt()
{
    RomSong song;
    song.loop = true;
    song.title = "LOOPING";
    song.patches[3].algorithm = 7;
    song.patches[3].feedback = 5;
    const std::vector<std::uint8_t> rom = Built(kSong, song);
    const std::size_t block = PlayerImage().size();
    // The block follows the player directly, so the player's size must be even: the 68000 cannot
    // read a word at an odd address.
    QCOMPARE(block % 2, std::size_t(0));
    // Compared from 0x200 only, since the header below it is filled in for each song.
    QVERIFY(std::equal(PlayerImage().begin() + 0x200, PlayerImage().end(), rom.begin() + 0x200));
    QCOMPARE(rom[block + kSongFlagsOffset], kSongFlagLoop);
    // The title is centred in its field: 7 letters leave 33 spaces of 40, and the odd one goes to
    // the right.
    QCOMPARE(Text(rom, block + kSongTitleOffset, kSongTitleSize),
        QByteArray(16, ' ') + "LOOPING" + QByteArray(17, ' '));
    // Byte 28 of a patch holds the feedback above the three bits of the algorithm: 5 << 3 | 7 is
    // 0x2F. Track 1's patch is checked next, to show that changing track 4's left it at the
    // default.
    QCOMPARE(rom[block + kSongPatchesOffset + 3 * kPatchByteCount + 28], std::uint8_t(5 << 3 | 7));
    QCOMPARE(rom[block + kSongPatchesOffset + 0 * kPatchByteCount + 28],
        std::uint8_t(kDefaultPatch.feedback << 3 | kDefaultPatch.algorithm));
    QVERIFY(std::equal(kSong.begin(), kSong.end(),
        rom.begin() + static_cast<std::ptrdiff_t>(block + kSongMusicOffset)));
    QCOMPARE(rom[block + kSongMusicOffset + kSong.size()], std::uint8_t(0)); // then padding

    QCOMPARE(Built(kSong)[block + kSongFlagsOffset], std::uint8_t(0));
}

void TestRomImage::sizeIsAPowerOfTwo()
{
    QCOMPARE(Built(kSong).size(), std::size_t(128 * 1024));
    // A song whose data passes 128 KB: 90000 rests of four steps.
    std::vector<std::uint8_t> music = { 0, 0, 1, 2, 4 };
    // Each pass adds two rests in three bytes: 5 + 45000 * 3 + 1 = 135006 bytes of music, past
    // 131072, so the image must double to 262144.
    for (int pair = 0; pair < 45000; ++pair)
        music.insert(music.end(), { 0xC0, 0x11, 0xC0 });
    music.push_back(0xFF);
    QCOMPARE(Built(music).size(), std::size_t(256 * 1024));
}

void TestRomImage::titleFromTheSongFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("folder and extension dropped") << "/home/ann/songs/first tune.ombrix"
                                                  << "FIRST TUNE";
    QTest::newRow("only the last extension") << "a.b.ombrix"
                                             << "A.B";
    QTest::newRow("a leading dot is the name") << ".hidden"
                                               << ".HIDDEN";
    // The first letter takes two bytes in UTF-8 but must give a single question mark, so the title
    // is counted in characters, not bytes.
    QTest::newRow("each UTF-8 character one ?")
        << QString::fromUtf8("Über-Lied 2.ombrix") << "?BER-LIED 2";
    QTest::newRow("at most 48 characters") << QString(60, 'x') + ".ombrix" << QString(48, 'X');
    QTest::newRow("no name: the default") << ".ombrix"
                                          << ".OMBRIX";
    QTest::newRow("empty: the default") << ""
                                        << "TARNVEL OMBRIX SONG";
    // Nothing follows the last slash, so no name is left to make a title from.
    QTest::newRow("a folder only: the default") << "/songs/"
                                                << "TARNVEL OMBRIX SONG";
}

void TestRomImage::titleFromTheSongFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(RomTitle(path.toStdString())), title);
}

void TestRomImage::patchBytesInRegisterOrder()
{
    // Each operator's total level apart: the registers 0x40 0x44 0x48 0x4C hold OP1 OP3 OP2 OP4.
    FmPatch p = kDefaultPatch;
    // Every operator gets values of its own, so two operators swapped in the output cannot go
    // unnoticed. OP2's total level of 11, for one, must come third.
    for (std::size_t op = 0; op < 4; ++op) {
        p.operators[op].totalLevel = static_cast<std::uint8_t>(10 + op);
        p.operators[op].multiple = static_cast<std::uint8_t>(op + 1);
        p.operators[op].ssgEg = static_cast<std::uint8_t>(8 + op);
    }
    p.left = 1;
    p.right = 0;
    p.fmSensitivity = 3;
    const auto bytes = PatchBytes(p);
    QCOMPARE(std::vector<int>(bytes.begin() + 4, bytes.begin() + 8),
        (std::vector<int> { 10, 12, 11, 13 }));
    // The expected bytes are the multiples alone, which holds only while kDefaultPatch adds no
    // other bits to them.
    QCOMPARE(std::vector<int>(bytes.begin(), bytes.begin() + 4), (std::vector<int> { 1, 3, 2, 4 }));
    QCOMPARE(std::vector<int>(bytes.begin() + 24, bytes.begin() + 28),
        (std::vector<int> { 8, 10, 9, 11 }));
    // Left output is bit 7 and the FM sensitivity the low bits; with right off, bit 6 stays clear.
    QCOMPARE(bytes[29], std::uint8_t(0x80 | 3));
}

void TestRomImage::refusesMusicThatFailsTheCheck()
{
    // Seven bytes without 0xFF: the error names offset 7, just past the last byte, where the end
    // mark was still awaited.
    const std::vector<std::uint8_t> noEnd = { 0, 0, 5, 10, 20, 0xA0, 0xD0 };
    const RomResult rom = BuildRom(noEnd, {});
    QVERIFY(!rom.ok);
    QVERIFY(rom.bytes.empty());
    QCOMPARE(
        QString::fromStdString(rom.error), QString("not valid music data: offset 7: no end mark"));
}

void TestRomImage::toolWritesTheImage()
{
    QTemporaryDir dir;
    const QString in = dir.filePath("output.bin");
    WriteBytes(in, kSong);
    QCOMPARE(Tool({ "rom", in, "-o", dir.filePath("song.md") }).status, 0);
    // The default title is expected here: the name of a music data file is not taken as a title.
    QCOMPARE(FileBytes(dir.filePath("song.md")), Built(kSong));
    QCOMPARE(Tool({ "rom", "--loop", in, "--output=" + dir.filePath("loop.md") }).status, 0);
    RomSong looping;
    looping.loop = true;
    QCOMPARE(FileBytes(dir.filePath("loop.md")), Built(kSong, looping));
}

void TestRomImage::toolTakesTheTitleFromTheSongFile()
{
    QTemporaryDir dir;
    const QString songFile = dir.filePath("Night Drive.ombrix");
    // This text compiles to the very bytes of kSong, so both ways of running the tool below must
    // give the same image.
    const std::string text = "Tarnvel Ombrix Song 1\nIntro 300\nBreaks 4\nTempo 5\nLength 3\n"
                             "View 0\nCursor 0 0\n0 A4 . . . . .\n2 off . . . . .\nEnd\n";
    WriteBytes(songFile, std::vector<std::uint8_t>(text.begin(), text.end()));
    const QString music = dir.filePath("output.bin");
    WriteBytes(music, kSong);
    RomSong titled;
    titled.title = "NIGHT DRIVE";

    // The song file itself, compiled as the build compiles it; or output.bin with --song.
    QCOMPARE(Tool({ "rom", songFile, "-o", dir.filePath("a.md") }).status, 0);
    QCOMPARE(FileBytes(dir.filePath("a.md")), Built(kSong, titled));
    QCOMPARE(Tool({ "rom", music, "--song", songFile, "-o", dir.filePath("b.md") }).status, 0);
    QCOMPARE(FileBytes(dir.filePath("b.md")), Built(kSong, titled));

    // Music data passed as the song file is refused by its first line, and no image is left
    // behind.
    const Run notSong = Tool({ "rom", music, "--song=" + music, "-o", dir.filePath("c.md") });
    QCOMPARE(notSong.status, 1);
    QCOMPARE(notSong.err,
        "ombrix-music: " + music
            + ": not a song file (its first line is not \"Tarnvel Ombrix Song 1\")\n");
    QVERIFY(!QFile::exists(dir.filePath("c.md")));
}

void TestRomImage::toolRefusesBadInputAndKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString in = dir.filePath("broken.bin");
    WriteBytes(in, { 0, 0, 5, 11, 20, 0xFF });
    const QString out = dir.filePath("song.md");
    WriteBytes(out, { 1, 2, 3 });
    const Run run = Tool({ "rom", in, "-o", out });
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err,
        "ombrix-music: " + in
            + ": not valid music data: offset 4: third tempo byte is not 4 x 5\n");
    QCOMPARE(FileBytes(out), (std::vector<std::uint8_t> { 1, 2, 3 }));
    // Only the input and the old image may remain; hidden files are listed too, so a leftover
    // temporary file would fail this.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    const Run missing = Tool({ "rom", dir.filePath("none.bin"), "-o", out });
    QCOMPARE(missing.status, 1);
    QVERIFY2(missing.err.startsWith("ombrix-music: " + dir.filePath("none.bin") + ": "),
        qPrintable(missing.err));

    // The input is valid from here on, so the failure can only come from the output's folder,
    // which does not exist.
    WriteBytes(in, kSong);
    const Run unwritable = Tool({ "rom", in, "-o", dir.filePath("no/such/folder.md") });
    QCOMPARE(unwritable.status, 1);
    QVERIFY2(unwritable.err.contains("cannot write"), qPrintable(unwritable.err));
}

// None of these rows creates x.bin. Status 2 with these messages shows that the arguments are
// checked before the input is opened.
void TestRomImage::toolCommandLineErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("rom without -o") << QStringList { "rom",
        "x.bin" } << "ombrix-music: rom needs an output file: -o FILE (try --help)\n";
    QTest::newRow("--song without its file") << QStringList { "rom", "x.bin", "-o", "x.md",
        "--song" } << "ombrix-music: option --song needs a song file (try --help)\n";
    QTest::newRow("--loop for another command") << QStringList { "vgm", "x.bin", "-o", "x.vgm",
        "--loop" } << "ombrix-music: --loop is only for rom (try --help)\n";
}

void TestRomImage::toolCommandLineErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = Tool(arguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, message);
}

// No window is used, so a core application is enough. The moc output is included after the class
// because Q_OBJECT stands in a source file, not a header.
QTEST_GUILESS_MAIN(TestRomImage)
#include "tst_rom_image.moc"
