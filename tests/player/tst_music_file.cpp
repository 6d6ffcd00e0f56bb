// Reading, checking and listing the music data file, on files the compiler writes and on broken
// files.
#include "player_test_util.h"

#include "player/music_check.h"
#include "player/music_file.h"
#include "player/music_list.h"

#include <QRandomGenerator>
#include <QTest>

// Pins down the music file layout with worked examples: a five-byte header, 12-bit words packed
// two to three bytes, then an FF end mark. The tables cover the decoding of single words, then the
// listing of whole files and the verdict on them, with file bytes written as hex text. Two tests
// without tables cut a good file short at each length and feed in pseudo-random bytes. Both read
// the bytes once and hand the result to the check and the listing, so broken input has to get
// through both. The tests share no state and can run in any order.
class TestMusicFile : public QObject {
    Q_OBJECT

private slots:
    void wordFields_data();
    void wordFields();
    void listsCompiledSongs_data();
    void listsCompiledSongs();
    void checks_data();
    void checks();
    void everyPrefixOfAGoodFileIsRefusedWithinItsBytes();
    void randomFilesNeverPassUnlessTheyKeepTheLayout();
};

void TestMusicFile::wordFields_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("track");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("fault");

    // Bits 0-3 of a word hold the key, 4-6 the channel field, 7-9 the octave and 10-11 the delay
    // code. Keys 4 to 15 run from C to B, so 0x184 is key 4, field 0, octave 3, delay 0.
    QTest::newRow("C3 on track 1") << 0x184 << 1 << "C3" << 0 << "";
    // The channel field skips 3: fields 0 to 2 are tracks 1 to 3, fields 4 to 6 are tracks 4 to 6.
    // 0x94A has field 4, octave 2, delay code 2 and key 10, six semitones above C.
    QTest::newRow("F#2 on track 4, delay 2") << 0x94A << 4 << "F#2" << 2 << "";
    QTest::newRow("A4 on track 2, delay 1") << 0x61D << 2 << "A4" << 1 << "";
    QTest::newRow("B7 on track 6, delay code 3 is 4 steps") << 0xFEF << 6 << "B7" << 4 << "";
    QTest::newRow("C0 on track 3") << 0x024 << 3 << "C0" << 0 << "";
    QTest::newRow("key-off on track 1") << 0x400 << 1 << "off" << 1 << "";
    QTest::newRow("key-off on track 6") << 0x060 << 6 << "off" << 0 << "";
    // Key 1 with field 0 and octave 0 is the rest event. It belongs to no track, hence track 0,
    // although field 0 on a note means track 1.
    QTest::newRow("rest of 2 steps") << 0x801 << 0 << "rest" << 2 << "";
    QTest::newRow("rest of 4 steps") << 0xC01 << 0 << "rest" << 4 << "";
    // A forbidden field gives no track, so 0 is expected, but the delay is still decoded: 0x47C
    // below keeps its 1 step.
    QTest::newRow("channel field 3") << 0x134 << 0 << "?" << 0 << "channel field 3";
    QTest::newRow("channel field 7") << 0x47C << 0 << "?" << 1 << "channel field 7";
    // A bad key leaves the track readable: 0x213 in the next row has field 1 and still reports
    // track 2.
    QTest::newRow("key 2") << 0x002 << 1 << "?" << 0 << "key 2";
    QTest::newRow("key 3") << 0x213 << 2 << "?" << 0 << "key 3";
    QTest::newRow("key 1 on a channel") << 0x011 << 2 << "?" << 0 << "key 1 outside the rest event";
    QTest::newRow("key 1 with an octave")
        << 0x081 << 1 << "?" << 0 << "key 1 outside the rest event";
    QTest::newRow("key-off with an octave") << 0x0C0 << 4 << "?" << 0 << "key-off with octave 1";
}

void TestMusicFile::wordFields()
{
    QFETCH(int, word);
    QFETCH(int, track);
    QFETCH(QString, key);
    QFETCH(int, delay);
    QFETCH(QString, fault);

    const CommandWord w = DecodeWord(word);
    QCOMPARE(w.track, track);
    QCOMPARE(QString::fromStdString(KeyText(w)), key);
    QCOMPARE(w.delaySteps, delay);
    QCOMPARE(QString::fromStdString(WordFault(word)), fault);
    // The decoder and the fault text must agree on which words are invalid, or a listing could
    // show a word as good that the check refuses.
    QCOMPARE(w.kind == WordKind::Invalid, !fault.isEmpty());
}

void TestMusicFile::listsCompiledSongs_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("listing");

    const QString heads = "Word    Track    Key    Delay    Step\n";
    // The bytes 18 4A 94 hold two words: 184 takes the first byte and the high nibble of the
    // second, 94A takes the third byte as its top 8 bits and the low nibble A. Delays count after
    // a word, so both notes stand on step 0, the key-off on step 2, and its own delay brings the
    // total to 3.
    QTest::newRow("C3 and F#2, then a key-off")
        << QByteArray("2C 01 05 0A 14 18 4A 94 40 00 FF")
        << "Intro    300\n"
           "Tempo    05 0A 14    (5 frames of 1/60 s per step)\n"
            + heads
            + "184     1        C3     0        0\n"
              "94A     4        F#2    2        0\n"
              "400     1        off    1        2\n"
              "End mark at offset 10, after 3 words, 3 steps\n";
    QTest::newRow("A4 on step 0, key-off on step 11")
        << QByteArray("00 00 05 0A 14 61 D1 80 C0 11 C0 41 00 FF")
        << "Intro    0\n"
           "Tempo    05 0A 14    (5 frames of 1/60 s per step)\n"
            + heads
            + "61D     2        A4     1        0\n"
              "801     -        rest   2        1\n"
              "C01     -        rest   4        3\n"
              "C01     -        rest   4        7\n"
              "410     2        off    1        11\n"
              "End mark at offset 13, after 5 words, 12 steps\n";
    // The rest's two steps come before the note, which is therefore listed at step 2; its delay of
    // 1 makes 3 steps.
    QTest::newRow("note on step 3: the leading rest keeps two steps")
        << QByteArray("00 00 05 0A 14 80 1D 61 FF")
        << "Intro    0\n"
           "Tempo    05 0A 14    (5 frames of 1/60 s per step)\n"
            + heads
            + "801     -        rest   2        0\n"
              "61D     2        A4     1        2\n"
              "End mark at offset 8, after 2 words, 3 steps\n";
    // The intro is stored low byte first (2C 01 is 300), so FF FF is its maximum. Tempo 64 is
    // stored as 0, which the listing must turn back into 64 frames.
    QTest::newRow("no event at all, tempo 64")
        << QByteArray("FF FF 00 00 00 FF")
        << "Intro    65535\n"
           "Tempo    00 00 00    (64 frames of 1/60 s per step)\n"
            + heads + "End mark at offset 5, after 0 words, 0 steps\n";
    QTest::newRow("a word the layout forbids is listed with ?")
        << QByteArray("00 00 05 0A 14 13 40 FF")
        << "Intro    0\n"
           "Tempo    05 0A 14    (5 frames of 1/60 s per step)\n"
            + heads
            + "134     ?        ?      0        0\n"
              "End mark at offset 7, after 1 word, 0 steps\n";
    // The last byte, 40, holds 8 of the 12 bits of a third word, so it yields no word, and the end
    // mark line is left out.
    QTest::newRow("without an end mark: the words that could be read")
        << QByteArray("2C 01 05 0A 14 18 4A 94 40")
        << "Intro    300\n"
           "Tempo    05 0A 14    (5 frames of 1/60 s per step)\n"
            + heads
            + "184     1        C3     0        0\n"
              "94A     4        F#2    2        0\n";
}

void TestMusicFile::listsCompiledSongs()
{
    QFETCH(QByteArray, hex);
    QFETCH(QString, listing);

    const ExactBytes bytes(BytesFromHex(hex.constData()));
    QCOMPARE(QString::fromStdString(ListMusicFile(ReadMusicFile(bytes.span()))), listing);
}

void TestMusicFile::checks_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("verdict");

    // Files the compiler writes.
    QTest::newRow("C3 and F#2, key-off two steps later")
        << QByteArray("2C 01 05 0A 14 18 4A 94 40 00 FF") << "ok";
    QTest::newRow("no event: header and FF") << QByteArray("00 00 05 0A 14 FF") << "ok";
    QTest::newRow("tempo 64") << QByteArray("00 00 00 00 00 61 D0 FF") << "ok";
    // A tempo typed as a fraction and built before the field confirmed it.
    QTest::newRow("tempo 2.5") << QByteArray("00 00 02 05 0A FF") << "ok";
    // The three bytes round 12.7, 25.4 and 50.8 separately to 13, 25 and 51. The second is thus
    // not exactly twice the first, and a check for exact products would refuse this file.
    QTest::newRow("tempo 12.7") << QByteArray("00 00 0D 19 33 FF") << "ok";
    QTest::newRow("tempo 0.4") << QByteArray("00 00 00 01 02 FF") << "ok";
    // 63.6 rounds to a first byte of 64, so 64 is accepted there when the other bytes fit a
    // fraction: 127.2 gives 7F and 254.4 gives FE.
    QTest::newRow("tempo 63.6") << QByteArray("00 00 40 7F FE FF") << "ok";
    QTest::newRow("odd word count") << QByteArray("00 00 05 0A 14 61 D0 FF") << "ok";
    QTest::newRow("rests and key-off")
        << QByteArray("00 00 05 0A 14 61 D1 80 C0 11 C0 41 00 FF") << "ok";
    // FEF has the top 8 bits FE. A word starting with FF would need channel field 7, which is
    // forbidden, so a legal word can't be taken for the end mark.
    QTest::newRow("highest word FEF") << QByteArray("00 00 3F 7E FC FE F0 FF") << "ok";

    // Broken layout.
    QTest::newRow("empty") << QByteArray("") << "offset 0: the file is empty";
    QTest::newRow("header cut short")
        << QByteArray("2C 01 05") << "offset 3: the header ends after 3 of its 5 bytes";
    // When something is missing, the offset is the file size, one past the last byte.
    QTest::newRow("header only") << QByteArray("2C 01 05 0A 14") << "offset 5: no end mark";
    QTest::newRow("truncated before the end mark")
        << QByteArray("2C 01 05 0A 14 18 4A 94 40 00") << "offset 10: no end mark";
    QTest::newRow("truncated inside a word")
        << QByteArray("2C 01 05 0A 14 18") << "offset 6: no end mark";
    QTest::newRow("one byte after the end mark")
        << QByteArray("2C 01 05 0A 14 18 4A 94 40 00 FF 00")
        << "offset 11: 1 byte after the end mark (3 words make a file of 11 bytes)";
    QTest::newRow("end mark early: the first FF ends the words")
        << QByteArray("2C 01 05 0A 14 FF 4A 94 40 00 FF")
        << "offset 6: 5 bytes after the end mark (0 words make a file of 6 bytes)";
    // After an odd number of words the end mark is the third byte of a group: 18 and the 4 of 40
    // make word 184, the 0 fills the spare nibble, and FF at offset 7 ends the words.
    QTest::newRow("end mark as the second word of a group")
        << QByteArray("2C 01 05 0A 14 18 40 FF 40 00 FF")
        << "offset 8: 3 bytes after the end mark (1 word makes a file of 8 bytes)";
    QTest::newRow("nibble beside the end mark") << QByteArray(
        "00 00 05 0A 14 61 D5 FF") << "offset 6: the nibble beside the end mark is not 0";

    // Header fields.
    QTest::newRow("tempo above 64")
        << QByteArray("00 00 41 82 04 FF") << "offset 2: tempo byte 65 is above 64";
    // 4 x 64 is 256, which doesn't fit a byte; its wrapped value 00 must not pass as the product.
    QTest::newRow("tempo 64 with a third byte that does not fit it")
        << QByteArray("00 00 40 80 00 FF") << "offset 4: third tempo byte is not 4 x 64";
    // A tempo that rounds to 5 is at most 5.5, and doubled at most 11, so 0C (12) fits no fraction
    // either.
    QTest::newRow("second tempo byte")
        << QByteArray("00 00 05 0C 14 FF") << "offset 3: second tempo byte is not 2 x 5";
    QTest::newRow("third tempo byte")
        << QByteArray("00 00 05 0A 17 FF") << "offset 4: third tempo byte is not 4 x 5";
    QTest::newRow("tempo 0 with products")
        << QByteArray("00 00 00 00 03 FF") << "offset 4: third tempo byte is not 4 x 0";

    // Words the layout forbids; the offset is the byte holding the word's top 8 bits.
    QTest::newRow("channel field 3")
        << QByteArray("00 00 05 0A 14 13 40 FF") << "offset 5: word 134: channel field 3";
    QTest::newRow("channel field 7 in the second word")
        << QByteArray("2C 01 05 0A 14 18 4C 97 40 00 FF") << "offset 7: word 97C: channel field 7";
    QTest::newRow("key 2") << QByteArray("00 00 05 0A 14 00 20 FF") << "offset 5: word 002: key 2";
    QTest::newRow("key 3") << QByteArray("00 00 05 0A 14 41 30 FF") << "offset 5: word 413: key 3";
    QTest::newRow("key 1 on a channel") << QByteArray("00 00 05 0A 14 01 10 FF")
                                        << "offset 5: word 011: key 1 outside the rest event";
    QTest::newRow("key-off with an octave")
        << QByteArray("00 00 05 0A 14 08 00 FF") << "offset 5: word 080: key-off with octave 1";
    // 133 has both a bad field and a bad key, and the field is the one reported. The missing end
    // mark would be at offset 8, behind it.
    QTest::newRow("a bad word before a missing end mark is the first fault")
        << QByteArray("00 00 05 0A 14 18 43 13") << "offset 7: word 133: channel field 3";
    QTest::newRow("a bad tempo before a bad word is the first fault")
        << QByteArray("00 00 05 0C 14 13 40 FF") << "offset 3: second tempo byte is not 2 x 5";
}

void TestMusicFile::checks()
{
    QFETCH(QByteArray, hex);
    QFETCH(QString, verdict);

    const ExactBytes bytes(BytesFromHex(hex.constData()));
    // The whole text is compared, so the offset, the choice of the first fault and the wording are
    // all fixed by the table.
    QCOMPARE(QString::fromStdString(CheckText(CheckMusicFile(bytes.span()))), verdict);
}

void TestMusicFile::everyPrefixOfAGoodFileIsRefusedWithinItsBytes()
{
    // The words are 184, 94A, 801, C01 and 400. FF occurs just once, as the last byte, so no
    // shorter prefix can end in a valid end mark.
    const std::vector<std::uint8_t> good
        = BytesFromHex("2C 01 05 0A 14 18 4A 94 80 11 C0 40 00 FF");
    QVERIFY(CheckMusicFile(good).ok);
    for (std::size_t size = 0; size < good.size(); ++size) {
        // The prefix is copied to a buffer of its own; a span into the full vector would have
        // valid bytes behind it and hide a read past the end.
        const ExactBytes prefix(std::span<const std::uint8_t>(good).first(size));
        const MusicFile file = ReadMusicFile(prefix.span());
        const CheckResult check = CheckMusicFile(file, size);
        QVERIFY2(!file.readable && !check.ok, qPrintable(QString("prefix of %1 bytes").arg(size)));
        // Equality is allowed because a missing byte is reported at the prefix's size.
        QVERIFY(check.offset <= size);
        // The text is dropped: the call is there to run the listing on a file that couldn't be
        // read to its end.
        ListMusicFile(file);
    }
}

void TestMusicFile::randomFilesNeverPassUnlessTheyKeepTheLayout()
{
    // The fixed seed gives the same files on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes(random.bounded(40));
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(random.bounded(256));
        // Random tempo bytes rarely fit each other, and the header fault would then hide the
        // words. Odd rounds stay fully random to exercise the header check; the size test keeps
        // index 4 in range.
        if (round % 2 == 0 && bytes.size() >= 5) {
            bytes[2] = 5; // keep a good tempo so that the words are reached
            bytes[3] = 10;
            bytes[4] = 20;
        }
        const ExactBytes exact(bytes);
        const MusicFile file = ReadMusicFile(exact.span());
        const CheckResult check = CheckMusicFile(file, bytes.size());
        ListMusicFile(file);
        QVERIFY(check.offset <= bytes.size());
        // A refused file has nothing more to prove. One that passes must meet the layout rules
        // below, which are tested apart from the check's own verdict.
        if (!check.ok)
            continue;
        // The size follows from the word count: 0 words take 6 bytes, 1 takes 8, 3 take 11. This
        // rules out both missing and trailing bytes.
        QCOMPARE(bytes.size(), LayoutSize(file.words.size()));
        QCOMPARE(bytes.back(), std::uint8_t { 0xFF });
        for (const PlacedWord& w : file.words)
            QVERIFY(w.word.kind != WordKind::Invalid && (w.word.word >> 4) != 0xFF);
    }
}

// Runs the tests without creating an application object. The moc output is included after it
// because the Q_OBJECT class is defined in a .cpp, not in a header.
QTEST_APPLESS_MAIN(TestMusicFile)
#include "tst_music_file.moc"
