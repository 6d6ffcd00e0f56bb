/*
 * Compares a recording with a list of notes by measuring onsets and pitches. VerifyNotes() finds
 * the first strike, counts every step from it, and searches around each due time with
 * StrikeOnset(). Part() then cuts out the stretch where the note is held, and the strongest
 * frequency there is set against the value from PitchOf(). Times are in seconds and become sample
 * positions through kRate.
 */
#include "heard_notes.h"

#include "audio_analysis.h"
#include "strike_onset.h"

#include <QString>
#include <QTest>

#include <algorithm>
#include <cmath>

double PitchOf(const Note& n)
{
    static constexpr int kFNumbers[12]
        = { 644, 681, 722, 765, 810, 858, 910, 964, 1021, 1081, 1146, 1214 };
    static constexpr int kSemitoneOfLetter[7] = { 0, 2, 4, 5, 7, 9, 11 };
    // The index must be 0 to 11, so B, already at 11, takes no sharp. A in octave 4 has index 9:
    // 1081 * 8 * 7670453 / 150994944 is about 439.3 Hz.
    const int fnum = kFNumbers[kSemitoneOfLetter[n.letter] + n.sharp];
    return fnum * std::ldexp(1.0, n.octave - 1) * 7670453.0 / (144.0 * 1048576.0);
}

const std::vector<Note> kScale = { { 4, 0, 0 }, { 4, 1, 0 }, { 4, 2, 0 }, { 4, 3, 0 }, { 4, 4, 0 },
    { 4, 5, 0 }, { 4, 6, 0 }, { 5, 0, 0 } };

std::span<const double> Part(const std::vector<double>& samples, double from, double seconds)
{
    const auto start = static_cast<std::size_t>(std::max(0.0, from) * kRate);
    if (start >= samples.size())
        return {};
    // The subtraction is unsigned and would wrap round if the start past the end had not returned
    // above.
    const auto count = std::min(samples.size() - start, static_cast<std::size_t>(seconds * kRate));
    return std::span<const double>(samples).subspan(start, count);
}

// Needs at least one note, since the median reads an element, and a step longer than 0.05 s. A
// failed check returns from this function only, so the caller runs on with the test marked as
// failed.
void VerifyNotes(
    const std::vector<double>& recording, const std::vector<Note>& notes, double secondsPerStep)
{
    const std::size_t sound = FirstSound(recording, 0.01);
    QVERIFY2(sound < recording.size(), "nothing was heard");
    // Looks from 50 ms before the first loud sample (2205 samples at 44.1 kHz) to 100 ms after it.
    const std::size_t first = StrikeOnset(
        recording, sound > 2205 ? sound - 2205 : 0, sound + static_cast<std::size_t>(0.1 * kRate));
    double worstLate = 0;
    double worstCents = 0;
    std::vector<double> cents;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double due
            = static_cast<double>(first) / kRate + static_cast<double>(i) * secondsPerStep;
        // The windows of neighbouring notes do not overlap: with steps of 0.5 s, a note due at 1.0
        // s is sought from 0.8 to 1.2 s.
        const std::size_t onset = StrikeOnset(recording,
            static_cast<std::size_t>(std::max(0.0, due - 0.4 * secondsPerStep) * kRate),
            static_cast<std::size_t>((due + 0.4 * secondsPerStep) * kRate));
        const double late = static_cast<double>(onset) / kRate - due;
        const double pitch = PitchOf(notes[i]);
        // Half a semitone either side: the neighbouring notes' tails stay out of the search.
        const std::span<const double> held
            = Part(recording, static_cast<double>(onset) / kRate + 0.03, secondsPerStep - 0.05);
        const double found = StrongestFrequency(held, kRate, pitch * 0.9715, pitch * 1.0293);
        const QString what = QString("note %1: onset %2 ms off its step, %3 Hz for %4 Hz")
                                 .arg(i)
                                 .arg(late * 1000, 0, 'f', 1)
                                 .arg(found, 0, 'f', 3)
                                 .arg(pitch, 0, 'f', 3);
        QVERIFY2(std::abs(late) <= 0.030, qPrintable(what));
        // A glitch of a loaded sound server can move one note: every note within 10 cents,
        // and most of them (the median, below) within 0.1.
        QVERIFY2(std::abs(Cents(found, pitch)) <= 10, qPrintable(what));
        cents.push_back(std::abs(Cents(found, pitch)));
        // Heard, not just the least of the noise: the note stands out from a pitch beside it.
        QVERIFY2(Magnitude(held, pitch, kRate) > 4 * Magnitude(held, pitch * 1.12, kRate),
            qPrintable(what + ": not heard"));
        worstLate = std::max(worstLate, std::abs(late));
        worstCents = std::max(worstCents, std::abs(Cents(found, pitch)));
    }
    std::sort(cents.begin(), cents.end());
    // With an even count this is the upper of the two middle values: index 4 for 8 notes.
    const double median = cents[cents.size() / 2];
    qInfo("%zu notes heard, at most %.1f ms off their steps and %.2f cents off their pitch "
          "(the median %.3f)",
        notes.size(), worstLate * 1000, worstCents, median);
    QVERIFY2(median <= 0.1, qPrintable(QString("the median note %1 cents off").arg(median)));
}
