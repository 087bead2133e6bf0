#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelta {

// The text every number takes in files, exports and the local store: the shortest
// decimal that reads back as the same double, plain notation from 1e-6 up to below
// 1e21 and exponent form outside ("1e-7", "1.5e+21"), "NaN" for not-a-number and
// "0" for negative zero.
std::string numberText(double value);
void appendNumberText(std::string& out, double value);
void appendIntegerText(std::string& out, std::int64_t value);

// `value` rounded to `decimals` places, halves away from zero on the exact stored
// double, always showing that many decimals: fixedDecimals(2.5, 0) is "3",
// fixedDecimals(12, 1) is "12.0". A negative value that rounds to zero keeps its
// sign ("-0.0"); negative zero itself does not.
std::string fixedDecimals(double value, int decimals);

// Reads the longest leading decimal number of a field after white space (sign,
// digits, fraction, exponent) and ignores the rest. Returns NaN when the field does
// not begin with a number, and also when the number is too large to hold.
double readLeadingDecimal(std::string_view field);

// Reads a number field of a dialog: the whole text, white space around it aside, as a
// decimal number in the form readLeadingDecimal takes. NaN for anything else, so that
// "312abc" or "12.5m" is refused rather than read as 312 or 12.5.
double readDecimalField(std::string_view field);

// Reads the leading whole number of a field after white space and an optional sign;
// any fraction or trailing text is dropped ("25.9" gives 25, "25ms" gives 25).
// Empty when the field does not begin with digits or the number does not fit.
std::optional<std::int64_t> readLeadingInteger(std::string_view field);

// The whole text as a finite number (decimal or exponent form, an optional minus
// sign), or nothing: no white space, sign "+", trailing text, "inf" or "nan".
std::optional<double> readFiniteNumber(std::string_view text);

// Number of bytes of white space at the start of `text`, as a number reader skips
// it: ASCII white space and the Unicode space separators, no-break space and BOM.
std::size_t leadingWhiteSpaceLength(std::string_view text);

}  // namespace pelta
