#include "header_bytes.h"

#include <cmath>

namespace {

// Nearest whole number, a half going to the even neighbour (2.5 gives 2, 3.5 gives 4),
// whatever the floating-point rounding mode.
double roundHalfEven(double value)
{
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return std::round(value);
}

double effectiveTempo(double tempo) { return tempo == 64.0 ? 0.0 : tempo; }

std::array<double, 3> roundedProducts(double tempo)
{
    const double t = effectiveTempo(tempo);
    return { roundHalfEven(t), roundHalfEven(2 * t), roundHalfEven(4 * t) };
}

} // namespace

std::array<std::int32_t, 3> TempoBytes(double tempo)
{
    std::array<std::int32_t, 3> bytes {};
    const auto products = roundedProducts(tempo);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const double p = products[i];
        const bool fits = p >= -2147483648.0 && p <= 2147483647.0; // false for NaN
        bytes[i] = fits ? static_cast<std::int32_t>(p) : 0;
    }
    return bytes;
}

bool TempoFitsByte(double tempo)
{
    for (const double p : roundedProducts(tempo)) {
        if (!(p >= 0.0 && p <= 255.0))
            return false;
    }
    return true;
}
