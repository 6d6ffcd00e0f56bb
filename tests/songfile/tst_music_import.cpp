// Songs read back from music data: the grid a build's file gives back, that building it again
// writes the same bytes, and what such a file cannot hold.
#include "build/build_settings.h"
#include "song/cell_codes.h"
#include "songfile/cell_names.h"
#include "songfile/music_import.h"
#include "songfile/song_build.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// fromHex skips characters that are not hexadecimal digits, so the tests may write the bytes with
// or without blanks between them.
std::vector<std::uint8_t> Bytes(const char* hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    return { b.begin(), b.end() };
}

// Gives lower-case pairs separated by blanks; expected texts have to be written the same way.
// Comparing text and not vectors makes a failure show the bytes.
QByteArray Hex(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()))
        .toHex(' ');
}

// Looks for the words inside each loss message, case-sensitively, so a test quotes only the
// telling part of a sentence.
bool Mentions(const MusicImport& import, const char* words)
{
    for (const std::string& loss : import.losses)
        if (QString::fromStdString(loss).contains(words))
            return true;
    return false;
}

} // namespace

class TestMusicImport : public QObject {
    Q_OBJECT

private slots:
    void buildsTwoNotesAndAKeyOff();
    void buildsWhatTheWindowBuilds_data();
    void buildsWhatTheWindowBuilds();
    void readsTwoNotesAndAKeyOffBack();
    void leadingEmptyStepsBuildTheSameBytes();
    void randomSongsBuildTheSameBytesAgain();
    void saysWhatTheFileCannotHold();
    void refusesWhatIsNoMusicData_data();
    void refusesWhatIsNoMusicData();
};

void TestMusicImport::buildsTwoNotesAndAKeyOff()
{
    SongDocument song;
    song.intro = "300";
    song.resize(4);
    // Track indexes count from 0. 49 is 1 + 16 * 3, the C of octave 3, and 40 on the fourth track
    // is F#2.
    song.cell(0, 0) = 49;
    song.cell(3, 0) = 40;
    song.cell(0, 2) = kCellKeyOff;
    // Intro 300 is 0x012c, low byte first; then come tempo 5 and its double and fourfold, 10 and
    // 20. The events are 12-bit words, two packed into three bytes: 18 4a 94 holds 184 and 94a,
    // the middle byte giving its high digit to the first word and its low digit to the second. The
    // key-off, 400, fills 40 00, and ff ends the data.
    QCOMPARE(Hex(BuildSongBytes(song)), QByteArray("2c 01 05 0a 14 18 4a 94 40 00 ff"));
}

void TestMusicImport::buildsWhatTheWindowBuilds_data()
{
    QTest::addColumn<QString>("tempo");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("after");
    QTest::newRow("5") << "5" << QByteArray("00 00 05 0a 14") << "5";
    QTest::newRow("64") << "64" << QByteArray("00 00 00 00 00") << "64";
    QTest::newRow("typed 100, held to 64") << "100" << QByteArray("00 00 00 00 00") << "64";
    QTest::newRow("typed abc") << "abc" << QByteArray("00 00 00 00 00") << "64";
    // Each tempo byte is rounded from the typed value: 12.7, 25.4 and 50.8 give 13, 25 and 51.
    // Doubling an already rounded 13 would give 26. The text itself stays as typed.
    QTest::newRow("typed 12.7") << "12.7" << QByteArray("00 00 0d 19 33") << "12.7";
    QTest::newRow("typed -3, held to 1") << "-3" << QByteArray("00 00 01 02 04") << "1";
}

void TestMusicImport::buildsWhatTheWindowBuilds()
{
    QFETCH(QString, tempo);
    QFETCH(QByteArray, header);
    QFETCH(QString, after);
    SongDocument song;
    song.tempo = tempo.toStdString();
    // The song has no events, so the end mark follows the five header bytes directly.
    QCOMPARE(Hex(BuildSongBytes(song)), header + " ff");
    QCOMPARE(QString::fromStdString(TempoTextAfterBuild(song.tempo)), after);
}

void TestMusicImport::readsTwoNotesAndAKeyOffBack()
{
    const MusicImport import = SongFromMusicData(Bytes("2c01050a14184a944000ff"));
    QVERIFY2(import.ok, import.error.c_str());
    QCOMPARE(import.song.intro, std::string("300"));
    QCOMPARE(import.song.tempo, std::string("5"));
    QCOMPARE(import.song.length, 3); // the empty step after the key-off is not in the file
    QCOMPARE(import.song.cell(0, 0), 49);
    QCOMPARE(import.song.cell(3, 0), 40);
    QCOMPARE(import.song.cell(0, 2), kCellKeyOff);
    // This loss would say that a rebuild differs from the file read, which must not happen for
    // bytes the build itself wrote.
    QVERIFY(!Mentions(import, "other bytes"));
}

// The swallowed lead-in word takes the delay of the first event with it; whatever step the
// first event stood on, the song read back builds the file it came from.
void TestMusicImport::leadingEmptyStepsBuildTheSameBytes()
{
    for (std::int32_t first = 0; first < 40; ++first) {
        SongDocument song;
        // Steps first to first + 2 are enough, so the key-off stands on the last step and no
        // trailing empty steps blur the comparison.
        song.resize(first + 3);
        song.cell(1, first) = 75;
        song.cell(1, first + 2) = kCellKeyOff;
        const std::vector<std::uint8_t> bytes = BuildSongBytes(song);
        const MusicImport import = SongFromMusicData(bytes);
        QVERIFY2(import.ok, import.error.c_str());
        QCOMPARE(Hex(BuildSongBytes(import.song)), Hex(bytes));
        QVERIFY(!Mentions(import, "other bytes"));
        // Empty steps at the start may be lost on the way, so the song may come back shorter, but
        // not longer.
        QVERIFY(import.song.length <= song.length);
    }
}

void TestMusicImport::randomSongsBuildTheSameBytesAgain()
{
    // The fixed seed draws the same 200 songs on each run, so a failure can be repeated.
    QRandomGenerator random(1987);
    for (int round = 0; round < 200; ++round) {
        SongDocument song;
        // The upper bound of bounded() is excluded: lengths run from 1 to 299, the tempo below
        // from 1 to 64 and the density from 1 to 39 percent.
        song.resize(static_cast<std::int32_t>(random.bounded(1, 300)));
        song.intro = std::to_string(random.bounded(65536));
        song.tempo = std::to_string(random.bounded(1, 65));
        const int density = random.bounded(1, 40);
        for (std::int32_t step = 0; step < song.length; ++step)
            for (std::int32_t t = 0; t < 6; ++t) {
                if (random.bounded(100) >= density)
                    continue;
                std::int32_t code = 0;
                // Starting at 0 forces a first draw. Codes that are no piano key, such as E#, are
                // drawn again; the excluded 126 would be B#, so the highest key, 125, can still
                // come up.
                while (code == 0 || !IsPianoCell(code))
                    code = random.bounded(20) == 0 ? kCellKeyOff : random.bounded(1, 126);
                song.cell(t, step) = code;
            }
        const std::vector<std::uint8_t> bytes = BuildSongBytes(song);
        const MusicImport import = SongFromMusicData(bytes);
        QVERIFY2(import.ok, import.error.c_str());
        // Bytes are compared and not songs, because empty steps at either end need not come back.
        QCOMPARE(Hex(BuildSongBytes(import.song)), Hex(bytes));
        QVERIFY(!Mentions(import, "other bytes"));
    }
}

void TestMusicImport::saysWhatTheFileCannotHold()
{
    // Two events of track 1 on one step; and the song's own leading and trailing empty steps.
    const MusicImport doubled = SongFromMusicData(Bytes("00 00 05 0a 14 18 48 58 ff"));
    // 18 48 58 unpacks to the words 184 and 588, C3 and E3 on the same track. The first carries no
    // delay, so the second lands on the same cell and replaces it; a rebuild then writes one event
    // where the file had two.
    QVERIFY(doubled.ok);
    QCOMPARE(doubled.song.cell(0, 0), EncodeNote(3, 2, 0)); // the later, E3
    QVERIFY(Mentions(doubled, "1 events fall on a cell that already holds one"));
    QVERIFY(Mentions(doubled, "other bytes"));
    QVERIFY(Mentions(doubled, "Empty steps before the first event"));
    QVERIFY(Mentions(doubled, "Breaks, the view and the output file's name"));
    QVERIFY(Mentions(doubled, "every track comes back with the default patch"));
}

void TestMusicImport::refusesWhatIsNoMusicData_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray("") << "not valid music data";
    QTest::newRow("no end mark") << QByteArray("00 00 05 0a 14 18 4a 94") << "no end mark";
    // The low three bits of an event's first byte are the channel field, so 03 names field 3,
    // which belongs to no track.
    QTest::newRow("channel field 3") << QByteArray("00 00 05 0a 14 03 40 ff") << "channel field 3";
    // 2 x 2505 words of four steps each: 10020 steps, more than a song holds.
    QByteArray many = "00 00 05 0a 14";
    for (int i = 0; i < 2505; ++i)
        many += " c0 11 c0";
    QTest::newRow("too many steps") << (many + " 08 40 ff") << "at most 10015";
}

void TestMusicImport::refusesWhatIsNoMusicData()
{
    QFETCH(QByteArray, hex);
    QFETCH(QString, reason);
    const MusicImport import = SongFromMusicData(Bytes(hex.constData()));
    QVERIFY(!import.ok);
    // Only a part of the message is matched, and the whole error is printed if that part is
    // absent.
    QVERIFY2(QString::fromStdString(import.error).contains(reason), import.error.c_str());
}

QTEST_APPLESS_MAIN(TestMusicImport)
#include "tst_music_import.moc"
