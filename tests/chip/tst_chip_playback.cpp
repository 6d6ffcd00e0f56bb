// A song of the whole chip played by the playback engine through a real sound server, recorded
// from its sink: the PSG notes at their dividers' pitch and on their steps, a sample on its
// step, and a play from a later step that sounds nothing of the steps before.
#include "chip_render.h"

#include "audio_analysis.h"
#include "chip/psg.h"
#include "playback/playback_engine.h"
#include "sound_server.h"

#include <QTest>

namespace {

// PSG 1 plays A4 C5 E5 G5, a step each of 15 ticks, then stops.
ChipSong Arpeggio()
{
    return OneTrackSong(TrackKind::PsgTone, 0, 15,
        { NoteCell(4, 9), NoteCell(5, 0), NoteCell(5, 4), NoteCell(5, 7), KeyOffCell(), {} });
}

double FirstSound(const std::vector<double>& samples)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 0.05)
            return static_cast<double>(i) / kRenderRate;
    return -1;
}

} // namespace

class TestChipPlayback : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        m_server.useInThisProcess();
    }
    void psgNotesHeardOnPitchAndStep();
    void playFromAStep();

private:
    // The recording of the engine playing `song` from step `from` to its end.
    void record(const ChipSong& song, std::int64_t from, std::vector<double>& heard)
    {
        PlaybackEngine engine;
        QVERIFY2(m_server.startRecording(), qPrintable(m_server.error()));
        QVERIFY2(engine.playChip(song, from), engine.error().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(!engine.isPlaying(), 10000);
        heard = m_server.stopRecording();
    }

    SoundServer m_server;
};

void TestChipPlayback::psgNotesHeardOnPitchAndStep()
{
    std::vector<double> heard;
    record(Arpeggio(), 0, heard);
    const double start = FirstSound(heard);
    QVERIFY(start >= 0);
    const double step = 0.25;
    const std::int32_t notes[4][2] = { { 4, 9 }, { 5, 0 }, { 5, 4 }, { 5, 7 } };
    for (int n = 0; n < 4; ++n) {
        const double expected = PsgFrequency(PsgNoteDivider(notes[n][0], notes[n][1]).divider);
        const double pitch = PeakWithin(
            Stretch(heard, start + n * step + 0.03, step - 0.06), expected * 0.97, expected * 1.03);
        // Onset: where this note's pitch grows strongest, against its step after the first.
        const std::size_t onset
            = OnsetOf(Stretch(heard, start + n * step - 0.1, 0.2), expected, kRenderRate);
        const double late = (n * step - 0.1 + static_cast<double>(onset) / kRenderRate) - n * step;
        qInfo("note %d: %.2f cents from its divider, %+.1f ms from its step (counted from the "
              "first note)",
            n, Cents(pitch, expected), n > 0 ? late * 1000 : 0.0);
        QVERIFY(std::abs(Cents(pitch, expected)) <= 2);
        QVERIFY(n == 0 || std::abs(late) <= 0.005);
    }
    QVERIFY(LevelDb(Stretch(heard, start + 4 * step + 0.05, 0.15)) < -50);
}

void TestChipPlayback::playFromAStep()
{
    // From step 2: E5 first, nothing of A4 or C5.
    std::vector<double> heard;
    record(Arpeggio(), 2, heard);
    const double start = FirstSound(heard);
    QVERIFY(start >= 0);
    const std::span<const double> first = Stretch(heard, start + 0.03, 0.19);
    const double e5 = PsgFrequency(PsgNoteDivider(5, 4).divider);
    QVERIFY(std::abs(Cents(PeakWithin(first, 400, 1000), e5)) < 2);
    const double a4 = PsgFrequency(PsgNoteDivider(4, 9).divider);
    QVERIFY(Magnitude(first, a4, kRenderRate) < 0.01 * Magnitude(first, e5, kRenderRate));
}

QTEST_GUILESS_MAIN(TestChipPlayback)
#include "tst_chip_playback.moc"
