// The sound driver's commands as a game sends them (a console program that runs VDP DMA from
// ROM every frame and queues the commands of a script at their frames), in real emulators:
// a PSG effect over the music and its priority, and bad commands refused without harm.
#include "emulator_run.h"
#include "playback_check.h"
#include "rom_songs.h"
#include "script_rom.h"

#include "audio_analysis.h"

#include "build/music_build.h"
#include "megadrive/driver_package.h"
#include "megadrive/rom_builder.h"
#include "megadrive/sound_data.h"
#include "player/music_file.h"
#include "song/cell_codes.h"

#include <QElapsedTimer>
#include <QTest>

#include <map>
#include <memory>

namespace {

constexpr double kNtscFrameRate = 59.922743;
constexpr double kPalFrameRate = 49.701460;
constexpr double kNtscPsgClock = 3579545.0;

constexpr std::uint8_t kPlay = 1;
constexpr std::uint8_t kPause = 3;
constexpr std::uint8_t kResume = 4;
constexpr std::uint8_t kFade = 5;
constexpr std::uint8_t kVolume = 6;
constexpr std::uint8_t kEffect = 7;
constexpr std::uint8_t kStopEffect = 8;

std::vector<std::uint8_t> Block(const std::vector<std::uint8_t>& music)
{
    RomSong song;
    song.patches.fill(SinePatch());
    return SongBlock(music, song);
}

// A4 on track 1 for 45 steps of 4 frames, about 3 s.
std::vector<std::uint8_t> HeldNote()
{
    Grid g(46);
    g.set(1, 0, Note(4, 9)).set(1, 45, kCellKeyOff);
    return CompileToBytes(g.song, 0, 4);
}

// A tone on a PSG channel at full level for `ticks` ticks.
std::vector<std::uint8_t> Tone(std::uint8_t channel, std::uint16_t divider, std::size_t ticks)
{
    PsgEffect e;
    e.channel = channel;
    e.ticks.assign(ticks, divider);
    return EffectBlock(e);
}

constexpr std::uint16_t kEffectDivider = 442; // 253.08 Hz; 438 on PAL, within 0.1 cent
constexpr std::uint16_t kQuietDivider = 300; // the lower priority's tone, 372.9 Hz

double Strength(const std::vector<double>& mix, double rate, double from, double to, double hz)
{
    const auto a = static_cast<std::size_t>(from * rate);
    const auto b = static_cast<std::size_t>(to * rate);
    return Magnitude(std::span<const double>(mix.data() + a, b - a), hz, rate);
}

double Pitch(const std::vector<double>& mix, double rate, double from, double to, double hz)
{
    const auto a = static_cast<std::size_t>(from * rate);
    const auto b = static_cast<std::size_t>(to * rate);
    return StrongestFrequency(
        std::span<const double>(mix.data() + a, b - a), rate, hz * 0.97, hz * 1.03);
}

} // namespace

class TestRomCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void effectPlaysOverTheMusic_data();
    void effectPlaysOverTheMusic();
    void badCommandsAreRefused();
    void exampleGamePlaysWhileItRunsDma();

private:
    EmulatorRun& finished(const QString& name);
    std::map<QString, std::unique_ptr<EmulatorRun>> m_runs;
};

void TestRomCommands::initTestCase()
{
    // The effect at frame 60 for 40 ticks; one of a lower priority at frame 70 is not played.
    const std::vector<Command> effects = {
        { 1, kPlay, 0 },
        { 60, kEffect, 0, 2 },
        { 70, kEffect, 1, 1 },
    };
    const std::vector<std::uint8_t> effectRom = ScriptRom(effects, { Block(HeldNote()) },
        { Tone(0, kEffectDivider, 40), Tone(1, kQuietDivider, 40) });
    if (effectRom.empty())
        qFatal("the script program %s cannot be read", COMMAND_SCRIPT_BIN);
    m_runs["effect NTSC"] = std::make_unique<EmulatorRun>(effectRom, 'U', 3.2, Emulator::Mednafen);
    m_runs["effect PAL"] = std::make_unique<EmulatorRun>(effectRom, 'E', 3.2, Emulator::Mednafen);

    // Ten commands the driver cannot take, then the scale, played only if all ten were
    // refused.
    const std::vector<Command> bad = {
        { 1, 0 },
        { 1, 99 },
        { 1, 0xFF, 0xFF, 0xFF },
        { 1, kPlay, 5 }, // past the table's one song
        { 1, kVolume, 200 },
        { 1, kFade, 0 },
        { 1, kEffect, 9, 0 }, // past the table's one effect
        { 1, kResume }, // nothing paused
        { 1, kPause }, // nothing playing
        { 1, kStopEffect }, // no effect playing
        { 3, kPlayIfRefused, 10, 0 },
    };
    const std::vector<std::uint8_t> badRom
        = ScriptRom(bad, { Block(ScaleSong()) }, { Tone(0, kEffectDivider, 10) });
    const MusicFile scale = ReadMusicFile(ScaleSong());
    const double scaleSeconds
        = static_cast<double>(scale.totalSteps) * scale.header.framesPerStep() / kNtscFrameRate;
    m_runs["bad commands"] = std::make_unique<EmulatorRun>(badRom, 'U', scaleSeconds + 0.6);
    // The example game: the scale while it scrolls its picture by DMA every frame.
    m_runs["game"] = std::make_unique<EmulatorRun>(
        ExampleGameRom({ Block(ScaleSong()) }, { ExampleEffect() }), 'U', scaleSeconds + 0.6);
}

EmulatorRun& TestRomCommands::finished(const QString& name)
{
    // Every run is polled, so that each stops as soon as it has recorded enough.
    EmulatorRun& run = *m_runs.at(name);
    QElapsedTimer waited;
    waited.start();
    while (!run.poll() && waited.elapsed() < 60000) {
        for (auto& [other, r] : m_runs)
            r->poll();
        QTest::qSleep(20);
    }
    if (!run.poll())
        run.wait(0);
    return run;
}

void TestRomCommands::effectPlaysOverTheMusic_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<double>("frameRate");
    QTest::newRow("NTSC") << "effect NTSC" << kNtscFrameRate;
    QTest::newRow("PAL") << "effect PAL" << kPalFrameRate;
}

void TestRomCommands::effectPlaysOverTheMusic()
{
    QFETCH(QString, run);
    QFETCH(double, frameRate);
    EmulatorRun& emulator = finished(run);
    QVERIFY2(emulator.error().empty(), emulator.error().c_str());
    const std::vector<double>& mix = emulator.channels()[0];
    const double rate = emulator.sampleRate();
    const double fm = 1081 * (53693175.0 / 7 / 144) / std::ldexp(1.0, 17); // A4: 439.31 Hz
    const double psg = kNtscPsgClock / 32 / kEffectDivider;
    // The effect plays from frame 60 to 100 (ticks of the NTSC frame rate on both consoles).
    const double from = 62 / kNtscFrameRate;
    const double to = 98 / kNtscFrameRate;
    const double during = Pitch(mix, rate, from, to, psg);
    qInfo("effect %.3f Hz (due %.3f), frames of %.2f Hz", during, psg, frameRate);
    QVERIFY2(std::abs(Cents(during, psg)) < 1, qPrintable(QString::number(during)));
    const double loud = Strength(mix, rate, from, to, psg);
    // The lower priority's effect was not played over it.
    QVERIFY(Strength(mix, rate, from, to, kNtscPsgClock / 32 / kQuietDivider) < loud / 20);
    // Afterwards its channel is the music's again, silent; the music went on throughout.
    QVERIFY(Strength(mix, rate, 2.0, 2.6, psg) < loud / 20);
    const double before = Strength(mix, rate, 0.3, 0.9, fm);
    for (const auto& [a, b] : { std::pair { from, to }, std::pair { 2.0, 2.6 } }) {
        const double music = Strength(mix, rate, a, b, fm);
        QVERIFY2(music > before * 0.8 && music < before * 1.25,
            qPrintable(
                QString("the music at %1 s: %2 of its strength").arg(a).arg(music / before)));
        QVERIFY(std::abs(Cents(Pitch(mix, rate, a, b, fm), fm)) < 1);
    }
}

void TestRomCommands::badCommandsAreRefused()
{
    EmulatorRun& emulator = finished("bad commands");
    QVERIFY2(emulator.error().empty(), emulator.error().c_str());
    const MusicFile file = ReadMusicFile(ScaleSong());
    const PlaybackReport report
        = CheckPlayback(file, emulator, { kNtscFrameRate, 0.001, 1 / kNtscFrameRate });
    for (std::size_t i = 0; i < report.faults.size() && i < 10; ++i)
        qWarning("%s", report.faults[i].c_str());
    QVERIFY2(report.faults.empty(), "the song after the refused commands");
    QCOMPARE(report.notesChecked, TimelineNotes(file).size());
}

void TestRomCommands::exampleGamePlaysWhileItRunsDma()
{
    EmulatorRun& emulator = finished("game");
    QVERIFY2(emulator.error().empty(), emulator.error().c_str());
    const MusicFile file = ReadMusicFile(ScaleSong());
    const PlaybackReport report
        = CheckPlayback(file, emulator, { kNtscFrameRate, 0.001, 1 / kNtscFrameRate });
    qInfo("%zu notes (worst %.2f cents), onsets worst %.2f ms", report.notesChecked,
        report.worstCents, report.worstOnset * 1000);
    for (std::size_t i = 0; i < report.faults.size() && i < 10; ++i)
        qWarning("%s", report.faults[i].c_str());
    QVERIFY2(report.faults.empty(), "the song in the example game");
    QCOMPARE(report.notesChecked, TimelineNotes(file).size());
}

QTEST_GUILESS_MAIN(TestRomCommands)
#include "tst_rom_commands.moc"
