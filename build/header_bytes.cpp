/*
 * Turns a tempo into the header bytes T, 2T and 4T and tells whether they describe it. The bytes
 * and both checks share one rounding, so they agree.
 */
#include "header_bytes.h"

#include "song/numeric_value.h"

namespace {

double EffectiveTempo(double tempo) { return tempo == 64.0 ? 0.0 : tempo; }

std::array<double, 3> RoundedProducts(double tempo)
{
    const double t = EffectiveTempo(tempo);
    // 2T and 4T come from the unrounded tempo: 0.3 gives 0, 1, 1.
    return { RoundHalfEven(t), RoundHalfEven(2 * t), RoundHalfEven(4 * t) };
}

} // namespace

std::array<std::int32_t, 3> TempoBytes(double tempo)
{
    std::array<std::int32_t, 3> bytes {};
    const auto products = RoundedProducts(tempo);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const double p = products[i];
        const bool fits = p >= -2147483648.0 && p <= 2147483647.0; // false for NaN
        bytes[i] = fits ? static_cast<std::int32_t>(p) : 0;
    }
    return bytes;
}

bool TempoNeedsRule(double tempo)
{
    if (!TempoFitsByte(tempo))
        return true;
    const std::int32_t t = TempoBytes(tempo)[0];
    // T is 64 here only from 63.5 to just under 63.875: 64 itself became 0, and from 63.875 on 4T
    // rounds to 256.
    return (t == 0 && tempo != 0.0 && tempo != 64.0) || t == 64;
}

bool TempoFitsByte(double tempo)
{
    for (const double p : RoundedProducts(tempo)) {
        if (!(p >= 0.0 && p <= 255.0))
            return false;
    }
    return true;
}
