// The song file: what a song looks like as text, that every file read saves back byte for
// byte, and that a broken file is refused whole with its line and reason.
#include "song/cell_codes.h"
#include "songfile/cell_names.h"
#include "songfile/song_file.h"

#include <QtTest>

#include <string>

namespace {

// A small song touching every kind of fact: the text a user would see in the file.
constexpr const char* kExample
    = "Tarnvel Ombrix Song 1\n"
      "Intro 300\n"
      "Breaks 2.5\n"
      "Tempo 12.7x\n"
      "Length 18\n"
      "Output music/level 1.bin\n"
      "Patch2 ALG 3 FB 6 AMS 0 FMS 0 L 1 R 0 OP1 0 14 40 1 31 14 6 6 6 0 0 OP2 0 1 6 1 31 11 4 4 7 "
      "0 0 OP3 0 1 30 1 31 9 4 3 6 0 0 OP4 0 1 14 1 31 11 4 4 7 0 0 NAME Organ 2\n"
      // the default patch, kept as the file had its line
      "Patch5 ALG 4 FB 1 AMS 0 FMS 0 L 1 R 1 OP1 0 14 40 1 31 14 6 6 6 0 0 OP2 0 1 6 1 31 11 4 4 7 "
      "0 0 OP3 0 1 30 1 31 9 4 3 6 0 0 OP4 0 1 14 1 31 11 4 4 7 0 0 NAME Piano\n"
      "View 2\n"
      "Cursor 17 6\n"
      "0 C3 . . F#2 . .\n"
      "2 off . . . . B7\n"
      "17 . . . . . C0\n"
      "End\n";

// The same song as kExample, fact for fact. Tests compare the two in both directions, so a change
// to one needs the matching change to the other.
SongDocument ExampleSong()
{
    SongDocument song;
    // Intro, breaks and tempo are kept as text, which is how a tempo of "12.7x" survives with its
    // stray letter.
    song.intro = "300";
    song.breaks = "2.5";
    song.tempo = "12.7x";
    // The length has to be set before the cells are filled, since the last one stands on step 17.
    song.resize(18);
    song.cell(0, 0) = EncodeNote(3, 0, 0);
    song.cell(3, 0) = EncodeNote(2, 3, 1);
    song.cell(0, 2) = kCellKeyOff;
    song.cell(5, 2) = EncodeNote(7, 6, 0);
    song.cell(5, 17) = EncodeNote(0, 0, 0);
    song.outputFile = "music/level 1.bin";
    // The array counts from 0 and the file from 1: patches[1] is the line Patch2, and
    // patchLines[4] below is Patch5.
    song.patches[1] = kDefaultPatch;
    song.patches[1].algorithm = 3;
    song.patches[1].feedback = 6;
    song.patches[1].right = 0;
    song.patches[1].name = "Organ 2";
    // Patch5 holds the default values, and a default patch has no line of its own accord; this
    // flag makes the writer keep it.
    song.patchLines[4] = true;
    song.firstVisibleStep = 2;
    // The file stores the cursor's step, not its column: 2 + 15 gives the 17 in "Cursor 17 6".
    song.cursorCol = 15;
    song.cursorRow = 6;
    return song;
}

// Changes the first occurrence only. The assertion stops a row whose pattern no longer occurs in
// the example; where assertions are compiled out, replace() throws std::out_of_range for npos.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    Q_ASSERT(at != std::string::npos);
    return text.replace(at, from.size(), to);
}

} // namespace

class TestSongFile : public QObject {
    Q_OBJECT

private slots:
    void writesTheSongAsText();
    void readsWhatItWrites();
    void savesBackByteForByte_data();
    void savesBackByteForByte();
    void everyPianoCellHasAName();
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
    void skipsUnknownKeysWithOneWarning();
    void readsTheLargestSong();
    void firstLineTellsSongFiles();
};

void TestSongFile::writesTheSongAsText()
{
    QCOMPARE(QString::fromStdString(WriteSongFile(ExampleSong())), QString(kExample));
    // A new song writes no Output line, no patch lines and no steps; those appear only when there
    // is something to say.
    QCOMPARE(QString::fromStdString(WriteSongFile(SongDocument {})),
        QString("Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 5\nLength 1\nView 0\n"
                "Cursor 0 0\nEnd\n"));
}

void TestSongFile::readsWhatItWrites()
{
    const SongFileRead read = ReadSongFile(kExample);
    QVERIFY2(read.ok, read.errorText().c_str());
    QVERIFY(read.warning.empty());
    QVERIFY(read.song == ExampleSong());
}

void TestSongFile::savesBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("example") << QByteArray(kExample);
    QTest::newRow("empty song") << QByteArray(WriteSongFile(SongDocument {}).c_str());
    // An empty tempo keeps the blank after its key, which sets it apart from a key without a
    // value, as in the refused "Output" line.
    QTest::newRow("tempo as typed, empty")
        << QByteArray(Replaced(kExample, "Tempo 12.7x", "Tempo ").c_str());
    // The second blank after the key, the inner one and the trailing one belong to the value, so
    // the reader may not trim it.
    QTest::newRow("tempo with UTF-8 and blanks")
        << QByteArray(Replaced(kExample, "Tempo 12.7x", "Tempo  1 2 \xc3\xa9t\xc3\xa9 ").c_str());
    QTest::newRow("breaks with an exponent")
        << QByteArray(Replaced(kExample, "Breaks 2.5", "Breaks 1E+15").c_str());
    QTest::newRow("no output, no patches") << QByteArray(Replaced(
        Replaced(Replaced(kExample, "Output music/level 1.bin\n", ""),
            "Patch2 ALG 3 FB 6 AMS 0 FMS 0 L 1 R 0 OP1 0 14 40 1 31 14 6 6 6 0 0 OP2 0 1 6 1 31 11 "
            "4 4 7 0 0 OP3 0 1 30 1 31 9 4 3 6 0 0 OP4 0 1 14 1 31 11 4 4 7 0 0 NAME Organ 2\n",
            ""),
        "Patch5 ALG 4 FB 1 AMS 0 FMS 0 L 1 R 1 OP1 0 14 40 1 31 14 6 6 6 0 0 OP2 0 1 6 1 31 11 4 4 "
        "7 0 0 OP3 0 1 30 1 31 9 4 3 6 0 0 OP4 0 1 14 1 31 11 4 4 7 0 0 NAME Piano\n",
        "")
                                                             .c_str());
    // The largest values that go together: 10015 steps end at step 10014, which is the last of 16
    // columns when the view starts at 9999.
    QTest::newRow("longest song, last step filled")
        << QByteArray(Replaced(Replaced(Replaced(kExample, "Length 18", "Length 10015"),
                                   "17 . . . . . C0", "10014 . . . . . C0"),
               "View 2\nCursor 17 6", "View 9999\nCursor 10014 0")
                          .c_str());
}

void TestSongFile::savesBackByteForByte()
{
    QFETCH(QByteArray, text);
    const SongFileRead read = ReadSongFile(text.toStdString());
    QVERIFY2(read.ok, read.errorText().c_str());
    QCOMPARE(QByteArray(WriteSongFile(read.song).c_str()), text);
}

void TestSongFile::everyPianoCellHasAName()
{
    int pianoCells = 0;
    // The range runs past both ends of the note codes, 1 to 126, so the count below also shows
    // that no neighbouring code is taken for a key.
    for (std::int32_t code = -1; code <= 130; ++code) {
        if (!IsPianoCell(code))
            continue;
        ++pianoCells;
        // Name and code have to invert each other, or a saved cell would read back as a different
        // one.
        const ParsedCell parsed = ParseCellName(CellName(code));
        QVERIFY2(parsed.ok, CellName(code).c_str());
        QCOMPARE(parsed.code, code);
    }
    // Empty, key-off, and 12 semitones in each of 8 octaves.
    QCOMPARE(pianoCells, 2 + 12 * 8);
    QCOMPARE(QString::fromStdString(CellName(EncodeNote(2, 3, 1))), QString("F#2"));
}

void TestSongFile::refusesBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    const std::string good = kExample;
    // Size and data are passed on together because two of the texts contain zero bytes, which
    // would end a C string early.
    const auto row = [](const char* name, const std::string& text, int line, const char* reason) {
        QTest::newRow(name) << QByteArray(text.data(), static_cast<int>(text.size())) << line
                            << QString(reason);
    };
    row("truncated inside a line", good.substr(0, good.find("2 off") + 4), 12, "cut short");
    row("truncated at a line's end", good.substr(0, good.find("2 off")), 12, "before its End line");
    row("empty file", "", 1, "empty");
    row("a newer version", Replaced(good, "Song 1", "Song 3"), 1, "version 3");
    row("not a song file", "Hello\n", 1, "not a Tarnvel Ombrix song file");
    // The first byte, 2c, is a printable comma, so the complaint is about the second, 01.
    row("binary garbage", std::string("\x2c\x01\x05\x0a\x14\x18\x4a\x94\x40\x00\xff", 11), 1,
        "control character (0x01)");
    // 0x89 cannot begin a UTF-8 character, and this is reported ahead of the zero byte that
    // follows it.
    row("garbage after the first line",
        Replaced(good, "Intro 300\n", std::string("\x89PNG\x00\x1a\n", 7)), 2, "not UTF-8");
    row("bad note", Replaced(good, "F#2", "H2"), 11, "step 0, track 4: \"H2\" is not a cell");
    row("sharp the piano lacks", Replaced(good, "F#2", "E#2"), 11, "not a key of the piano");
    row("octave past the piano", Replaced(good, "B7", "B8"), 12, "octaves 0 to 7");
    row("too many steps", Replaced(good, "Length 18", "Length 10016"), 5, "1 to 10015 steps");
    // Length 18 allows steps 0 to 17, so 18 is the first one outside.
    row("step past the length", Replaced(good, "17 . .", "18 . ."), 13, "past the song's 18");
    row("steps out of order", Replaced(good, "2 off", "0 off"), 12, "in order, each once");
    row("five cells", Replaced(good, "2 off . . . . B7", "2 off . . . B7"), 12, "has 5 cells");
    // Cells are split at each single blank, so two in a row make an empty cell between them and
    // seven in all.
    row("two spaces", Replaced(good, "0 C3 .", "0 C3  ."), 11, "has 7 cells");
    row("empty step line", Replaced(good, "2 off . . . . B7", "2 . . . . . ."), 12,
        "holds nothing");
    row("leading zero", Replaced(good, "17 . .", "017 . ."), 13, "not a step number");
    // A carriage return is refused here because it stands in the middle of a value and not at the
    // line's end.
    row("carriage return", Replaced(good, "Intro 300\n", "Intro 3\r00\n"), 2,
        "carriage return inside a line");
    row("intro out of range", Replaced(good, "Intro 300", "Intro 65536"), 2, "0 to 65535");
    // 2.50 equals 2.5 in value, but only the shortest spelling is accepted.
    row("breaks not in short form", Replaced(good, "Breaks 2.5", "Breaks 2.50"), 3, "short form");
    row("negative breaks", Replaced(good, "Breaks 2.5", "Breaks -1"), 3, "short form");
    row("facts out of order", Replaced(good, "Breaks 2.5\nTempo 12.7x", "Tempo 12.7x\nBreaks 2.5"),
        4, "Breaks out of place");
    row("a fact twice", Replaced(good, "View 2\n", "View 2\nView 2\n"), 10, "View out of place");
    row("patches out of order", Replaced(good, "Patch2 ", "Patch6 "), 8, "Patch5 out of place");
    row("patch that does not read", Replaced(good, "ALG 3 FB 6", "ALG 9 FB 6"), 7,
        "Patch2: ALG 9 is outside 0-7");
    row("no length", Replaced(good, "Length 18\n", ""), 10, "no Length line");
    row("fact after the steps", Replaced(good, "End\n", "Tempo 5\nEnd\n"), 14, "after the steps");
    // From first visible step 2 the 16 columns reach step 17, so 18 is just off the view. Rows end
    // at 6, as the next line shows.
    row("cursor off the view", Replaced(good, "Cursor 17 6", "Cursor 18 6"), 10, "not on view");
    row("cursor row 7", Replaced(good, "Cursor 17 6", "Cursor 17 7"), 10, "not a row");
    row("view past its range", Replaced(good, "View 2", "View 10000"), 9, "0 to 9999");
    row("key without value", Replaced(good, "Output music/level 1.bin", "Output"), 6, "no value");
    row("text after End", good + "0 C3 . . . . .\n", 15, "after the End line");
    row("a line that is no fact", Replaced(good, "View 2", "# View 2"), 9, "neither a fact");
}

void TestSongFile::refusesBrokenFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, reason);
    const SongFileRead read = ReadSongFile(std::string_view(text.constData(), text.size()));
    QVERIFY(!read.ok);
    // Checked before the line number, so that a wrong reason prints the full error text.
    QVERIFY2(QString::fromStdString(read.reason).contains(reason), read.errorText().c_str());
    QCOMPARE(read.line, line);
    QVERIFY(read.song == SongDocument {}); // nothing half-read is handed on
}

void TestSongFile::skipsUnknownKeysWithOneWarning()
{
    // One unknown key stands among the facts and one after the steps, where a known fact such as
    // Tempo would be refused. Both are skipped; the warning counts them and names only the first.
    const std::string text = Replaced(
        Replaced(kExample, "View 2\n", "Colour blue\nView 2\n"), "End\n", "Mood x\nEnd\n");
    const SongFileRead read = ReadSongFile(text);
    QVERIFY2(read.ok, read.errorText().c_str());
    QVERIFY(read.song == ExampleSong());
    QCOMPARE(QString::fromStdString(read.warning),
        QString("skipped 2 lines with a key this program does not know (line 9, key \"Colour\" "
                "and more)"));
}

void TestSongFile::readsTheLargestSong()
{
    SongDocument song;
    song.resize(Module1::kMaxSongLength);
    // Every cell is filled, and with keys the piano has: the track serves as the letter and odd
    // tracks are sharp, giving D#, F# and A#. E# is avoided because track 2 is even, and B#
    // because letter 6 is not reached.
    for (std::int32_t step = 0; step < song.length; ++step)
        for (std::int32_t t = 0; t < Module1::kTracks; ++t)
            song.cell(t, step) = (step + t) % 7 == 0 ? kCellKeyOff : EncodeNote(step % 8, t, t % 2);
    const std::string text = WriteSongFile(song);
    const SongFileRead read = ReadSongFile(text);
    QVERIFY2(read.ok, read.errorText().c_str());
    QVERIFY(read.song == song);
}

// The first line names the format and its version: any version's file is known as a song file
// (and refused by its version), music data or other text is not.
void TestSongFile::firstLineTellsSongFiles()
{
    // The blank at the end is part of the name; it is what keeps "Songs" from being taken for
    // "Song" below.
    QCOMPARE(kSongFileFormatName, std::string_view("Tarnvel Ombrix Song "));
    QVERIFY(WriteSongFile(SongDocument()).starts_with(std::string(kSongFileFirstLine) + "\n"));
    QVERIFY(LooksLikeSongFile("Tarnvel Ombrix Song 1\n"));
    QVERIFY(LooksLikeSongFile("Tarnvel Ombrix Song 7\n"));
    QVERIFY(!LooksLikeSongFile("Tarnvel Ombrix Songs\n"));
    // The length is given because the data begins with a zero byte, which would otherwise make an
    // empty text.
    QVERIFY(!LooksLikeSongFile(std::string_view("\x00\x00\x05\x0A\x14\xFF", 6)));
}

// Runs the tests without creating an application object. The .moc file is included at the end
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestSongFile)
#include "tst_song_file.moc"
