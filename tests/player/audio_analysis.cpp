/*
 * Turns rendered WAV bytes into samples and measures pitch and timing on them. Magnitude is the
 * core: the scans, the golden-section search and the onset search call it at one frequency or
 * place after another and compare the results. Those results are not scaled by length, so they
 * compare fairly only between stretches of equal length. The Hann windows are kept for the life of
 * the program, one per length used.
 */
#include "audio_analysis.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

std::vector<double> LeftChannel(std::span<const std::uint8_t> wav)
{
    std::vector<double> left;
    // After the 44-byte header a frame has 4 bytes, the left sample first, low byte in front.
    // Bytes 00 80 join to 0x8000, which the cast makes -32768, so -1.0. A cut-off last frame is
    // dropped.
    for (std::size_t at = 44; at + 4 <= wav.size(); at += 4) {
        const auto value = static_cast<std::int16_t>(wav[at] | wav[at + 1] << 8);
        left.push_back(value / 32768.0);
    }
    return left;
}

namespace {

const std::vector<double>& HannWindow(std::size_t n)
{
    static std::map<std::size_t, std::vector<double>> windows;
    // References into a std::map stay valid when other lengths are added later, so the caller may
    // hold the one returned.
    std::vector<double>& window = windows[n];
    if (window.empty()) {
        window.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / static_cast<double>(n - 1));
    }
    return window;
}

// The strongest frequency of a scan from `low` to `high` in steps of `step` Hz.
double ScanPeak(
    std::span<const double> samples, double sampleRate, double low, double high, double step)
{
    double best = low;
    // Below the least magnitude, 0, so the first frequency scanned is taken; on a tie the lower
    // one stays.
    double bestMagnitude = -1;
    for (double f = low; f <= high; f += step) {
        const double m = Magnitude(samples, f, sampleRate);
        if (m > bestMagnitude) {
            bestMagnitude = m;
            best = f;
        }
    }
    return best;
}

} // namespace

double Magnitude(std::span<const double> samples, double frequency, double sampleRate)
{
    // Goertzel's recurrence over the windowed samples: one multiply-add per sample.
    const std::vector<double>& window = HannWindow(samples.size());
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / sampleRate);
    double s1 = 0;
    double s2 = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double s0 = samples[i] * window[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Rounding can take a sum near zero just below it, and the square root would then be NaN.
    return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2));
}

double StrongestFrequency(
    std::span<const double> samples, double sampleRate, double low, double high)
{
    // A coarse scan on a short stretch, a finer one on the whole near its peak (each step half
    // the window's main lobe), then a golden-section search.
    const std::span<const double> shortPart
        = samples.first(std::min<std::size_t>(samples.size(), 2048));
    // At 44100 Hz, 2048 samples make this 21.5 Hz and the coarse step 10.8 Hz; a full second makes
    // `lobe` 1 Hz and the fine step 0.5 Hz.
    const double shortLobe = sampleRate / static_cast<double>(shortPart.size());
    const double lobe = sampleRate / static_cast<double>(samples.size());
    const double coarse = ScanPeak(shortPart, sampleRate, low, high, shortLobe / 2);
    const double best
        = ScanPeak(samples, sampleRate, coarse - shortLobe, coarse + shortLobe, lobe / 2);
    return PeakBetween(samples, sampleRate, best - lobe / 2, best + lobe / 2, 0.01);
}

double PeakBetween(
    std::span<const double> samples, double sampleRate, double low, double high, double precision)
{
    double a = low;
    double b = high;
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    // A pass keeps 0.618 of the range, so 1 Hz shrinks below 0.01 Hz in ten passes.
    while (b - a > precision) {
        const double c = b - ratio * (b - a);
        const double d = a + ratio * (b - a);
        if (Magnitude(samples, c, sampleRate) > Magnitude(samples, d, sampleRate))
            b = d;
        else
            a = c;
    }
    return (a + b) / 2;
}

std::size_t OnsetOf(std::span<const double> samples, double frequency, double sampleRate)
{
    const std::size_t half = static_cast<std::size_t>(sampleRate * 0.010);
    const std::size_t hop = static_cast<std::size_t>(sampleRate * 0.0005);
    std::vector<double> strength;
    for (std::size_t centre = half; centre + half <= samples.size(); centre += hop)
        strength.push_back(
            Magnitude(samples.subspan(centre - half, 2 * half), frequency, sampleRate));
    if (strength.empty())
        return 0;
    const double peak = *std::max_element(strength.begin(), strength.end());
    // Entry i is centred at half + i * hop, at 44100 Hz 441 + 22 i. In silence the peak is 0 and
    // the first entry already passes, giving 441.
    for (std::size_t i = 0; i < strength.size(); ++i) {
        if (strength[i] >= peak / 2)
            return half + i * hop;
    }
    return 0;
}

double Cents(double frequency, double reference) { return 1200 * std::log2(frequency / reference); }
