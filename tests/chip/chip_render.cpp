/*
 * Turns chip songs into sound and the sound into numbers that tests can compare. A song is
 * sequenced and written as a VGM, and that one VGM goes either to the WAV renderer in memory or to
 * MAME run as a separate process. Both give a WAV, which is split into left and right samples from
 * -1 up to 1, starting at the song's time 0, so the two renders line up index for index. The
 * measuring functions work on stretches cut from those samples, and the builders at the end make
 * small songs to feed in.
 */
#include "chip_render.h"

#include "audio_analysis.h"
#include "chip/sequencer.h"
#include "output/byte_sink.h"
#include "player/timeline_vgm.h"
#include "player/wav_renderer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

// Each byte goes through uint8_t because char may be signed and would smear its sign over the
// higher bits. The top byte is widened before its shift so that it cannot reach an int's sign bit.
// Bytes 44 AC 00 00 give 0x44 + 0xAC00 = 44100. The caller makes sure that four bytes stand at
// `at`.
std::uint32_t Le32(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8
        | static_cast<std::uint8_t>(b[at + 2]) << 16
        | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// The two channels of a 16-bit stereo WAV file, its data chunk found wherever it stands.
Stereo StereoOf(const QByteArray& wav)
{
    Stereo s;
    // The first chunk follows the 12 bytes of "RIFF", the file size and "WAVE".
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const std::uint32_t size = Le32(wav, at + 4);
        if (wav.mid(at, 4) == "data") {
            // A data size larger than the file is cut to the file's end, and the loop below drops
            // an incomplete last frame.
            const qsizetype end = std::min<qsizetype>(wav.size(), at + 8 + size);
            for (qsizetype i = at + 8; i + 4 <= end; i += 4) {
                // The cast to int16_t restores the sign: bytes 00 80 make 0x8000, read as -32768
                // and stored as -1.0.
                const auto l = static_cast<std::int16_t>(
                    static_cast<std::uint8_t>(wav[i]) | static_cast<std::uint8_t>(wav[i + 1]) << 8);
                const auto r = static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[i + 2])
                    | static_cast<std::uint8_t>(wav[i + 3]) << 8);
                s.left.push_back(l / 32768.0);
                s.right.push_back(r / 32768.0);
            }
            return s;
        }
        // RIFF chunks are padded to an even length, so a chunk of 5 bytes moves on by 8 + 5 + 1 =
        // 14.
        at += 8 + size + (size & 1);
    }
    return s;
}

QString MamePath() { return QStandardPaths::findExecutable("mame", { "/usr/games", "/usr/bin" }); }

} // namespace

std::vector<std::uint8_t> SongVgm(const ChipSong& song)
{
    const ChipBuild build = SequenceSong(song);
    const VgmResult vgm = WriteTimelineVgm(build.timeline);
    if (!vgm.ok)
        qWarning("no VGM: %s", vgm.error.c_str());
    return vgm.bytes;
}

Stereo RenderOurs(const std::vector<std::uint8_t>& vgm)
{
    std::vector<std::uint8_t> wav;
    MemorySink sink(wav);
    // The last argument starts the output after the settle wait; RenderMame cuts the same number
    // of samples by hand.
    const RenderResult result = RenderWav(vgm, sink, {}, kSetUpSettleSamples);
    if (!result.ok)
        qWarning("render failed: %s", result.error.c_str());
    return StereoOf(
        QByteArray(reinterpret_cast<const char*>(wav.data()), static_cast<qsizetype>(wav.size())));
}

bool MameAvailable() { return !MamePath().isEmpty(); }

Stereo RenderMame(const std::vector<std::uint8_t>& vgm, double seconds)
{
    if (!MameAvailable())
        return {};
    // Everything MAME reads or writes stays in this directory, which is deleted on return, so the
    // WAV is read in full before then.
    QTemporaryDir dir;
    const QDir d(dir.path());
    d.mkpath("roms/vgmplay");
    d.mkpath("home");
    // The player insists on ROM images of three chips these files never use.
    const std::pair<const char*, int> placeholders[] = { { "dl-1425.bin", 24576 },
        { "ym2413_instruments.bin", 144 }, { "ym2608_adpcm_rom.bin", 8192 } };
    for (const auto& [name, size] : placeholders) {
        QFile f(d.filePath(QString("roms/vgmplay/") + name));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(size, '\0'));
    }
    QFile song(d.filePath("song.vgm"));
    song.open(QIODevice::WriteOnly);
    song.write(reinterpret_cast<const char*>(vgm.data()), static_cast<qint64>(vgm.size()));
    // Closing flushes the buffered bytes, which MAME could otherwise find missing.
    song.close();
    QProcess mame;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A home of its own keeps the user's MAME settings out of the render.
    env.insert("HOME", d.filePath("home"));
    mame.setProcessEnvironment(env);
    mame.setWorkingDirectory(dir.path());
    // The relative paths resolve against the working directory set above. The run time is rounded
    // up with a second to spare: 2.5 seconds of song run for 4.
    mame.start(MamePath(),
        { "vgmplay", "-rompath", "roms", "-quik", "song.vgm", "-wavwrite", "out.wav", "-video",
            "none", "-sound", "none", "-nothrottle", "-samplerate", "44100", "-seconds_to_run",
            QString::number(std::ceil(seconds) + 1) });
    mame.waitForFinished(120000);
    QFile out(d.filePath("out.wav"));
    if (!out.open(QIODevice::ReadOnly)) {
        qWarning("MAME wrote no sound: %s", mame.readAllStandardError().constData());
        return {};
    }
    // From the song's time 0, after the set-up's settle wait, as ours.
    Stereo s = StereoOf(out.readAll());
    for (std::vector<double>* side : { &s.left, &s.right })
        side->erase(side->begin(),
            side->begin() + std::min<std::ptrdiff_t>(kSetUpSettleSamples, std::ssize(*side)));
    return s;
}

std::span<const double> Stretch(const std::vector<double>& samples, double from, double seconds)
{
    // A start before 0 moves to 0 without shortening the stretch: from -0.1 for 0.2 seconds gives
    // samples 0 to 8819. A start past the end gives an empty span. The span only views `samples`,
    // which must outlive it.
    const auto begin
        = std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, from) * kRenderRate));
    const auto count
        = std::min(samples.size() - begin, static_cast<std::size_t>(seconds * kRenderRate));
    return std::span(samples).subspan(begin, count);
}

double LevelDb(std::span<const double> samples)
{
    if (samples.empty())
        return -200;
    const double mean = std::accumulate(samples.begin(), samples.end(), 0.0)
        / static_cast<double>(samples.size());
    double power = 0;
    for (const double s : samples)
        power += (s - mean) * (s - mean);
    // The tiny term keeps the logarithm finite, so pure silence reads -200, the same as an empty
    // stretch. A full-scale sine has power 0.5 and reads about -3 dB.
    return 10 * std::log10(power / static_cast<double>(samples.size()) + 1e-20);
}

namespace {

// The power at the middle of each band of 50 Hz from `low` to `high`, Hann-windowed.
std::vector<double> BandPowers(std::span<const double> samples, double low, double high)
{
    std::vector<double> powers;
    // `high` itself is left out: 100 to 250 probes 100, 150 and 200 Hz.
    for (double f = low; f < high; f += 50) {
        const double m = Magnitude(samples, f, kRenderRate);
        powers.push_back(m * m + 1e-20);
    }
    return powers;
}

} // namespace

double SpectralFlatness(std::span<const double> samples, double low, double high)
{
    const std::vector<double> powers = BandPowers(samples, low, high);
    double logSum = 0;
    double sum = 0;
    for (const double p : powers) {
        logSum += std::log(p);
        sum += p;
    }
    const auto n = static_cast<double>(powers.size());
    // The geometric mean is taken through logarithms, as a product of many small powers would
    // underflow. Powers 1 and 4 give 2 / 2.5 = 0.8. `low` must be below `high`, or there are no
    // bands to divide by.
    return std::exp(logSum / n) / (sum / n);
}

double PeakWithin(std::span<const double> samples, double low, double high)
{
    // For 4410 samples the resolution is 10 Hz and the step 2.5 Hz, fine enough that the scan does
    // not step over a peak.
    const double step = kRenderRate / static_cast<double>(samples.size()) / 4;
    double best = low;
    double bestMagnitude = -1;
    for (double f = low; f <= high; f += step) {
        const double m = Magnitude(samples, f, kRenderRate);
        if (m > bestMagnitude) {
            bestMagnitude = m;
            best = f;
        }
    }
    // The search covers one scan step on either side of the best probe, because a golden-section
    // search needs a range with a single peak.
    return PeakBetween(
        samples, kRenderRate, std::max(low, best - step), std::min(high, best + step), 0.001);
}

double BandPower(std::span<const double> samples, double low, double high)
{
    const std::vector<double> powers = BandPowers(samples, low, high);
    return std::accumulate(powers.begin(), powers.end(), 0.0);
}

double Correlation(std::span<const double> a, std::span<const double> b)
{
    const std::size_t n = std::min(a.size(), b.size());
    double ma = 0;
    double mb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double ab = 0;
    double aa = 0;
    double bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    // Means and scale cancel out, so a quieter copy still gives 1 and an inverted one -1. The
    // small term makes a silent or empty input give 0 instead of dividing by zero.
    return ab / std::sqrt(aa * bb + 1e-30);
}

FmPatch SinePatch()
{
    FmPatch p;
    p.name = "Sine";
    p.algorithm = 0;
    p.feedback = 0;
    for (FmOperator& op : p.operators) {
        op.totalLevel = 127;
        op.attackRate = 31;
        op.firstDecayRate = 0;
        op.secondDecayRate = 0;
        op.firstDecayLevel = 0;
        op.releaseRate = 15;
        op.multiple = 1;
    }
    // Total level is an attenuation: 127 is the quietest and 0 the loudest. This must follow the
    // loop, which has just set all four operators to 127.
    p.operators[3].totalLevel = 0;
    return p;
}

ChipSong OneTrackSong(TrackKind kind, std::int32_t channel, std::int32_t ticksPerStep,
    const std::vector<ChipCell>& cells)
{
    ChipSong song;
    song.ticksPerStep = ticksPerStep;
    song.steps = static_cast<std::int32_t>(cells.size());
    // The sine is patch 0, so a patch that a test appends becomes number 1 for a patch change.
    song.patches = { SinePatch() };
    ChipTrack track;
    track.kind = kind;
    track.channel = channel;
    track.cells = cells;
    song.tracks.push_back(track);
    return song;
}

// Semitones count up from C, so octave 4 with semitone 9 is A4.
ChipCell NoteCell(std::int32_t octave, std::int32_t semitone, std::int16_t volume, Effect effect)
{
    ChipCell c;
    c.note = CellNote::Note;
    c.octave = static_cast<std::int8_t>(octave);
    c.semitone = static_cast<std::int8_t>(semitone);
    c.volume = volume;
    c.effect = effect;
    return c;
}

ChipCell KeyOffCell()
{
    ChipCell c;
    c.note = CellNote::KeyOff;
    return c;
}
