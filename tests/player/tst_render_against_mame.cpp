// The WAV render against MAME's VGM player on the same VGM, the reference for what a VGM says:
// every note of the piano at the F-number formula's pitch and on its step, the first one too;
// and the largest song's onsets on MAME's to its end.
#include "../chip/chip_render.h"
#include "largest_song.h"

#include "player/command_word.h"
#include "player/music_file.h"
#include "player/vgm_writer.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

namespace {

constexpr std::int32_t kHoldFrames = 42; // 0.7 s of each note
constexpr std::int32_t kGapFrames = 12; // then 0.2 s of silence
constexpr double kNoteSeconds = (kHoldFrames + kGapFrames) / 60.0;

// The chip's pitch: its phase steps (F-number << block) >> 1 in 2^20ths of a cycle per sample
// at clock / 144 (at block 0 an odd F-number loses half a step: C#0 is 2.5 cents flat).
double FormulaPitch(std::int32_t semitone, std::int32_t octave)
{
    const std::int32_t step = (kFNumbers[semitone] << octave) >> 1;
    return step * (kYm2612Clock / 144.0) / 1048576.0;
}

// Every note of octaves 0..7 on track 1, held kHoldFrames and keyed off for kGapFrames.
MusicFile EveryNote()
{
    MusicFile file;
    file.readable = true;
    file.header.tempo = { 1, 2, 4 }; // one frame a step
    for (std::int32_t octave = 0; octave < 8; ++octave) {
        for (std::int32_t semitone = 0; semitone < 12; ++semitone) {
            PlacedWord note;
            note.word = DecodeWord(octave << 7 | (4 + semitone));
            note.word.delaySteps = kHoldFrames;
            PlacedWord off;
            off.word = DecodeWord(0x000);
            off.word.delaySteps = kGapFrames;
            file.words.push_back(note);
            file.words.push_back(off);
        }
    }
    file.totalSteps = 96 * (kHoldFrames + kGapFrames);
    return file;
}

// The frequency of a sine near `near` Hz in `samples`: the phase it gains from one
// Hann-windowed half to the next (each half at most 100 cycles, so that a few cents never
// wrap the phase). Off by a few cents where the halves hold only a few cycles.
double PhasePitch(std::span<const double> samples, double near)
{
    const auto half = std::min<std::size_t>(
        samples.size() / 2, static_cast<std::size_t>(std::lround(100 / near * kRenderRate)));
    const auto phasor = [&](std::size_t from) {
        std::complex<double> sum;
        for (std::size_t i = 0; i < half; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (half - 1.0));
            const double angle
                = -2 * std::numbers::pi * near * static_cast<double>(from + i) / kRenderRate;
            sum += samples[from + i] * window * std::polar(1.0, angle);
        }
        return sum;
    };
    const std::size_t first = samples.size() / 2 - half;
    const double gained = std::arg(phasor(first + half) / phasor(first));
    return near + gained * kRenderRate / (2 * std::numbers::pi * static_cast<double>(half));
}

// What is left of `samples` once the best a cos + b sin + c at `frequency` is taken away.
double SineFitResidual(std::span<const double> samples, double frequency)
{
    const std::complex<double> turn
        = std::polar(1.0, 2 * std::numbers::pi * frequency / kRenderRate);
    std::complex<double> z = 1;
    double m[3][4] = {}; // normal equations over cos, sin, 1, with the right-hand side
    double xx = 0;
    for (const double x : samples) {
        const double v[3] = { z.real(), z.imag(), 1 };
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                m[r][c] += v[r] * v[c];
            m[r][3] += v[r] * x;
        }
        xx += x * x;
        z *= turn;
    }
    double rhs[3] = { m[0][3], m[1][3], m[2][3] };
    for (int p = 0; p < 3; ++p) { // Gauss-Jordan; the matrix is positive definite
        for (int r = 0; r < 3; ++r) {
            if (r == p)
                continue;
            const double k = m[r][p] / m[p][p];
            for (int c = p; c < 4; ++c)
                m[r][c] -= k * m[p][c];
        }
    }
    double fitted = 0;
    for (int r = 0; r < 3; ++r)
        fitted += m[r][3] / m[r][r] * rhs[r];
    return xx - fitted;
}

// The frequency of the sine near `near` Hz in `samples`: the least-squares fit, searched
// within a quarter of the stretch's resolution around the phase estimate.
double SinePitch(std::span<const double> samples, double near)
{
    const double start = PhasePitch(samples, near);
    const double reach = 0.25 * kRenderRate / static_cast<double>(samples.size());
    double a = start - reach;
    double b = start + reach;
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    while (b - a > start * 1e-8) {
        const double c = b - ratio * (b - a);
        const double d = a + ratio * (b - a);
        if (SineFitResidual(samples, c) < SineFitResidual(samples, d))
            b = d;
        else
            a = c;
    }
    return (a + b) / 2;
}

// Seconds from `step` to the note's onset: the first sample, from 20 ms before `step` on, that
// stands out from the silence after the note (MAME's output has an offset) by a fiftieth of
// the note's loudest.
double OnsetOf(const std::vector<double>& samples, double step)
{
    const std::span<const double> gap = Stretch(samples, step + kHoldFrames / 60.0 + 0.02, 0.15);
    const double silence
        = std::accumulate(gap.begin(), gap.end(), 0.0) / static_cast<double>(gap.size());
    const double from = std::max(0.0, step - 0.02);
    const std::span<const double> part = Stretch(samples, from, 0.1);
    double loudest = 0;
    for (const double s : part)
        loudest = std::max(loudest, std::abs(s - silence));
    const auto at = std::find_if(
        part.begin(), part.end(), [&](double s) { return std::abs(s - silence) > loudest / 50; });
    return from + static_cast<double>(at - part.begin()) / kRenderRate - step;
}

double Cents(double frequency, double reference) { return 1200 * std::log2(frequency / reference); }

// Both channels' rectified sum, smoothed over 1 ms: the loudness that rises at each strike.
std::vector<double> Envelope(const Stereo& s)
{
    const std::size_t n = std::min(s.left.size(), s.right.size());
    std::vector<double> sum(n + 1);
    for (std::size_t i = 0; i < n; ++i)
        sum[i + 1] = sum[i] + std::abs(s.left[i]) + std::abs(s.right[i]);
    constexpr std::size_t kWidth = 44;
    std::vector<double> envelope(n > kWidth ? n - kWidth : 0);
    for (std::size_t i = 0; i < envelope.size(); ++i)
        envelope[i] = sum[i + kWidth] - sum[i];
    return envelope;
}

// The shift, in samples, by which `b` best matches `a` in the stretch [from, from + length),
// searched within `range` samples every `stride`.
std::ptrdiff_t BestShift(const std::vector<double>& a, const std::vector<double>& b,
    std::size_t from, std::size_t length, std::ptrdiff_t centre, std::ptrdiff_t range,
    std::ptrdiff_t stride)
{
    const std::span<const double> x = std::span(a).subspan(from, length);
    const double meanX = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(length);
    double best = -2;
    std::ptrdiff_t bestShift = centre;
    for (std::ptrdiff_t shift = centre - range; shift <= centre + range; shift += stride) {
        const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(from) + shift;
        if (start < 0 || static_cast<std::size_t>(start) + length > b.size())
            continue;
        const std::span<const double> y
            = std::span(b).subspan(static_cast<std::size_t>(start), length);
        const double meanY = std::accumulate(y.begin(), y.end(), 0.0) / static_cast<double>(length);
        double xy = 0;
        double xx = 0;
        double yy = 0;
        for (std::size_t i = 0; i < length; i += static_cast<std::size_t>(stride)) {
            xy += (x[i] - meanX) * (y[i] - meanY);
            xx += (x[i] - meanX) * (x[i] - meanX);
            yy += (y[i] - meanY) * (y[i] - meanY);
        }
        const double r = xy / std::sqrt(xx * yy + 1e-30);
        if (r > best) {
            best = r;
            bestShift = shift;
        }
    }
    return bestShift;
}

} // namespace

class TestRenderAgainstMame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyNoteOnItsPitchAndItsStep();
    void largestSongOnMamesTimelineToTheEnd();
};

void TestRenderAgainstMame::initTestCase()
{
    if (!MameAvailable())
        QFAIL("MAME (the mame package, /usr/games/mame) is needed as the second VGM player");
}

void TestRenderAgainstMame::everyNoteOnItsPitchAndItsStep()
{
    SongPatches patches = kDefaultPatches;
    patches[0] = SinePatch();
    const VgmResult vgm = WriteVgm(EveryNote(), patches);
    QVERIFY(vgm.ok);
    const Stereo ours = RenderOurs(vgm.bytes);
    const Stereo mame = RenderMame(vgm.bytes, 96 * kNoteSeconds + 1);
    QVERIFY(ours.left.size() >= static_cast<std::size_t>(96 * kNoteSeconds * kRenderRate));
    QVERIFY(mame.left.size() >= ours.left.size());

    double worstOurs = 0;
    double worstMame = 0;
    double worstOnset = 0;
    for (std::int32_t note = 0; note < 96; ++note) {
        const std::int32_t octave = note / 12;
        const std::int32_t semitone = note % 12;
        const double start = note * kNoteSeconds;
        const double formula = FormulaPitch(semitone, octave);
        // The pitch from 0.1 s to 0.6 s of the note.
        const double oursCents
            = Cents(SinePitch(Stretch(ours.left, start + 0.1, 0.5), formula), formula);
        const double mameCents
            = Cents(SinePitch(Stretch(mame.left, start + 0.1, 0.5), formula), formula);
        const double oursOnset = OnsetOf(ours.left, start);
        const double mameOnset = OnsetOf(mame.left, start);
        const QString where = QString("octave %1 semitone %2 (%3 Hz): ours %4 cents, %5 ms; "
                                      "MAME %6 cents, %7 ms")
                                  .arg(octave)
                                  .arg(semitone)
                                  .arg(formula, 0, 'f', 2)
                                  .arg(oursCents, 0, 'f', 3)
                                  .arg(oursOnset * 1000, 0, 'f', 2)
                                  .arg(mameCents, 0, 'f', 3)
                                  .arg(mameOnset * 1000, 0, 'f', 2);
        QVERIFY2(std::abs(mameCents) <= 0.1, qPrintable("the reference is off: " + where));
        QVERIFY2(std::abs(oursCents) <= 0.1, qPrintable(where));
        QVERIFY2(std::abs(oursCents - mameCents) <= 0.1, qPrintable(where));
        QVERIFY2(std::abs(oursOnset) <= 0.001 && std::abs(mameOnset) <= 0.001, qPrintable(where));
        worstOurs = std::max(worstOurs, std::abs(oursCents));
        worstMame = std::max(worstMame, std::abs(mameCents));
        worstOnset = std::max({ worstOnset, std::abs(oursOnset), std::abs(mameOnset) });
    }
    qInfo("96 notes: ours at most %.4f cents from the formula, MAME %.4f; onsets (the first "
          "included) at most %.2f ms from their steps",
        worstOurs, worstMame, worstOnset * 1000);
}

void TestRenderAgainstMame::largestSongOnMamesTimelineToTheEnd()
{
    // One frame a step: 10015 steps, 167 s, every step a strike on all six tracks.
    const VgmResult vgm = WriteVgm(ReadMusicFile(LargestSong(1)));
    QVERIFY(vgm.ok);
    const double seconds = (vgm.totalSamples - vgm.songStart) / kRenderRate;
    const std::vector<double> ours = Envelope(RenderOurs(vgm.bytes));
    const std::vector<double> mame = Envelope(RenderMame(vgm.bytes, seconds + 1));
    QVERIFY(ours.size() + 100 >= static_cast<std::size_t>(seconds * kRenderRate));
    QVERIFY(mame.size() >= ours.size());

    // Two seconds every ten, and the last two: where MAME's strikes stand against ours, to
    // a millisecond first (within 100 ms) and then to a sample.
    constexpr std::size_t kWindow = 2 * 44100;
    std::vector<std::size_t> starts;
    for (std::size_t from = 0; from + kWindow <= ours.size(); from += 10 * 44100)
        starts.push_back(from);
    starts.push_back(ours.size() - kWindow);
    double worst = 0;
    for (const std::size_t from : starts) {
        const std::ptrdiff_t coarse = BestShift(ours, mame, from, kWindow, 0, 4410, 44);
        const std::ptrdiff_t shift = BestShift(ours, mame, from, kWindow, coarse, 88, 1);
        const double ms = static_cast<double>(shift) / kRenderRate * 1000;
        QVERIFY2(std::abs(ms) <= 1.0,
            qPrintable(QString("at %1 s MAME's strikes are %2 ms from ours")
                           .arg(from / kRenderRate, 0, 'f', 1)
                           .arg(ms, 0, 'f', 2)));
        worst = std::max(worst, std::abs(ms));
    }
    qInfo("largest song, %.1f s: MAME's strikes at most %.3f ms from ours in %zu stretches to "
          "the end",
        seconds, worst, starts.size());
}

QTEST_APPLESS_MAIN(TestRenderAgainstMame)
#include "tst_render_against_mame.moc"
