/*
 * Checks the music compiler from its smallest parts up to finished files, so the first failing
 * group points at the layer that broke. Channel codes go into cell words, a pending word takes on
 * the delay to the next event, the scan of a song yields the sequence of words, and packing turns
 * these into bytes behind a header. The helpers of test_songs.h build the songs from short texts
 * and show the results as hex. Expected values are written out by hand, so a change of the format
 * means working out the rows again.
 */
#include "build/compiler.h"
#include "build/music_build.h"
#include "song/cell_codes.h"
#include "test_songs.h"

#include <QTest>

#include <limits>

// The music compiler: channel codes, cell words, the flush rule, the scan, and whole files.
class TestCompiler : public QObject {
    Q_OBJECT

private slots:
    void channelCodes_data();
    void channelCodes();
    void cellWords_data();
    void cellWords();
    void flushRule_data();
    void flushRule();
    void scanWords_data();
    void scanWords();
    void stepCallbackRunsBeforeEachStepsCells();
    void compilesToBytes_data();
    void compilesToBytes();
};

void TestCompiler::channelCodes_data()
{
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("code");
    QTest::newRow("track 1") << 0 << 0;
    QTest::newRow("track 2") << 1 << 16;
    QTest::newRow("track 3") << 2 << 32;
    QTest::newRow("track 4 skips channel 3") << 3 << 64;
    QTest::newRow("track 5") << 4 << 80;
    QTest::newRow("track 6") << 5 << 96;
    // Tracks outside 0 to 5 give 0, the same code as the first track.
    QTest::newRow("below") << -1 << 0;
    QTest::newRow("above") << 6 << 0;
}

void TestCompiler::channelCodes()
{
    QFETCH(int, track);
    QFETCH(int, code);
    QCOMPARE(ConvChannel(track), code);
}

void TestCompiler::cellWords_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("word");

    // Every note of octave 1 on track 3 (128 + 32 + key): E has no sharp, so F is key 9.
    const struct {
        const char* name;
        std::int32_t letter, sharp, word;
    } notes[] = { { "C", 0, 0, 0x0A4 }, { "C#", 0, 1, 0x0A5 }, { "D", 1, 0, 0x0A6 },
        { "D#", 1, 1, 0x0A7 }, { "E", 2, 0, 0x0A8 }, { "F", 3, 0, 0x0A9 }, { "F#", 3, 1, 0x0AA },
        { "G", 4, 0, 0x0AB }, { "G#", 4, 1, 0x0AC }, { "A", 5, 0, 0x0AD }, { "A#", 5, 1, 0x0AE },
        { "B", 6, 0, 0x0AF } };
    for (const auto& note : notes)
        QTest::newRow(note.name) << EncodeNote(1, note.letter, note.sharp) << 2 << note.word;

    QTest::newRow("C3 on track 1") << 49 << 0 << 0x184;
    // Octave, channel code and key add up: 2 x 128 + 64 + 10 = 330 = 0x14A, where F# is key 10,
    // one above F.
    QTest::newRow("F#2 on track 4") << 40 << 3 << 0x14A;
    QTest::newRow("A4 on track 2") << 75 << 1 << 0x21D;
    QTest::newRow("B7 on track 6, the highest") << EncodeNote(7, 6, 0) << 5 << 0x3EF;
    // A key-off is the bare channel code, without octave or key, so on track 1 the word is 0.
    QTest::newRow("key-off on track 1") << kCellKeyOff << 0 << 0x000;
    QTest::newRow("key-off on track 4") << kCellKeyOff << 3 << 0x040;
    QTest::newRow("key-off on track 6") << kCellKeyOff << 5 << 0x060;

    // Codes the piano never enters still give a defined word, of which only the low 12 bits
    // reach the file: 128 x 32 + 4 = 0x1004, and 2^34 - 128 + 96 + 4 + 13 for the largest cell.
    QTest::newRow("octave 32 keeps the low 12 bits") << 513 << 0 << 0x004;
    // The octave here is 2^27 - 1, and times 128 it no longer fits 32 bits, so the sum needs a
    // wider type than the cell's.
    QTest::newRow("the largest cell") << std::numeric_limits<std::int32_t>::max() << 5 << 0xFF1;
}

void TestCompiler::cellWords()
{
    QFETCH(int, cell);
    QFETCH(int, track);
    QFETCH(int, word);
    QCOMPARE(CellWord(cell, track), word);
}

void TestCompiler::flushRule_data()
{
    QTest::addColumn<int>("gap");
    QTest::addColumn<QString>("words");
    // Pending word 0x184.
    QTest::newRow("0") << 0 << "184";
    QTest::newRow("1") << 1 << "584";
    QTest::newRow("2") << 2 << "984";
    QTest::newRow("3") << 3 << "584 801";
    QTest::newRow("4 goes into the word") << 4 << "D84";
    QTest::newRow("5") << 5 << "584 C01";
    QTest::newRow("6") << 6 << "984 C01";
    QTest::newRow("7") << 7 << "584 801 C01";
    QTest::newRow("8 does not") << 8 << "184 C01 C01";
    QTest::newRow("9") << 9 << "584 C01 C01";
    QTest::newRow("12") << 12 << "184 C01 C01 C01";
}

void TestCompiler::flushRule()
{
    QFETCH(int, gap);
    QFETCH(QString, words);
    std::vector<std::int32_t> out;
    // The callback collects the words in the order they are given out.
    FlushPending(0x184, gap, [&out](std::int32_t word) { out.push_back(word); });
    QCOMPARE(WordText(out), words);
}

void TestCompiler::scanWords_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("words"); // the lead-in word first

    // Without an event the lead-in word 001 is flushed with the closing delay of 1, giving 401.
    QTest::newRow("empty song") << 30 << ""
                                << "401";
    QTest::newRow("first event on step 0") << 2 << "0:1:75"
                                           << "001 61D";
    // The lead-in word carries the wait before the first event: 5 steps are 1 in 401 and 4 in C01.
    // The last note, 21D, closes with delay 1 as 61D.
    QTest::newRow("first event on step 5") << 6 << "5:1:75"
                                           << "401 C01 61D";
    QTest::newRow("first event on step 8") << 9 << "8:1:75"
                                           << "001 C01 C01 61D";
    // The cells are listed out of order on purpose of the row: the scan goes by track, and words
    // on one step have delay 0 between them.
    QTest::newRow("same step in track order, last with delay 1") << 1 << "0:5:129 0:0:49 0:3:40"
                                                                 << "001 184 14A 460";
    QTest::newRow("trailing empty steps leave no trace") << 40 << "0:0:49 1:0:129"
                                                         << "001 584 400";
    QTest::newRow("negative cells are skipped") << 3 << "0:0:-5 1:0:49 1:1:-1"
                                                << "401 584";
    // The note on step 2 lies behind the end signal and leaves no word.
    QTest::newRow("end signal in the grid stops the scan") << 3 << "0:0:49 1:0:128 2:0:75"
                                                           << "001 584";
}

void TestCompiler::scanWords()
{
    QFETCH(int, length);
    QFETCH(QString, cells);
    QFETCH(QString, words);
    std::vector<std::int32_t> out;
    CompileSong(SongFromText(length, cells), [&out](std::int32_t word) { out.push_back(word); });
    QCOMPARE(WordText(out), words);
}

void TestCompiler::stepCallbackRunsBeforeEachStepsCells()
{
    const Module1 song = SongFromText(4, "0:0:49 2:0:129");
    QStringList log;
    CompileSong(
        song, [&log](std::int32_t word) { log << QString::asprintf("w%03X", word); },
        [&log](std::int32_t step) { log << QString("s%1").arg(step); });
    // A word comes out only when the next event, or the end, settles its delay: the C3 of step 0
    // appears after s2, as 184 + 800 = 984. Step 3 is empty but still reported.
    QCOMPARE(log.join(' '), QString("s0 w001 s1 s2 w984 s3 w400"));
}

void TestCompiler::compilesToBytes_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("intro");
    QTest::addColumn<double>("tempo");
    QTest::addColumn<QString>("bytes");

    // The header is the intro, low byte first (300 = 0x012C), then the tempo times 1, 2 and 4. The
    // lead-in word is not stored. Two words share three bytes: 184 and 94A become 18 4A 94, with
    // both last digits in the middle byte; the odd word 400 is padded to 40 00, and FF ends the
    // file.
    QTest::newRow("C3 and F#2, key-off two steps later")
        << 4 << "0:0:49 0:3:40 2:0:129" << 300 << 5.0 << "2C 01 05 0A 14 18 4A 94 40 00 FF";
    QTest::newRow("no event") << 1 << "" << 0 << 5.0 << "00 00 05 0A 14 FF";
    QTest::newRow("no event, long song") << 500 << "" << 0 << 5.0 << "00 00 05 0A 14 FF";
    // The gap of 11 becomes 1 + 2 + 4 + 4, so the words are 61D 801 C01 C01 410.
    QTest::newRow("key-off after 11 steps")
        << 12 << "0:1:75 11:1:129" << 0 << 5.0 << "00 00 05 0A 14 61 D1 80 C0 11 C0 41 00 FF";
    QTest::newRow("note alone on step 0") << 8 << "0:1:75" << 0 << 5.0 << "00 00 05 0A 14 61 D0 FF";
    QTest::newRow("note alone on step 2") << 8 << "2:1:75" << 0 << 5.0 << "00 00 05 0A 14 61 D0 FF";
    // A wait of 3 steps needs two words, 401 and 801. Only the first is dropped, so 801 stays in
    // the file, whereas waits of 0 and 2 leave no trace.
    QTest::newRow("note alone on step 3")
        << 8 << "3:1:75" << 0 << 5.0 << "00 00 05 0A 14 80 1D 61 FF";
    QTest::newRow("key-offs on tracks 4 and 6")
        << 1 << "0:3:129 0:5:129" << 0 << 5.0 << "00 00 05 0A 14 04 00 46 FF";
    QTest::newRow("two notes on one step")
        << 1 << "0:0:49 0:1:75" << 0 << 5.0 << "00 00 05 0A 14 18 4D 61 FF";
    // Four times 64 is 256, one more than a byte holds, and all three tempo bytes come out as 0.
    QTest::newRow("tempo 64") << 1 << "" << 65535 << 64.0 << "FF FF 00 00 00 FF";
    // The word of a code past the piano's, 0x1004, is cut to 0x004 as the writer would cut it.
    QTest::newRow("cell 513") << 1 << "0:0:513" << 0 << 5.0 << "00 00 05 0A 14 40 40 FF";
    // The products are rounded to the nearest whole number: 12.7, 25.4 and 50.8 give 13, 25 and
    // 51.
    QTest::newRow("tempo 12.7") << 1 << "" << 256 << 12.7 << "00 01 0D 19 33 FF";
}

void TestCompiler::compilesToBytes()
{
    QFETCH(int, length);
    QFETCH(QString, cells);
    QFETCH(int, intro);
    QFETCH(double, tempo);
    QFETCH(QString, bytes);
    QCOMPARE(HexText(CompileToBytes(SongFromText(length, cells), intro, tempo)), bytes);
}

// Runs without any application object, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestCompiler)
#include "tst_compiler.moc"
