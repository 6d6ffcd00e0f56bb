#pragma once

#include <cstdint>
#include <string_view>

// The number a settings field's text stands for.
//
// Spaces, tabs and line feeds are skipped wherever they stand ("1 2" is 12, "- 3" is -3). What
// remains is read from its start: an optional "+" or "-", digits with at most one ".", and an
// optional exponent (E or e, an optional sign, digits). Reading stops at the first character
// that does not continue the number; an "E" with no digits after it ends the number before the
// E. A text that does not begin with a number reads 0. No other blanks are skipped, and there
// are no hexadecimal or octal prefixes ("&H10" and "0x10" read 0, "010" reads 10).
// Values too large for a double read as +-infinity, values too small as +-0.
// Independent of the C locale: "." is always the decimal point.
double NumericValue(std::string_view text);

// Rounds down to a whole number, clamped to the signed 32-bit range; NaN gives 0.
std::int32_t FloorToInt32(double value);

// The nearest whole number, a half going to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5
// gives -2), whatever the floating-point rounding mode; NaN and the infinities stay as they are.
double RoundHalfEven(double value);

// RoundHalfEven clamped to the signed 32-bit range; NaN gives 0.
std::int32_t RoundHalfEvenToInt32(double value);
