#include "playback_check.h"

#include "audio_analysis.h"

#include "player/vgm_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>

namespace {

constexpr double kLoud = 0.03; // well above the emulator's idle level, well below a note
constexpr double kPitchTolerance = 1; // cents
// A note's pitch: what its F-number makes on an NTSC console, the pitch the driver plays on
// both (on PAL from its own table).
constexpr double kNtscChipClock = 53693175.0 / 7;

std::string Line(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The first loud sample of any channel.
std::optional<std::size_t> FirstSound(const std::array<std::vector<double>, 6>& channels)
{
    std::optional<std::size_t> first;
    for (const std::vector<double>& c : channels) {
        for (std::size_t i = 0; i < c.size() && (!first || i < *first); ++i) {
            if (std::abs(c[i]) > kLoud) {
                first = i;
                break;
            }
        }
    }
    return first;
}

std::size_t LastSound(const std::array<std::vector<double>, 6>& channels)
{
    std::size_t last = 0;
    for (const std::vector<double>& c : channels) {
        for (std::size_t i = c.size(); i-- > last;) {
            if (std::abs(c[i]) > kLoud) {
                last = i;
                break;
            }
        }
    }
    return last;
}

// The frequency of a sine from its rising zero crossings (interpolated between samples): as
// exact as a spectrum's peak for the test patch's sine, at a fraction of the cost, for the
// many short notes of a long song. 0 with fewer than three crossings.
double SineFrequency(std::span<const double> samples, double rate)
{
    double mean = 0;
    for (const double x : samples)
        mean += x;
    mean /= static_cast<double>(samples.size());
    double first = -1;
    double last = -1;
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double a = samples[i - 1] - mean;
        const double b = samples[i] - mean;
        if (a < 0 && b >= 0) {
            const double at = static_cast<double>(i - 1) + a / (a - b);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings < 3 ? 0 : static_cast<double>(crossings - 1) * rate / (last - first);
}

} // namespace

std::vector<TimelineNote> TimelineNotes(const MusicFile& file)
{
    std::vector<TimelineNote> notes;
    std::array<std::optional<std::size_t>, 6> open; // the sounding note of each track
    std::array<bool, 6> sounding {};
    for (const PlacedWord& placed : file.words) {
        const CommandWord& w = placed.word;
        if (w.kind != WordKind::Note && w.kind != WordKind::KeyOff)
            continue;
        const std::size_t track = static_cast<std::size_t>(w.track - 1);
        if (open[track]) {
            notes[*open[track]].endStep = placed.step;
            notes[*open[track]].endsInKeyOff = w.kind == WordKind::KeyOff;
            open[track].reset();
        }
        if (w.kind == WordKind::KeyOff) {
            sounding[track] = false;
            continue;
        }
        TimelineNote n;
        n.track = static_cast<std::int32_t>(track);
        n.step = placed.step;
        n.frequency
            = kFNumbers[w.semitone] * (kNtscChipClock / 144) / std::ldexp(1.0, 21 - w.octave);
        n.afterSilence = !sounding[track];
        sounding[track] = true;
        open[track] = notes.size();
        notes.push_back(n);
    }
    for (const std::optional<std::size_t>& o : open) {
        if (o)
            notes[*o].endStep = file.totalSteps;
    }
    return notes;
}

PlaybackReport CheckPlayback(
    const MusicFile& file, const EmulatorRun& run, const ConsoleTiming& timing)
{
    PlaybackReport report;
    const auto& channels = run.channels();
    const double rate = run.sampleRate();
    const std::vector<TimelineNote> notes = TimelineNotes(file);
    const std::optional<std::size_t> first = FirstSound(channels);
    if (notes.empty() || !first) {
        report.faults.push_back("no note sounds");
        return report;
    }
    const double stepSeconds = file.header.framesPerStep() / timing.ticksPerSecond;
    const std::int64_t firstStep = notes.front().step;
    const auto at = [&](std::int64_t step) {
        return static_cast<double>(*first) + (step - firstStep) * stepSeconds * rate;
    };
    const auto samples = [&](double seconds) { return static_cast<std::size_t>(seconds * rate); };

    for (const TimelineNote& n : notes) {
        const std::vector<double>& c = channels[static_cast<std::size_t>(n.track)];
        const double start = at(n.step);
        const double end = at(n.endStep);
        const double stepTime = n.step * stepSeconds;
        if (n.afterSilence) {
            const std::size_t from = static_cast<std::size_t>(std::max(0.0, start - 0.03 * rate));
            const std::size_t to
                = std::min(c.size(), static_cast<std::size_t>(start + 0.03 * rate));
            std::size_t onset = from;
            while (onset < to && std::abs(c[onset]) <= kLoud)
                ++onset;
            const double error = (static_cast<double>(onset) - start) / rate;
            ++report.onsetsChecked;
            if (onset < to)
                report.worstOnset = std::max(report.worstOnset, std::abs(error));
            if (onset == to)
                report.faults.push_back(Line("track %d, step %lld (%.3f s): no onset", n.track + 1,
                    static_cast<long long>(n.step), stepTime));
            else if (std::abs(error) > timing.onsetTolerance)
                report.faults.push_back(Line("track %d, step %lld (%.3f s): onset %.1f ms off",
                    n.track + 1, static_cast<long long>(n.step), stepTime, error * 1000));
        }
        const std::size_t from = static_cast<std::size_t>(start) + samples(0.003);
        const std::size_t to = std::min(
            { static_cast<std::size_t>(end) - samples(0.003), from + samples(0.5), c.size() });
        if (to <= from + samples(0.005))
            continue; // a note of no length (two events in one frame) cannot be heard
        const std::span<const double> span(c.data() + from, to - from);
        const double heard = span.size() < samples(0.05)
            ? SineFrequency(span, rate)
            : StrongestFrequency(span, rate, n.frequency * 0.94, n.frequency * 1.06);
        ++report.notesChecked;
        report.worstCents = std::max(report.worstCents, std::abs(Cents(heard, n.frequency)));
        if (std::abs(Cents(heard, n.frequency)) > kPitchTolerance)
            report.faults.push_back(Line("track %d, step %lld (%.3f s): %.2f Hz heard, %.2f Hz due",
                n.track + 1, static_cast<long long>(n.step), stepTime, heard, n.frequency));
        if (n.endsInKeyOff) {
            // Silent from a frame after the key-off to a frame before the next step, as each
            // event waits for a frame of its own.
            const std::size_t quiet
                = static_cast<std::size_t>(end) + samples(timing.frameSeconds + 0.003);
            const std::size_t until = std::min({ quiet + samples(0.1),
                static_cast<std::size_t>(end + (stepSeconds - timing.frameSeconds - 0.005) * rate),
                c.size() });
            for (std::size_t i = quiet; i < until; ++i) {
                if (std::abs(c[i]) > kLoud) {
                    report.faults.push_back(
                        Line("track %d, step %lld: sounds %.1f ms after its key-off", n.track + 1,
                            static_cast<long long>(n.endStep), (i - end) / rate * 1000));
                    break;
                }
            }
        }
    }

    std::int64_t lastEnd = 0; // sound ends with the last key-off or at the song's end
    for (const TimelineNote& n : notes)
        lastEnd = std::max(lastEnd, n.endStep);
    const std::size_t last = LastSound(channels);
    report.length = static_cast<double>(last - *first) / rate;
    const double due = (lastEnd - firstStep) * stepSeconds;
    // The last note's release takes a few milliseconds after its key-off.
    if (std::abs(report.length - due) > timing.onsetTolerance + 0.005)
        report.faults.push_back(
            Line("sound ends after %.3f s, the song after %.3f s", report.length, due));
    return report;
}
