#include "field_rules.h"

#include "numeric_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr int kSignificantDigits = 15;
// Decimal powers below this or from kExponentFrom up are written with an exponent.
constexpr int kFixedFrom = -4;
constexpr int kExponentFrom = 15;

std::string Decimal(std::int32_t v)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string ClampedFloorText(std::string_view text, std::int32_t low, std::int32_t high)
{
    return Decimal(std::clamp(FloorToInt32(NumericValue(text)), low, high));
}

struct Rounded {
    std::string digits; // 1..15 digits, the first not 0, no trailing zeros
    int power; // power of ten of the first digit
};

// A finite, positive value rounded to 15 significant digits.
Rounded RoundToSignificant(double magnitude)
{
    // "d.dddddddddddddde+XXX"
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
        std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    Rounded r;
    r.digits += text[0];
    if (e > 2)
        r.digits.append(text.substr(2, e - 2));
    r.power = 0;
    std::from_chars(
        text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), r.power);
    while (r.digits.size() > 1 && r.digits.back() == '0')
        r.digits.pop_back();
    return r;
}

} // namespace

std::string IntroRuleText(std::string_view text)
{
    return ClampedFloorText(text, kIntroMin, kIntroMax);
}

std::string TempoRuleText(std::string_view text)
{
    return ClampedFloorText(text, kTempoMin, kTempoMax);
}

std::string BreaksShortForm(double value)
{
    if (std::isnan(value) || value == 0.0)
        return "0";

    std::string out;
    if (value < 0.0)
        out += '-';
    const double magnitude = std::fabs(value);

    Rounded r;
    // Near the largest double, rounding up would give a text that reads as infinity: the
    // largest 15-digit value that still reads back finite stands for these and for infinity.
    if (magnitude >= 1.797693134862315e308)
        r = { "179769313486231", 308 };
    else
        r = RoundToSignificant(magnitude);

    if (r.power >= kExponentFrom || r.power < kFixedFrom) {
        out += r.digits[0];
        if (r.digits.size() > 1) {
            out += '.';
            out.append(r.digits, 1);
        }
        out += 'E';
        out += r.power < 0 ? '-' : '+';
        const int absPower = std::abs(r.power);
        if (absPower < 10)
            out += '0';
        out += Decimal(absPower);
        return out;
    }

    if (r.power < 0) {
        out += '.';
        out.append(static_cast<std::size_t>(-r.power - 1), '0');
        out += r.digits;
        return out;
    }
    const auto integerDigits = static_cast<std::size_t>(r.power) + 1;
    if (r.digits.size() <= integerDigits) {
        out += r.digits;
        out.append(integerDigits - r.digits.size(), '0');
    } else {
        out.append(r.digits, 0, integerDigits);
        out += '.';
        out.append(r.digits, integerDigits);
    }
    return out;
}

std::string BreaksRuleText(std::string_view text)
{
    const double value = NumericValue(text);
    return value < 0 ? "0" : BreaksShortForm(value);
}

std::int32_t BeatSpacingFromValue(double value) { return RoundHalfEvenToInt32(value); }
