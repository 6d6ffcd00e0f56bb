/*
 * Both functions scan from the front, one for a strike measured against the strongest in its
 * stretch, the other for a sample over a fixed level.
 */
#include "strike_onset.h"

#include <algorithm>
#include <cmath>
#include <vector>

std::size_t StrikeOnset(std::span<const double> samples, std::size_t from, std::size_t to)
{
    constexpr std::size_t kFrame = 88; // 2 ms at 44.1 kHz
    to = std::min(to, samples.size());
    // Each change looks back one sample, so the search cannot start at sample 0.
    from = std::max<std::size_t>(from, 1);
    std::vector<double> energy;
    for (std::size_t at = from; at + kFrame <= to; at += kFrame) {
        double e = 0;
        for (std::size_t i = at; i < at + kFrame; ++i) {
            const double change = samples[i] - samples[i - 1];
            e += change * change;
        }
        energy.push_back(e);
    }
    if (energy.empty())
        return from;
    const double peak = *std::max_element(energy.begin(), energy.end());
    for (std::size_t i = 0; i < energy.size(); ++i) {
        // Energies of 1, 2, 6 and 10 have half their peak at 5, so frame 2 is the first to reach
        // it and the result is from + 176. In pure silence the peak is 0 and the first frame
        // already qualifies.
        if (energy[i] >= peak / 2)
            return from + i * kFrame;
    }
    return from;
}

std::size_t FirstSound(std::span<const double> samples, double level)
{
    const auto loud = std::find_if(
        samples.begin(), samples.end(), [level](double s) { return std::abs(s) > level; });
    return static_cast<std::size_t>(loud - samples.begin());
}
