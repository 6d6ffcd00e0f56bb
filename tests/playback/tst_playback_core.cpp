// The engine's scheduling without sound: which words a start step keeps and how long it
// waits first, where the file's first step stands in the grid, mute and solo, and the
// VGM of a previewed note.
#include "playback/playback_engine.h"
#include "playback/playback_song.h"
#include "playback/playback_vgm.h"
#include "playback/song_slice.h"
#include "song/cell_codes.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

namespace {

// Words as key/delay@step: "C4/1@0 rest/4@3 | 8 steps".
QString Describe(const MusicFile& file)
{
    // Renders words, delays and positions as one string, so a single comparison covers them all. A
    // file without words leaves the part before the bar empty, as in " | 0 steps".
    QStringList words;
    for (const PlacedWord& w : file.words)
        words << QString("%1/%2@%3")
                     .arg(QString::fromStdString(KeyText(w.word)))
                     .arg(w.word.delaySteps)
                     .arg(w.step);
    return words.join(' ') + QString(" | %1 steps").arg(file.totalSteps);
}

// C4 on track 1 at step 0, D4 at step 1, E4 at step 7 (the build writes a rest between).
MusicFile ThreeNotes()
{
    // Six steps lie between D4 and E4. D4 keeps two of them as its own delay and a rest takes the
    // other four, so the delays add up as 1 + 2 + 4 + 1 = 8 steps.
    Module1 song;
    song.ExtendSongToCursor(8);
    song.cell(0, 0) = EncodeNote(4, 0, 0);
    song.cell(0, 1) = EncodeNote(4, 1, 0);
    song.cell(0, 7) = EncodeNote(4, 2, 0);
    return SongFromModule(song, 0, 5).file;
}

// One note on track 3 after `leading` empty steps.
Module1 SongWithLeadingSteps(int leading)
{
    // Tracks count from 1 and cell rows from 0, so row 2 is track 3. The note stands at step
    // `leading`, right after the empty steps 0 to leading - 1.
    Module1 song;
    song.ExtendSongToCursor(leading + 1);
    song.cell(2, leading) = EncodeNote(3, 4, 0);
    return song;
}

} // namespace

// Qt Test runs these slots in the order declared. A slot ending in _data fills the table for the
// slot of the same name, which then runs once for each row.
class TestPlaybackCore : public QObject {
    Q_OBJECT

private slots:
    void sliceKeepsTheWordsFromItsStep_data();
    void sliceKeepsTheWordsFromItsStep();
    void fileStepZeroStandsAtTheFirstStepTheBuildKeeps_data();
    void fileStepZeroStandsAtTheFirstStepTheBuildKeeps();
    void soloSilencesTheOthersAndASecondSoloUndoesIt();
    void previewIsOneNoteOnItsTrackForAtMostTwoSeconds();
    void noSoundServerIsOneErrorAndNoHang();
};

void TestPlaybackCore::sliceKeepsTheWordsFromItsStep_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("words");
    const MusicFile file = ThreeNotes();
    QTest::newRow("the top: the whole song")
        << 0 << QString("C4/1@0 D4/2@1 rest/4@3 E4/1@7 | 8 steps");
    // Slicing renumbers what is left: every position drops by the start step, so the rest moves
    // from 3 to 2 and E4 from 7 to 6, and the total from 8 to 7.
    QTest::newRow("an event's step: from that event")
        << 1 << QString("D4/2@0 rest/4@2 E4/1@6 | 7 steps");
    QTest::newRow("a rest's step: from that rest") << 3 << QString("rest/4@0 E4/1@4 | 5 steps");
    // The rest covers steps 3 to 6. Starting at 5 leaves two of its four steps, hence rest/2, and
    // E4 lands at 7 - 5 = 2.
    QTest::newRow("inside a delay: waits for the next event")
        << 5 << QString("rest/2@0 E4/1@2 | 3 steps");
    QTest::newRow("the last event") << 7 << QString("E4/1@0 | 1 steps");
    // Step 8 equals the song's length, one past the last step. It gives an empty file, and so does
    // any start further on: the total stops at 0 and does not go negative.
    QTest::newRow("the end: nothing") << 8 << QString(" | 0 steps");
    QTest::newRow("past the end: nothing") << 40 << QString(" | 0 steps");
}

void TestPlaybackCore::sliceKeepsTheWordsFromItsStep()
{
    QFETCH(int, step);
    QFETCH(QString, words);
    QCOMPARE(Describe(SliceFromStep(ThreeNotes(), step)), words);
}

void TestPlaybackCore::fileStepZeroStandsAtTheFirstStepTheBuildKeeps_data()
{
    QTest::addColumn<int>("leading");
    QTest::addColumn<int>("firstGridStep");
    // The lead-in word swallowed by the packed writer takes its delay with it.
    QTest::newRow("no empty step") << 0 << 0;
    QTest::newRow("1 empty step, all swallowed") << 1 << 1;
    QTest::newRow("2 empty steps, all swallowed") << 2 << 2;
    // Not all or nothing: only one of the three steps goes, so the file's step 0 is grid step 1
    // and two empty steps remain in the file before the note.
    QTest::newRow("3 empty steps, 1 swallowed") << 3 << 1;
    QTest::newRow("4 empty steps, all swallowed") << 4 << 4;
    QTest::newRow("5 empty steps, 1 swallowed") << 5 << 1;
    QTest::newRow("8 empty steps, none swallowed") << 8 << 0;
}

void TestPlaybackCore::fileStepZeroStandsAtTheFirstStepTheBuildKeeps()
{
    QFETCH(int, leading);
    QFETCH(int, firstGridStep);
    const PlaybackSong song = SongFromModule(SongWithLeadingSteps(leading), 0, 5);
    QCOMPARE(song.firstGridStep, firstGridStep);
    // The note sounds at its own grid step.
    const auto note = std::find_if(song.file.words.begin(), song.file.words.end(),
        [](const PlacedWord& w) { return w.word.kind == WordKind::Note; });
    // The iterator is dereferenced just below. A failed check returns from the test, so the end
    // iterator is never read.
    QVERIFY(note != song.file.words.end());
    QCOMPARE(song.gridStepOf(note->step), leading);
}

void TestPlaybackCore::soloSilencesTheOthersAndASecondSoloUndoesIt()
{
    PlaybackEngine engine;
    engine.setMuted(2, true);
    // Bit n - 1 stands for track n, so muting track 2 sets bit 1.
    QCOMPARE(engine.mutedMask(), 0b000010);
    engine.solo(4);
    QCOMPARE(engine.mutedMask(), 0b110111);
    QVERIFY(!engine.isMuted(4));
    QVERIFY(engine.isMuted(1));
    engine.solo(5); // solo moves to another track
    QCOMPARE(engine.mutedMask(), 0b101111);
    engine.solo(5);
    // The second solo of the same track clears the whole mask. Track 2's mute from before the
    // first solo does not come back.
    QCOMPARE(engine.mutedMask(), 0);
    engine.setMuted(7, true); // no such track: nothing
    engine.setMuted(0, true);
    QCOMPARE(engine.mutedMask(), 0);
}

void TestPlaybackCore::previewIsOneNoteOnItsTrackForAtMostTwoSeconds()
{
    // F#2 on track 5: channel 1 of port 1; the key-off comes within the two seconds.
    const VgmResult vgm = NoteVgm(5, 2, 6, kDefaultPatch, 1.75, 0.25);
    QVERIFY(vgm.ok);
    // 1.75 seconds held and 0.25 after the key-off make two seconds, 88200 samples at VGM's 44100
    // a second, on top of the wait that follows the set-up.
    QCOMPARE(vgm.totalSamples, kSetUpSettleSamples + 2u * 44100);
    const std::vector<std::uint8_t>& b = vgm.bytes;
    const std::vector<std::uint8_t> keyOn = { 0x52, 0x28, 0xF5 };
    const std::vector<std::uint8_t> keyOff = { 0x52, 0x28, 0x05 };
    // The shifts bind tighter than the bar: 2 << 3 is 16 and 910 >> 8 is 3, so the byte is 19,
    // octave 2 with the top bits of the pitch number 910.
    const std::vector<std::uint8_t> block = { 0x53, 0xA5, 2 << 3 | 910 >> 8 };
    // Gives an offset into the bytes. When nothing matches, std::search returns the end and the
    // offset equals b.size(), which is why "less than b.size()" below means found.
    const auto find = [&b](const std::vector<std::uint8_t>& what, std::size_t from) {
        return std::search(
                   b.begin() + static_cast<std::ptrdiff_t>(from), b.end(), what.begin(), what.end())
            - b.begin();
    };
    // Every set-up write takes 3 bytes after the 0x40 byte header: 64 + 3 * 189 = 631. Searching
    // from there keeps the key writes of the set-up from being taken for the note's own.
    const std::size_t setUpEnd = 0x40 + 3 * (3 + 6 + 6 * 30); // LFO, timers, DAC, keys, patches
    QVERIFY(static_cast<std::size_t>(find(block, setUpEnd)) < b.size());
    const auto on = find(keyOn, setUpEnd);
    // Starts at the key-on, so the match can only be a key-off that comes after it.
    const auto off = find(keyOff, static_cast<std::size_t>(on));
    QVERIFY(static_cast<std::size_t>(on) < b.size());
    QVERIFY(static_cast<std::size_t>(off) < b.size());
}

void TestPlaybackCore::noSoundServerIsOneErrorAndNoHang()
{
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
    PlaybackEngine engine;
    QElapsedTimer clock;
    clock.start();
    // Both calls must fail, and the two seconds below are the limit for the pair together, so
    // neither may sit waiting for a server.
    QVERIFY(!engine.play(SongFromMusicFile(ThreeNotes()), 0, kDefaultPatches));
    QVERIFY(!engine.preview(1, 4, 9, kDefaultPatch));
    QVERIFY(clock.elapsed() < 2000);
    QCOMPARE(QString::fromStdString(engine.error()),
        QString("no sound server answers (PulseAudio or PipeWire's PulseAudio service)"));
    QVERIFY(!engine.isPlaying());
    QCOMPARE(engine.playingStep(), -1);
    qunsetenv("PULSE_SERVER");
}

QTEST_GUILESS_MAIN(TestPlaybackCore)
#include "tst_playback_core.moc"
