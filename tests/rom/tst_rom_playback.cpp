// ROMs of songs made by the program's compiler, run in a real emulator (BlastEm) with the
// chip recorded one channel at a time: every note at its pitch and onset, key-offs silent,
// the end where the file ends, the same length on NTSC and PAL consoles, --loop starting
// again, and the largest song the editor can make played to its end mark.
#include "emulator_run.h"
#include "playback_check.h"
#include "rom_songs.h"

#include "build/music_build.h"
#include "megadrive/rom_builder.h"
#include "player/music_file.h"
#include "song/cell_codes.h"
#include "song/module1.h"

#include <QElapsedTimer>
#include <QTest>

#include <map>
#include <memory>

namespace {

constexpr double kNtscFrameRate = 59.922743; // a tick of the player, on both consoles
constexpr double kPalFrameRate = 49.701460;

// Two notes on one step, a rest of 100 steps, then three notes on one step keyed off apart.
std::vector<std::uint8_t> RestSong()
{
    Grid g(116);
    g.set(1, 0, Note(4, 9)).set(2, 0, Note(5, 4));
    g.set(1, 6, kCellKeyOff).set(2, 6, kCellKeyOff);
    g.set(1, 106, Note(5, 0)).set(4, 106, Note(5, 7)).set(6, 106, Note(6, 0));
    g.set(4, 110, kCellKeyOff);
    g.set(1, 112, kCellKeyOff).set(6, 112, kCellKeyOff);
    return CompileToBytes(g.song, 0, 3);
}

// Tempo 64, written as a T byte of 0: a step of 64 frames.
std::vector<std::uint8_t> SlowSong()
{
    Grid g(3);
    g.set(5, 0, Note(4, 9)).set(5, 1, kCellKeyOff).set(5, 2, Note(5, 0));
    return CompileToBytes(g.song, 0, 64);
}

// A note for two steps, keyed off on the third: the file ends after that step, and with
// --loop the note comes again every three steps.
std::vector<std::uint8_t> ShortSong()
{
    Grid g(8);
    g.set(3, 0, Note(5, 9)).set(3, 2, kCellKeyOff);
    return CompileToBytes(g.song, 0, 3);
}

std::vector<std::uint8_t> Rom(const std::vector<std::uint8_t>& music, bool loop = false)
{
    RomSong song;
    song.patches.fill(SinePatch());
    song.loop = loop;
    const RomResult rom = BuildRom(music, song);
    if (!rom.ok)
        qFatal("the ROM cannot be built: %s", rom.error.c_str());
    return rom.bytes;
}

double Seconds(const std::vector<std::uint8_t>& music)
{
    const MusicFile file = ReadMusicFile(music);
    return static_cast<double>(file.totalSteps) * file.header.framesPerStep() / kNtscFrameRate;
}

struct Run {
    std::vector<std::uint8_t> music;
    char region;
    std::unique_ptr<EmulatorRun> run;
};

} // namespace

class TestRomPlayback : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyNoteAtItsPitchAndOnset_data();
    void everyNoteAtItsPitchAndOnset();
    void palConsoleKeepsTheTempo();
    void loopStartsTheSongAgain();

private:
    const EmulatorRun& finished(const QString& name);
    std::map<QString, Run> m_runs;
};

void TestRomPlayback::initTestCase()
{
    // All runs at once: each emulator takes one core, and the longest song sets the time.
    const auto start = [this](const QString& name, std::vector<std::uint8_t> music, char region,
                           bool loop, double seconds, Emulator emulator = Emulator::BlastEm) {
        const std::vector<std::uint8_t> rom = Rom(music, loop);
        Run& r = m_runs[name];
        r.music = std::move(music);
        r.region = region;
        r.run = std::make_unique<EmulatorRun>(rom, region, seconds, emulator);
    };
    start("scale NTSC", ScaleSong(), 'U', false, Seconds(ScaleSong()) + 0.5);
    start("scale PAL", ScaleSong(), 'E', false, Seconds(ScaleSong()) + 0.5);
    start("rest NTSC", RestSong(), 'U', false, Seconds(RestSong()) + 0.5);
    start("largest NTSC", LargestSong(), 'U', false, Seconds(LargestSong()) + 0.5);
    start("slow NTSC", SlowSong(), 'U', false, Seconds(SlowSong()) + 0.5);
    start("loop NTSC", ShortSong(), 'U', true, 4.5 * Seconds(ShortSong()) + 0.2);
    // Mednafen records the mix: the scale, whose six tracks sound and stop together.
    start("scale NTSC Mednafen", ScaleSong(), 'U', false, Seconds(ScaleSong()) + 0.5,
        Emulator::Mednafen);
    start("scale PAL Mednafen", ScaleSong(), 'E', false, Seconds(ScaleSong()) + 0.5,
        Emulator::Mednafen);
}

const EmulatorRun& TestRomPlayback::finished(const QString& name)
{
    // Every run is polled, so that each stops as soon as it has recorded enough.
    EmulatorRun& run = *m_runs.at(name).run;
    QElapsedTimer waited;
    waited.start();
    while (!run.poll() && waited.elapsed() < 50000) {
        for (auto& [other, r] : m_runs)
            r.run->poll();
        QTest::qSleep(20);
    }
    if (!run.poll())
        run.wait(0);
    if (!run.error().empty())
        qWarning("%s: %s", qPrintable(name), run.error().c_str());
    return run;
}

void TestRomPlayback::everyNoteAtItsPitchAndOnset_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<double>("onsetTolerance");
    QTest::addColumn<std::size_t>("notes"); // every note heard, when not 0
    // NTSC: every event on its frame, the notes of a step keyed on together.
    QTest::newRow("a scale on each of the six tracks, NTSC")
        << "scale NTSC" << 0.001 << std::size_t(0);
    // A PAL console starts events on its 20.1 ms frames.
    QTest::newRow("a scale on each of the six tracks, PAL")
        << "scale PAL" << 0.0202 << std::size_t(0);
    QTest::newRow("the scale in Mednafen, NTSC")
        << "scale NTSC Mednafen" << 0.001 << std::size_t(0);
    QTest::newRow("the scale in Mednafen, PAL") << "scale PAL Mednafen" << 0.0202 << std::size_t(0);
    QTest::newRow("two and three notes on one step, a long rest, key-offs")
        << "rest NTSC" << 0.001 << std::size_t(0);
    QTest::newRow("tempo 64: a T byte of 0") << "slow NTSC" << 0.001 << std::size_t(0);
    QTest::newRow("the largest song, every cell filled, data past 64 KB")
        << "largest NTSC" << 0.001 << std::size_t(60090);
}

void TestRomPlayback::everyNoteAtItsPitchAndOnset()
{
    QFETCH(QString, run);
    QFETCH(double, onsetTolerance);
    QFETCH(std::size_t, notes);
    const Run& r = m_runs.at(run);
    const EmulatorRun& emulator = finished(run);
    QVERIFY2(emulator.error().empty(), emulator.error().c_str());
    const MusicFile file = ReadMusicFile(r.music);
    const bool pal = r.region == 'E';
    const ConsoleTiming timing { kNtscFrameRate, onsetTolerance,
        1 / (pal ? kPalFrameRate : kNtscFrameRate) };
    const PlaybackReport report = CheckPlayback(file, emulator, timing);
    qInfo("%zu notes at their pitch (worst %.2f cents), %zu onsets (worst %.1f ms), %.3f s",
        report.notesChecked, report.worstCents, report.onsetsChecked, report.worstOnset * 1000,
        report.length);
    for (std::size_t i = 0; i < report.faults.size() && i < 20; ++i)
        qWarning("%s", report.faults[i].c_str());
    QVERIFY2(report.faults.empty(), qPrintable(QString("%1 faults").arg(report.faults.size())));
    QVERIFY(report.notesChecked >= TimelineNotes(file).size() * 9 / 10);
    if (notes != 0)
        QCOMPARE(report.notesChecked, notes);
}

void TestRomPlayback::palConsoleKeepsTheTempo()
{
    const EmulatorRun& ntsc = finished("scale NTSC");
    const EmulatorRun& pal = finished("scale PAL");
    QVERIFY2(ntsc.error().empty() && pal.error().empty(), "a run failed");
    const MusicFile file = ReadMusicFile(m_runs.at("scale NTSC").music);
    const double ntscLength
        = CheckPlayback(file, ntsc, { kNtscFrameRate, 1, 1 / kNtscFrameRate }).length;
    const double palLength
        = CheckPlayback(file, pal, { kNtscFrameRate, 1, 1 / kPalFrameRate }).length;
    QVERIFY2(std::abs(palLength / ntscLength - 1) < 0.01,
        qPrintable(QString("NTSC %1 s, PAL %2 s").arg(ntscLength).arg(palLength)));
}

void TestRomPlayback::loopStartsTheSongAgain()
{
    const EmulatorRun& run = finished("loop NTSC");
    QVERIFY2(run.error().empty(), run.error().c_str());
    const std::vector<double>& c = run.channels()[2];
    const double rate = run.sampleRate();
    std::vector<double> onsets;
    bool loud = false;
    std::size_t quietFor = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const bool now = std::abs(c[i]) > 0.03;
        quietFor = now ? 0 : quietFor + 1;
        if (now && !loud)
            onsets.push_back(static_cast<double>(i) / rate);
        if (now)
            loud = true;
        else if (quietFor > rate * 0.01)
            loud = false;
    }
    const double length = Seconds(ShortSong());
    QVERIFY2(onsets.size() >= 4, qPrintable(QString("%1 onsets").arg(onsets.size())));
    for (std::size_t i = 1; i < onsets.size(); ++i)
        QVERIFY2(std::abs(onsets[i] - onsets[0] - static_cast<double>(i) * length) < 0.020,
            qPrintable(QString("pass %1 starts at %2 s").arg(i).arg(onsets[i] - onsets[0])));
}

QTEST_GUILESS_MAIN(TestRomPlayback)
#include "tst_rom_playback.moc"
