// The WAV file rendered from the VGM through the game music emulator library: its header,
// the pitch of a note and the timing of a second note.
#include "audio_analysis.h"
#include "player_test_util.h"

#include "player/music_file.h"
#include "player/vgm_writer.h"
#include "player/wav_renderer.h"

#include <QTest>

#include <cmath>

namespace {

// Reads the lowest byte first, as RIFF stores numbers. The top byte is made unsigned before its
// shift, since a set high bit moved up by 24 would not fit an int.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint32_t Le16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8;
}

// Takes a music file's bytes to a WAV in memory: parsed, written as VGM, then rendered without a
// progress callback. A failed render only logs a warning here, so it is the caller's checks on the
// returned bytes that fail the test.
std::vector<std::uint8_t> Render(const std::vector<std::uint8_t>& music)
{
    const ExactBytes bytes(music);
    const VgmResult vgm = WriteVgm(ReadMusicFile(bytes.span()));
    std::vector<std::uint8_t> wavBytes;
    MemorySink wav(wavBytes);
    const RenderResult result = RenderWav(vgm.bytes, wav, {}, vgm.songStart);
    if (!result.ok)
        qWarning("render failed: %s", result.error.c_str());
    return wavBytes;
}

// The pitch the chip makes from an F-number at a block.
double ChipPitch(int fnumber, int block)
{
    // F-number 1081 at block 4 gives 1081 * 8 * 7670453 / 150994944 = 439.31 Hz, 2.7 cents below
    // A4's 440 Hz.
    return fnumber * std::ldexp(1.0, block - 1) * 7670453.0 / (144.0 * 1048576.0);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is no test of its own:
// it fills the table from which the slot it is named after runs once per row.
class TestWavRenderer : public QObject {
    Q_OBJECT

private slots:
    void headerDescribesTheSamples();
    void noteSoundsAtItsPitch_data();
    void noteSoundsAtItsPitch();
    void secondOnsetFollowsByTheStepsDelay_data();
    void secondOnsetFollowsByTheStepsDelay();
    void refusesWhatIsNotVgm();
    void reportsProgressUpToTheEnd();
};

void TestWavRenderer::headerDescribesTheSamples()
{
    // A4 on track 2 for one step, then 11 more: 12 steps of 5 frames.
    const std::vector<std::uint8_t> wav
        = Render(BytesFromHex("00 00 05 0A 14 61 D1 80 C0 11 C0 41 00 FF"));
    // A frame is 44100 / 60 = 735 samples, so 60 frames make 44100 sample pairs, one second. At 4
    // bytes a pair the file must have 44 + 176400 = 176444 bytes.
    const std::uint32_t frames = 12 * 5 * 735;
    // The size comes first because a failed QCOMPARE leaves the test: a short or empty render
    // never reaches the reads at fixed offsets below.
    QCOMPARE(wav.size(), 44 + frames * 4);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(wav.data()), 4), QByteArray("RIFF"));
    QCOMPARE(Le32(wav, 4), wav.size() - 8);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(wav.data()) + 8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(Le32(wav, 16), 16u);
    QCOMPARE(Le16(wav, 20), 1u); // PCM
    QCOMPARE(Le16(wav, 22), 2u); // stereo
    QCOMPARE(Le32(wav, 24), 44100u);
    QCOMPARE(Le32(wav, 28), 44100u * 4);
    QCOMPARE(Le16(wav, 32), 4u);
    QCOMPARE(Le16(wav, 34), 16u);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(wav.data()) + 36, 4), QByteArray("data"));
    QCOMPARE(Le32(wav, 40), frames * 4);

    // The note is heard on both sides.
    double left = 0;
    double right = 0;
    for (std::size_t at = 44; at + 4 <= wav.size(); at += 4) {
        // Le16 gives 0..65535; the cast to 16 bits brings the sign back, so 0xFFFF counts as -1
        // and not as a loud sample.
        left = std::max(left, std::abs(static_cast<std::int16_t>(Le16(wav, at)) / 32768.0));
        right = std::max(right, std::abs(static_cast<std::int16_t>(Le16(wav, at + 2)) / 32768.0));
    }
    QVERIFY2(left > 0.05 && right > 0.05, qPrintable(QString("peaks %1 %2").arg(left).arg(right)));
}

void TestWavRenderer::noteSoundsAtItsPitch_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("named");

    // One note for 8 steps of 5 frames, 0.67 s; the pitch the chip makes, and the note's own.
    QTest::newRow("A4 on track 2")
        << QByteArray("00 00 05 0A 14 E1 D1 C0 FF") << ChipPitch(1081, 4) << 440.0;
    QTest::newRow("C3 on track 1")
        << QByteArray("00 00 05 0A 14 D8 41 C0 FF") << ChipPitch(644, 3) << 130.81;
    QTest::newRow("F#5 on track 6")
        << QByteArray("00 00 05 0A 14 EE A1 C0 FF") << ChipPitch(910, 5) << 739.99;
    QTest::newRow("B6 on track 4")
        << QByteArray("00 00 05 0A 14 F4 F1 C0 FF") << ChipPitch(1214, 6) << 1975.53;
}

void TestWavRenderer::noteSoundsAtItsPitch()
{
    QFETCH(QByteArray, hex);
    QFETCH(double, pitch);
    QFETCH(double, named);

    const std::vector<double> left = LeftChannel(Render(BytesFromHex(hex.constData())));
    // 0.3 s from 50 ms on, while the note sounds.
    const std::span<const double> part = std::span(left).subspan(2205, 13230);
    // The wide range takes in harmonics too: a partial stronger than the fundamental would be
    // found here and fail the test.
    const double strongest = StrongestFrequency(part, 44100, 40, 8000);
    const QString found = QString("strongest partial %1 Hz").arg(strongest, 0, 'f', 2);
    QVERIFY2(std::abs(Cents(strongest, pitch)) < 5, qPrintable(found));
    // F-numbers are whole, so the chip meets the named pitch only roughly. The rows lie within 3
    // cents of it, A4 being the furthest off.
    QVERIFY2(std::abs(Cents(strongest, named)) < 5, qPrintable(found));
}

void TestWavRenderer::secondOnsetFollowsByTheStepsDelay_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<double>("gap");

    // A rest of 2 steps, A4 on track 1 with a delay, E5 on track 2 with delay 1; the rest
    // keeps both onsets clear of the start of the rendering.
    QTest::newRow("2 steps of 5 frames")
        << QByteArray("00 00 05 0A 14 80 1D A0 69 80 FF") << 2 * 5 / 60.0;
    QTest::newRow("1 step of 12 frames")
        << QByteArray("00 00 0C 18 30 80 1D 60 69 80 FF") << 12 / 60.0;
    QTest::newRow("4 steps of 1 frame")
        << QByteArray("00 00 01 02 04 80 1D E0 69 80 FF") << 4 / 60.0;
    QTest::newRow("tempo byte 0: 1 step of 64 frames")
        << QByteArray("00 00 00 00 00 80 1D 60 69 80 FF") << 64 / 60.0;
}

void TestWavRenderer::secondOnsetFollowsByTheStepsDelay()
{
    QFETCH(QByteArray, hex);
    QFETCH(double, gap);

    const std::vector<double> left = LeftChannel(Render(BytesFromHex(hex.constData())));
    // Both notes are in the same side of the mix, so each onset is sought by its own pitch, about
    // 439 Hz and 658 Hz.
    const std::size_t first = OnsetOf(left, ChipPitch(1081, 4), 44100);
    const std::size_t second = OnsetOf(left, ChipPitch(810, 5), 44100);
    // The casts come before the subtraction, as unsigned indexes would wrap round if the second
    // note were found first. A delay common to both onsets cancels out.
    const double measured = (static_cast<double>(second) - static_cast<double>(first)) / 44100;
    // 3 ms is about 132 samples, well under a frame's 16.7 ms, so a gap wrong by a single frame
    // fails.
    QVERIFY2(std::abs(measured - gap) < 0.003,
        qPrintable(QString("onsets %1 s apart, not %2 s").arg(measured).arg(gap)));
}

void TestWavRenderer::refusesWhatIsNotVgm()
{
    std::vector<std::uint8_t> wavBytes;
    MemorySink wav(wavBytes);
    const std::vector<std::uint8_t> junk = BytesFromHex("00 00 05 0A 14 FF");
    const RenderResult result = RenderWav(junk, wav);
    QVERIFY(!result.ok);
    QCOMPARE(QString::fromStdString(result.error), QString("not a VGM file"));
    // The input has to be refused before a WAV header is written: the sink must have received
    // nothing.
    QVERIFY(wavBytes.empty());
}

void TestWavRenderer::reportsProgressUpToTheEnd()
{
    const ExactBytes bytes(BytesFromHex("00 00 05 0A 14 E1 D1 C0 FF"));
    const VgmResult vgm = WriteVgm(ReadMusicFile(bytes.span()));
    std::vector<std::uint8_t> wavBytes;
    MemorySink wav(wavBytes);
    std::uint64_t lastDone = 0;
    std::uint64_t lastTotal = 0;
    int calls = 0;
    const RenderResult result = RenderWav(
        vgm.bytes, wav,
        [&](std::uint64_t done, std::uint64_t total) {
            // The count must rise with each call, starting above 0. A failed QVERIFY returns only
            // from the lambda: the failure is recorded, but the rendering goes on.
            QVERIFY(done > lastDone);
            lastDone = done;
            lastTotal = total;
            ++calls;
        },
        vgm.songStart);
    QVERIFY(result.ok);
    QVERIFY(calls > 1);
    // Progress is counted in sample pairs, not bytes: 40 frames of 735 are 29400.
    QCOMPARE(lastDone, std::uint64_t { 8 * 5 * 735 });
    QCOMPARE(lastTotal, lastDone);
}

QTEST_APPLESS_MAIN(TestWavRenderer)
#include "tst_wav_renderer.moc"
