// The whole chip's sound, measured in renders of the sequencer's VGM: the program's own
// (the WAV renderer) and MAME's VGM player as the reference for what the VGM says.
#include "chip_render.h"

#include "audio_analysis.h"
#include "chip/psg.h"
#include "chip/sample_import.h"
#include "chip/sequencer.h"

#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

double StepSeconds(const ChipSong& song) { return song.ticksPerStep * kTickSeconds; }

// The first moment from `from` on where the sound rises above half of its largest swing in
// the next `seconds`: the onset of a note that starts from silence.
double OnsetAfter(const std::vector<double>& samples, double from, double seconds)
{
    from = std::max(from, 0.0);
    const std::span<const double> part = Stretch(samples, from, seconds);
    double peak = 0;
    for (const double s : part)
        peak = std::max(peak, std::abs(s));
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (std::abs(part[i]) > peak / 2)
            return from + static_cast<double>(i) / kRenderRate;
    }
    return from + seconds;
}

// The last moment before `until` where the sound is above half of the loudest swing in the
// `seconds` before: where a note that ends in silence ends.
double EndBefore(const std::vector<double>& samples, double until, double seconds)
{
    const std::span<const double> part = Stretch(samples, until - seconds, seconds);
    double peak = 0;
    for (const double s : part)
        peak = std::max(peak, std::abs(s));
    for (std::size_t i = part.size(); i-- > 0;) {
        if (std::abs(part[i]) > peak / 2)
            return until - seconds + static_cast<double>(i + 1) / kRenderRate;
    }
    return until - seconds;
}

double CentsOf(double frequency) { return 1200 * std::log2(frequency / 440.0) + kCentsOfA4; }

// The pitch in a stretch, in cents (note_pitch.h), searched within `range` cents of `near`.
double PitchCents(std::span<const double> part, double near, double range = 150)
{
    return CentsOf(PeakWithin(part, CentsFrequency(near - range), CentsFrequency(near + range)));
}

// The slope of a least-squares line through the points.
double Slope(const std::vector<double>& x, const std::vector<double>& y)
{
    const auto n = static_cast<double>(x.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

struct Renders {
    std::vector<std::pair<const char*, Stereo>> all;
};

// The song rendered by each player there is: ours always, MAME's where installed.
Renders RenderBoth(const ChipSong& song)
{
    const std::vector<std::uint8_t> vgm = SongVgm(song);
    Renders r;
    r.all.emplace_back("ours", RenderOurs(vgm));
    if (MameAvailable())
        r.all.emplace_back("MAME", RenderMame(vgm, song.steps * StepSeconds(song)));
    return r;
}

// A WAV file at 22.05 kHz: a struck drum-like sound of two partials fading out.
QString WriteDrumWav(const QString& folder, double seconds)
{
    const QString path = folder + "/drum.wav";
    SF_INFO info {};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    std::vector<float> s(static_cast<std::size_t>(seconds * info.samplerate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / info.samplerate;
        s[i] = static_cast<float>(std::exp(-t * 6)
            * (0.6 * std::sin(2 * std::numbers::pi * 180 * t)
                + 0.3 * std::sin(2 * std::numbers::pi * 610 * t)));
    }
    sf_writef_float(f, s.data(), static_cast<sf_count_t>(s.size()));
    sf_close(f);
    return path;
}

// The converted sample as the DAC plays it at 44.1 kHz: each byte held until the next one's
// VGM sample.
std::vector<double> HeldSample(const std::vector<std::uint8_t>& data)
{
    std::vector<double> held;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto next
            = static_cast<std::size_t>((i + 1) * 44100 * kDacRateDenominator / kDacRateNumerator);
        while (held.size() < next)
            held.push_back((data[i] - 128) / 128.0);
    }
    return held;
}

} // namespace

class TestChipSound : public QObject {
    Q_OBJECT

private slots:
    void psgNotesOnTheDividerFormulaAndTheirSteps();
    void noiseModesShapeTheSpectrum();
    void sampleStartsOnItsStepAsConverted();
    void volumeStepsAreLevelSteps();
    void pitchEffects();
    void arpeggioCutAndDelayInTicks();
    void volumeSlidePanningAndPatchChange();
    void everyTrackPlaysTheSameNotesInMame();
};

void TestChipSound::psgNotesOnTheDividerFormulaAndTheirSteps()
{
    // Every note the PSG plays, A2 to B7, each from silence: on the formula's pitch, on its
    // step. An octave a song, so that the emulator library's slow clock (its songs run
    // 0.046 % long) does not add up over the whole range.
    std::size_t notes = 0;
    for (std::int32_t octave = 2; octave <= 7; ++octave) {
        std::vector<ChipCell> cells;
        std::vector<std::int32_t> dividers;
        for (std::int32_t semitone = 0; semitone < 12; ++semitone) {
            const PsgNote note = PsgNoteDivider(octave, semitone);
            if (note.divider == 0)
                continue;
            cells.push_back(NoteCell(octave, semitone));
            cells.push_back(KeyOffCell());
            dividers.push_back(note.divider);
        }
        notes += dividers.size();
        const ChipSong song = OneTrackSong(TrackKind::PsgTone, 0, 12, cells);
        const double step = StepSeconds(song);
        for (const auto& [player, sound] : RenderBoth(song).all) {
            double worstCents = 0;
            double worstOnset = 0;
            for (std::size_t n = 0; n < dividers.size(); ++n) {
                const double at = static_cast<double>(2 * n) * step;
                const double expected = PsgFrequency(dividers[n]);
                const double heard = StrongestFrequency(Stretch(sound.left, at + 0.02, step - 0.04),
                    kRenderRate, expected * 0.9, expected * 1.1);
                worstCents = std::max(worstCents, std::abs(Cents(heard, expected)));
                worstOnset
                    = std::max(worstOnset, std::abs(OnsetAfter(sound.left, at - 0.01, 0.05) - at));
            }
            qInfo("%s, octave %d: PSG notes at most %.2f cents from the formula, onsets at most "
                  "%.1f ms from their steps",
                player, octave, worstCents, worstOnset * 1000);
            QVERIFY2(worstCents <= 2, player);
            QVERIFY2(worstOnset <= 0.005, player);
        }
    }
    QCOMPARE(notes, std::size_t(63));
}

void TestChipSound::noiseModesShapeTheSpectrum()
{
    // Periodic noise is a tone: the 16-bit shift register's one set bit comes round every 16
    // shifts, so it sounds at the shift rate / 16; the shift rate is the clock / 32 over 16, 32,
    // 64, or tone 3's divider. White noise spreads over the band; a lower rate moves it down.
    const auto noise
        = [](bool white, NoiseRate rate, std::int32_t octave = 4, std::int32_t semitone = 9) {
              ChipCell c = NoteCell(octave, semitone);
              c.noise = { white, rate };
              return c;
          };
    const ChipSong song = OneTrackSong(TrackKind::Noise, 0, 30,
        { noise(false, NoiseRate::High), noise(false, NoiseRate::Middle),
            noise(false, NoiseRate::Low), noise(false, NoiseRate::Tone3, 7, 11),
            noise(true, NoiseRate::High), noise(true, NoiseRate::Low), KeyOffCell() });
    const double step = StepSeconds(song);
    const Stereo sound = RenderOurs(SongVgm(song));
    const double shiftRates[4] = { kPsgClock / 32.0 / 16, kPsgClock / 32.0 / 32,
        kPsgClock / 32.0 / 64, PsgFrequency(PsgNoteDivider(7, 11).divider) };
    for (int i = 0; i < 4; ++i) {
        const double expected = shiftRates[i] / 16;
        const double heard = StrongestFrequency(Stretch(sound.left, i * step + 0.05, step - 0.1),
            kRenderRate, expected * 0.8, expected * 1.2);
        qInfo("periodic noise %d: %.2f Hz, expected %.2f Hz", i, heard, expected);
        QVERIFY(std::abs(Cents(heard, expected)) < 5);
    }
    // MAME's player keeps the generic chip's 15-bit register (periodic noise 1/15 of the rate),
    // not the console's, so only white noise is compared with it.
    for (const auto& [player, s] : RenderBoth(song).all) {
        const double periodicFlat = SpectralFlatness(Stretch(s.left, 0.05, 0.3), 100, 8000);
        const double whiteFlat = SpectralFlatness(Stretch(s.left, 4 * step + 0.05, 0.3), 100, 8000);
        // The share of 3-6 kHz against 100-1000 Hz, at the high rate and at the low one.
        const auto tilt = [&](double from) {
            const std::span<const double> part = Stretch(s.left, from, 0.3);
            return 10 * std::log10(BandPower(part, 3000, 6000) / BandPower(part, 100, 1000));
        };
        const double highRate = tilt(4 * step + 0.05);
        const double lowRate = tilt(5 * step + 0.05);
        qInfo("%s: flatness periodic %.4f, white %.3f; 3-6 kHz over 0.1-1 kHz: high rate %.1f dB, "
              "low rate %.1f dB",
            player, periodicFlat, whiteFlat, highRate, lowRate);
        QVERIFY2(whiteFlat > 10 * periodicFlat, player);
        QVERIFY2(highRate > lowRate + 6, player);
    }
}

void TestChipSound::sampleStartsOnItsStepAsConverted()
{
    QTemporaryDir dir;
    const SampleImport imported = ImportSample(WriteDrumWav(dir.path(), 0.3).toStdString());
    QVERIFY2(imported.ok, imported.error.c_str());
    QCOMPARE(imported.sample.name, std::string("drum"));

    // FM 6 holds a sine from the top; the sample at step 3 takes its place, and when the
    // sample has ended it is heard again.
    ChipSong song
        = OneTrackSong(TrackKind::Fm, 5, 12, { NoteCell(4, 9), {}, {}, {}, {}, {}, {}, {}, {} });
    ChipTrack samples;
    samples.kind = TrackKind::Samples;
    samples.cells = { {}, {}, {}, NoteCell(3, 0) };
    song.tracks.push_back(samples);
    song.samples = { imported.sample };
    song.kit[KitKey(3, 0)] = 0;
    const double step = StepSeconds(song);
    const double start = 3 * step;
    const std::vector<double> reference = HeldSample(imported.sample.data);
    for (const auto& [player, sound] : RenderBoth(song).all) {
        const double fmBefore = Magnitude(Stretch(sound.left, 0.1, 0.2), 440, kRenderRate);
        const double fmDuring = Magnitude(Stretch(sound.left, start + 0.05, 0.2), 440, kRenderRate);
        const double fmAfter = Magnitude(Stretch(sound.left, start + 0.4, 0.2), 440, kRenderRate);
        // The best match of the sample within 30 ms of its step.
        double best = -1;
        double bestAt = 0;
        for (int lag = -1323; lag <= 1323; ++lag) {
            const double at = start + lag / kRenderRate;
            const double c
                = Correlation(Stretch(sound.left, at, reference.size() / kRenderRate), reference);
            if (c > best) {
                best = c;
                bestAt = at;
            }
        }
        qInfo("%s: sample at %+.1f ms from its step, correlation %.4f; FM 6 at 440 Hz before %.1f, "
              "during %.1f, after %.1f",
            player, (bestAt - start) * 1000, best, fmBefore, fmDuring, fmAfter);
        QVERIFY2(std::abs(bestAt - start) <= kTickSeconds, player);
        QVERIFY2(best >= 0.95, player);
        QVERIFY2(fmDuring < fmBefore * 0.05, player);
        QVERIFY2(fmAfter > fmBefore * 0.5, player);
    }
}

void TestChipSound::volumeStepsAreLevelSteps()
{
    // The same note at volume after volume: FM total levels 0, 2, .. 16 (0.75 dB a step), PSG
    // attenuations 0 .. 14 (2 dB a step). MAME models the chip's DAC, whose fixed distortion
    // weighs more the quieter the note (TL 16 to 40 come out 0.7 to 0.53 dB a step there), and
    // the emulator library's PSG has an integer volume table that holds 2 dB a step only for
    // the upper half (its steps from 8 on are 1.9 to 6 dB): so the range and the tolerance
    // each player is held to.
    std::vector<ChipCell> fm;
    for (std::int16_t tl = 0; tl <= 16; tl += 2)
        fm.push_back(NoteCell(4, 9, tl));
    std::vector<ChipCell> psg;
    for (std::int16_t att = 0; att <= 14; ++att)
        psg.push_back(NoteCell(4, 9, att));
    struct Case {
        const char* name;
        ChipSong song;
        double dbPerStep;
        double volumePerStep;
        std::int32_t oursUpTo; // the last step our render is held to
        double oursTolerance;
    };
    const Case cases[] = { { "FM", OneTrackSong(TrackKind::Fm, 0, 12, fm), 0.75, 2, 8, 0.05 },
        { "PSG", OneTrackSong(TrackKind::PsgTone, 0, 12, psg), 2.0, 1, 7, 0.25 } };
    for (const Case& c : cases) {
        const double step = StepSeconds(c.song);
        for (const auto& [player, sound] : RenderBoth(c.song).all) {
            const bool ours = std::string(player) == "ours";
            const std::int32_t last = ours ? c.oursUpTo : c.song.steps - 1;
            double worst = 0;
            for (std::int32_t n = 1; n <= last; ++n) {
                const double drop = LevelDb(Stretch(sound.left, (n - 1) * step + 0.03, step - 0.06))
                    - LevelDb(Stretch(sound.left, n * step + 0.03, step - 0.06));
                worst = std::max(worst, std::abs(drop / c.volumePerStep - c.dbPerStep));
            }
            qInfo("%s %s: every volume step up to %d within %.3f dB of %.2f dB", player, c.name,
                last, worst, c.dbPerStep);
            QVERIFY2(worst <= (ours ? c.oursTolerance : 0.05), player);
        }
    }
}

void TestChipSound::pitchEffects()
{
    // Slides in cents per tick, a portamento to its note, a vibrato's depth and period, on
    // the FM's sine and on a PSG square wave low enough for its divider to resolve them.
    struct Case {
        const char* name;
        TrackKind kind;
        std::vector<ChipCell> cells;
        double centsPerTick; // the slide expected over ticks 1..
        double endCents; // where it ends (portamento)
    };
    const double a3 = NoteCents(3, 9);
    const Case slides[] = {
        { "FM slide up", TrackKind::Fm, { NoteCell(3, 9, kNoVolume, { EffectKind::SlideUp, 8 }) },
            8, 0 },
        { "FM slide down", TrackKind::Fm,
            { NoteCell(3, 9, kNoVolume, { EffectKind::SlideDown, 12 }) }, -12, 0 },
        { "PSG slide up", TrackKind::PsgTone,
            { NoteCell(2, 9, kNoVolume, { EffectKind::SlideUp, 10 }) }, 10, 0 },
        { "FM portamento", TrackKind::Fm,
            { NoteCell(3, 9), NoteCell(4, 0, kNoVolume, { EffectKind::Portamento, 10 }) }, 10,
            NoteCents(4, 0) },
    };
    for (const Case& c : slides) {
        const ChipSong song = OneTrackSong(c.kind, 0, 48, c.cells);
        const double from = (song.steps - 1) * StepSeconds(song);
        const double base = c.kind == TrackKind::PsgTone ? NoteCents(2, 9) : a3;
        for (const auto& [player, sound] : RenderBoth(song).all) {
            // The pitch over four ticks at a time, while it slides (the portamento arrives at
            // tick 30).
            std::vector<double> ticks;
            std::vector<double> cents;
            for (int t = 2; t + 4 <= 26; t += 2) {
                ticks.push_back(t + 2);
                const double expectedNow = base + c.centsPerTick * (t + 1);
                cents.push_back(
                    PitchCents(Stretch(sound.left, from + t * kTickSeconds, 4 * kTickSeconds),
                        expectedNow, 200));
            }
            const double rate = Slope(ticks, cents);
            qInfo("%s, %s: %.2f cents per tick (%.0f asked)", c.name, player, rate, c.centsPerTick);
            QVERIFY2(std::abs(rate - c.centsPerTick) <= 0.05 * std::abs(c.centsPerTick), player);
            if (c.endCents != 0) {
                const double end = PitchCents(
                    Stretch(sound.left, from + 36 * kTickSeconds, 10 * kTickSeconds), c.endCents);
                qInfo("%s, %s: ends %.2f cents from its note", c.name, player, end - c.endCents);
                QVERIFY2(std::abs(end - c.endCents) <= 4, player);
            }
        }
    }

    // Vibrato: a period of 12 ticks, 50 cents up and down.
    const ChipSong vibrato = OneTrackSong(
        TrackKind::Fm, 0, 60, { NoteCell(5, 0, kNoVolume, { EffectKind::Vibrato, 0xC5 }) });
    for (const auto& [player, sound] : RenderBoth(vibrato).all) {
        std::vector<double> curve;
        for (int t = 0; t + 2 <= 60; ++t)
            curve.push_back(
                PitchCents(Stretch(sound.left, (t - 0.5) * kTickSeconds + kTickSeconds / 2,
                               2 * kTickSeconds),
                    NoteCents(5, 0))
                - NoteCents(5, 0));
        const auto [low, high] = std::minmax_element(curve.begin() + 2, curve.end());
        const double depth = (*high - *low) / 2;
        // The period: the lag (in ticks) at which the curve best repeats itself.
        int period = 0;
        double bestMatch = -2;
        for (int lag = 4; lag <= 18; ++lag) {
            const double m = Correlation(
                std::span(curve).subspan(2, curve.size() - 2 - static_cast<std::size_t>(lag)),
                std::span(curve).subspan(2 + static_cast<std::size_t>(lag)));
            if (m > bestMatch) {
                bestMatch = m;
                period = lag;
            }
        }
        qInfo("vibrato, %s: depth %.1f cents (50 asked), period %d ticks (12 asked)", player, depth,
            period);
        QVERIFY2(std::abs(depth - 50) <= 8, player);
        QCOMPARE(period, 12);
    }
}

void TestChipSound::arpeggioCutAndDelayInTicks()
{
    // 047 on C5: C, E, G, tick after tick. A note delayed by 4 ticks, a note cut at tick 5.
    const ChipSong song = OneTrackSong(TrackKind::PsgTone, 0, 24,
        { NoteCell(5, 0, kNoVolume, { EffectKind::Arpeggio, 0x47 }), KeyOffCell(),
            NoteCell(5, 0, kNoVolume, { EffectKind::NoteDelay, 4 }), KeyOffCell(),
            NoteCell(5, 0, kNoVolume, { EffectKind::NoteCut, 5 }), {} });
    const double step = StepSeconds(song);
    for (const auto& [player, sound] : RenderBoth(song).all) {
        int right = 0;
        for (int t = 0; t < 24; ++t) {
            const double expected
                = NoteCents(5, 0) + 100 * std::array { 0, 4, 7 }[static_cast<std::size_t>(t % 3)];
            const double heard
                = PitchCents(Stretch(sound.left, (t + 0.15) * kTickSeconds, 0.7 * kTickSeconds),
                    NoteCents(5, 4), 600);
            right += std::abs(heard - expected) < 50 ? 1 : 0;
        }
        const double delayed
            = (OnsetAfter(sound.left, 2 * step - 0.01, 0.2) - 2 * step) / kTickSeconds;
        const double cut
            = (EndBefore(sound.left, 5 * step - 0.01, step - 0.02) - 4 * step) / kTickSeconds;
        qInfo("%s: arpeggio %d of 24 ticks on their note; delay %.2f ticks (4 asked), cut after "
              "%.2f ticks (5 asked)",
            player, right, delayed, cut);
        QCOMPARE(right, 24);
        QVERIFY2(std::abs(delayed - 4) <= 0.3, player);
        QVERIFY2(std::abs(cut - 5) <= 0.3, player);
    }
}

void TestChipSound::volumeSlidePanningAndPatchChange()
{
    // A PSG note fading 1 step a tick; FM notes panned left, right, both; a patch change to a
    // sine an octave up (MUL 2).
    ChipSong psg = OneTrackSong(
        TrackKind::PsgTone, 0, 16, { NoteCell(4, 9, 0, { EffectKind::VolumeSlide, 0x01 }) });
    ChipSong fm = OneTrackSong(TrackKind::Fm, 0, 30,
        { NoteCell(4, 9, kNoVolume, { EffectKind::Panning, 0x10 }),
            NoteCell(4, 9, kNoVolume, { EffectKind::Panning, 0x01 }),
            NoteCell(4, 9, kNoVolume, { EffectKind::Panning, 0x11 }),
            NoteCell(4, 9, kNoVolume, { EffectKind::PatchChange, 1 }) });
    FmPatch octaveUp = SinePatch();
    octaveUp.operators[3].multiple = 2;
    fm.patches.push_back(octaveUp);
    for (const auto& [player, sound] : RenderBoth(psg).all) {
        std::vector<double> ticks;
        std::vector<double> levels;
        for (int t = 1; t <= 7; ++t) { // the emulator library's PSG steps hold 2 dB up to 7
            ticks.push_back(t);
            levels.push_back(
                LevelDb(Stretch(sound.left, (t + 0.2) * kTickSeconds, 0.6 * kTickSeconds)));
        }
        const double slope = Slope(ticks, levels);
        qInfo("%s: volume slide %.2f dB per tick (-2 asked)", player, slope);
        QVERIFY2(std::abs(slope + 2) <= 0.15, player);
    }
    const double step = StepSeconds(fm);
    for (const auto& [player, sound] : RenderBoth(fm).all) {
        const auto level = [&](const std::vector<double>& side, int s) {
            return LevelDb(Stretch(side, s * step + 0.05, step - 0.1));
        };
        qInfo("%s: left only L %.1f R %.1f dB; right only L %.1f R %.1f; both L %.1f R %.1f",
            player, level(sound.left, 0), level(sound.right, 0), level(sound.left, 1),
            level(sound.right, 1), level(sound.left, 2), level(sound.right, 2));
        QVERIFY2(level(sound.left, 0) - level(sound.right, 0) > 40, player);
        QVERIFY2(level(sound.right, 1) - level(sound.left, 1) > 40, player);
        QVERIFY2(std::abs(level(sound.left, 2) - level(sound.right, 2)) < 0.5, player);
        const double changed = StrongestFrequency(
            Stretch(sound.left, 3 * step + 0.05, step - 0.1), kRenderRate, 300, 1200);
        QVERIFY2(std::abs(Cents(changed, CentsFrequency(NoteCents(5, 9)))) < 10, player);
    }
}

void TestChipSound::everyTrackPlaysTheSameNotesInMame()
{
    if (!MameAvailable())
        QSKIP("MAME (package mame) is not installed");
    QTemporaryDir dir;
    const SampleImport drum = ImportSample(WriteDrumWav(dir.path(), 0.25).toStdString());
    QVERIFY(drum.ok);
    // Six FM tracks, three PSG tones, noise and samples, each with its own notes.
    ChipSong song;
    song.ticksPerStep = 24;
    song.steps = 4;
    song.patches = { SinePatch() };
    song.samples = { drum.sample };
    song.kit[KitKey(3, 0)] = 0;
    struct Voice {
        TrackKind kind;
        std::int32_t channel;
        std::int32_t octave;
        std::int32_t semitone;
    };
    const Voice voices[] = { { TrackKind::Fm, 0, 3, 0 }, { TrackKind::Fm, 1, 3, 5 },
        { TrackKind::Fm, 2, 3, 10 }, { TrackKind::Fm, 3, 4, 3 }, { TrackKind::Fm, 4, 4, 8 },
        { TrackKind::Fm, 5, 5, 1 }, { TrackKind::PsgTone, 0, 5, 6 },
        { TrackKind::PsgTone, 1, 6, 1 }, { TrackKind::PsgTone, 2, 6, 8 } };
    for (const Voice& v : voices) {
        ChipTrack t;
        t.kind = v.kind;
        t.channel = v.channel;
        for (std::int32_t s = 0; s < song.steps; ++s)
            t.cells.push_back(NoteCell(v.octave + s / 2, (v.semitone + 2 * s) % 12,
                v.kind == TrackKind::PsgTone ? 4 : kNoVolume));
        song.tracks.push_back(t);
    }
    ChipTrack noise;
    noise.kind = TrackKind::Noise;
    noise.cells = { NoteCell(4, 0, 8), KeyOffCell(), NoteCell(4, 0, 8), KeyOffCell() };
    song.tracks.push_back(noise);
    ChipTrack samples;
    samples.kind = TrackKind::Samples;
    samples.cells = { {}, NoteCell(3, 0), {}, NoteCell(3, 0) };
    song.tracks.push_back(samples);

    const Renders renders = RenderBoth(song);
    QCOMPARE(renders.all.size(), std::size_t(2));
    const double step = StepSeconds(song);
    double worst = 0;
    for (std::int32_t s = 0; s < song.steps; ++s) {
        for (const Voice& v : voices) {
            // While a sample plays (steps 1 and 3) FM 6 is silent in both.
            if (v.kind == TrackKind::Fm && v.channel == 5 && s % 2 == 1)
                continue;
            const double expected = NoteCents(v.octave + s / 2, (v.semitone + 2 * s) % 12);
            const double ours = PitchCents(
                Stretch(renders.all[0].second.left, s * step + 0.05, step - 0.1), expected, 40);
            const double mame = PitchCents(
                Stretch(renders.all[1].second.left, s * step + 0.05, step - 0.1), expected, 40);
            worst = std::max(worst, std::abs(ours - mame));
            QVERIFY2(std::abs(ours - mame) < 3,
                qPrintable(QString("step %1, voice at %2 cents: ours %3, MAME %4")
                               .arg(s)
                               .arg(expected)
                               .arg(ours)
                               .arg(mame)));
            const double formula = v.kind == TrackKind::PsgTone
                ? CentsOf(PsgFrequency(PsgDividerOf(expected)))
                : expected;
            QVERIFY2(std::abs(mame - formula) < 4,
                qPrintable(QString("step %1, voice at %2 cents: MAME %3, formula %4")
                               .arg(s)
                               .arg(expected)
                               .arg(mame)
                               .arg(formula)));
        }
    }
    qInfo("every FM and PSG note the same in both players within %.2f cents", worst);
}

QTEST_GUILESS_MAIN(TestChipSound)
#include "tst_chip_sound.moc"
