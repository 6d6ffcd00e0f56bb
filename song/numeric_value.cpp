#include "numeric_value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Beyond this decimal magnitude a double is certainly infinite (or zero, below its negative).
constexpr std::int64_t kMagnitudeLimit = 400;
// Exponent digits saturate here, far beyond any magnitude a double can hold, so that no
// count of digits can overflow.
constexpr std::int64_t kExponentCap = 1'000'000'000;

} // namespace

double NumericValue(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (const char c : text) {
        if (!IsBlank(c))
            s += c;
    }

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }

    // The significant digits (leading zeros dropped), the number of digits before the point and
    // the place of the first significant digit among all the digits.
    std::string digits;
    std::int64_t digitCount = 0;
    std::int64_t integerDigits = 0;
    std::int64_t firstSignificant = 0;
    bool seenPoint = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (IsDigit(c)) {
            if (!seenPoint)
                ++integerDigits;
            if (!digits.empty() || c != '0') {
                if (digits.empty())
                    firstSignificant = digitCount;
                digits += c;
            }
            ++digitCount;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digitCount == 0)
        return 0.0;

    std::int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            negativeExponent = s[j] == '-';
            ++j;
        }
        if (j < s.size() && IsDigit(s[j])) {
            for (; j < s.size() && IsDigit(s[j]); ++j) {
                if (exponent < kExponentCap)
                    exponent = exponent * 10 + (s[j] - '0');
            }
            if (negativeExponent)
                exponent = -exponent;
        }
    }

    const double zero = negative ? -0.0 : 0.0;
    if (digits.empty())
        return zero;

    // The power of ten of the first significant digit.
    const std::int64_t leadPower = integerDigits - 1 - firstSignificant;
    const std::int64_t magnitude = leadPower + exponent;
    const double infinity = negative ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
    if (magnitude > kMagnitudeLimit)
        return infinity;
    if (magnitude < -kMagnitudeLimit)
        return zero;

    // A canonical "d.ddd...e<magnitude>" that from_chars reads exactly and correctly rounded.
    std::string canonical;
    canonical.reserve(digits.size() + 8);
    canonical += digits[0];
    canonical += '.';
    canonical.append(digits, 1);
    canonical += 'e';
    canonical += std::to_string(magnitude);
    double value = 0.0;
    const auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(),
        value, std::chars_format::scientific);
    (void)end;
    if (error == std::errc::result_out_of_range)
        return magnitude > 0 ? infinity : zero;
    return negative ? -value : value;
}

std::int32_t FloorToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value < -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::floor(value));
}

double RoundHalfEven(double value)
{
    // From 2^52 up every double is whole already; NaN and the infinities fail the test too.
    if (!(std::fabs(value) < 4503599627370496.0))
        return value;
    const double below = std::floor(value);
    const double fraction = value - below; // exact for doubles of this size
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        return below + 1.0;
    return below;
}

std::int32_t RoundHalfEvenToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = RoundHalfEven(value);
    if (rounded >= 2147483648.0)
        return std::numeric_limits<std::int32_t>::max();
    if (rounded < -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}
