// Songs made at random, compiled by the program's own compiler and read back: every note and
// key-off returns on its track and its step. The file cannot hold two things: the lead-in
// word's delay before the first event (the writer swallows that word) and the empty steps
// after the last event.
#include "player_test_util.h"

#include "build/music_build.h"
#include "player/music_check.h"
#include "player/music_file.h"
#include "song/cell_codes.h"
#include "song/module1.h"

#include <QTest>

#include <random>

namespace {

struct Event {
    std::int64_t step;
    std::int32_t track; // 1..6
    QString key; // "A4", "off"

    bool operator==(const Event&) const = default;
};

QString Describe(const std::vector<Event>& events)
{
    QStringList parts;
    for (const Event& e : events)
        parts << QString("%1:%2:%3").arg(e.step).arg(e.track).arg(e.key);
    return parts.join(' ');
}

// The note codes the piano enters: sharps only on C, D, F, G and A.
std::int32_t RandomNote(std::mt19937& random)
{
    static constexpr std::int32_t kLetters[] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    static constexpr std::int32_t kSharps[] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    const auto semitone = std::uniform_int_distribution<int>(0, 11)(random);
    const auto octave = std::uniform_int_distribution<int>(0, 7)(random);
    return EncodeNote(octave, kLetters[semitone], kSharps[semitone]);
}

// Steps of the first event's position that the lead-in word takes with it: the part of the
// gap in the lead-in's own delay code (a gap of 4 entirely, 8, 12, ... none).
std::int64_t LeadInSteps(std::int64_t firstStep)
{
    if (firstStep == 4)
        return 4;
    static constexpr std::int64_t kByRemainder[] = { 0, 1, 2, 1 };
    return kByRemainder[firstStep % 4];
}

} // namespace

class TestRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void everyEventReturnsOnItsTrackAndStep_data();
    void everyEventReturnsOnItsTrackAndStep();
};

void TestRoundTrip::everyEventReturnsOnItsTrackAndStep_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("songs");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<double>("fill"); // share of filled cells
    QTest::addColumn<int>("emptyLead"); // at most this many empty steps before the first event

    QTest::newRow("short sparse songs") << 1 << 300 << 24 << 0.08 << 0;
    QTest::newRow("long sparse songs: gaps of every length") << 2 << 60 << 400 << 0.01 << 0;
    QTest::newRow("dense songs: many events on one step") << 3 << 60 << 64 << 0.7 << 0;
    QTest::newRow("first event late: 0..20 empty steps") << 4 << 300 << 40 << 0.1 << 20;
    QTest::newRow("empty songs") << 5 << 20 << 30 << 0.0 << 0;
    QTest::newRow("the largest song, every cell filled")
        << 6 << 1 << -Module1::kMaxSongLength << 1.0 << 0;
}

void TestRoundTrip::everyEventReturnsOnItsTrackAndStep()
{
    QFETCH(int, seed);
    QFETCH(int, songs);
    QFETCH(int, maxLength);
    QFETCH(double, fill);
    QFETCH(int, emptyLead);

    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    for (int n = 0; n < songs; ++n) {
        const std::int32_t length = maxLength < 0
            ? -maxLength
            : std::uniform_int_distribution<std::int32_t>(1, maxLength)(random);
        const std::int32_t lead = std::uniform_int_distribution<std::int32_t>(0, emptyLead)(random);
        Module1 song;
        song.ExtendSongToCursor(length - 1);
        QCOMPARE(song.SongLength, length);
        std::vector<Event> expected;
        std::int64_t firstStep = -1;
        for (std::int32_t step = lead; step < length; ++step) {
            for (std::int32_t track = 0; track < Module1::kTracks; ++track) {
                if (std::uniform_real_distribution<double>(0, 1)(random) >= fill)
                    continue;
                const bool keyOff = std::uniform_int_distribution<int>(0, 3)(random) == 0;
                const std::int32_t cell = keyOff ? kCellKeyOff : RandomNote(random);
                song.cell(track, step) = cell;
                if (firstStep < 0)
                    firstStep = step;
                QString key = "off";
                if (!keyOff) {
                    const std::string text = NoteText(cell); // "F#2", "C 3"
                    key = QString::fromStdString(text).remove(' ');
                }
                expected.push_back({ step, track + 1, key });
            }
        }
        const std::int32_t intro = std::uniform_int_distribution<std::int32_t>(0, 65535)(random);
        const std::int32_t tempo = std::uniform_int_distribution<std::int32_t>(1, 64)(random);

        const ExactBytes bytes(CompileToBytes(song, intro, tempo));
        const QString where = QString("song %1 of %2 steps").arg(n).arg(length);
        const CheckResult check = CheckMusicFile(bytes.span());
        QVERIFY2(check.ok, qPrintable(where + ": " + QString::fromStdString(CheckText(check))));

        const MusicFile file = ReadMusicFile(bytes.span());
        QCOMPARE(file.header.intro, intro);
        QCOMPARE(file.header.framesPerStep(), tempo);
        std::vector<Event> decoded;
        for (const PlacedWord& w : file.words) {
            if (w.word.kind != WordKind::Rest)
                decoded.push_back(
                    { w.step, w.word.track, QString::fromStdString(KeyText(w.word)) });
        }
        const std::int64_t shift = firstStep < 0 ? 0 : LeadInSteps(firstStep);
        for (Event& e : expected)
            e.step -= shift;
        if (decoded != expected)
            QFAIL(qPrintable(where + "\n  decoded  " + Describe(decoded).left(400) + "\n  expected "
                + Describe(expected).left(400)));
        // The last event's delay of one step ends the song; nothing after it is kept.
        QCOMPARE(file.totalSteps, expected.empty() ? 0 : expected.back().step + 1);
    }
}

QTEST_APPLESS_MAIN(TestRoundTrip)
#include "tst_round_trip.moc"
