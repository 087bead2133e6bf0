#include "model/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace pelta {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Writes a finite, non-zero value from its shortest scientific form.
void appendShortest(std::string& out, double value) {
  std::array<char, 64> buf{};
  auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
  (void)ec;
  std::string_view sci(buf.data(), static_cast<std::size_t>(end - buf.data()));
  if (sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  const std::size_t ePos = sci.find('e');
  // The significant digits, without the point: at most 17 for a double.
  std::array<char, 24> digitBuf{};
  std::size_t k = 0;
  for (char c : sci.substr(0, ePos)) {
    if (c != '.') digitBuf[k++] = c;
  }
  const std::string_view digits(digitBuf.data(), k);
  int exponent = 0;
  std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                  exponent);
  const auto count = static_cast<int>(k);
  const int n = exponent + 1;  // position of the decimal point relative to the digits
  if (count <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - count), '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, static_cast<std::size_t>(n));
    out.push_back('.');
    out += digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (count > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('e');
    out.push_back(n - 1 >= 0 ? '+' : '-');
    out += std::to_string(std::abs(n - 1));
  }
}

// True when value * 10^decimals lies exactly halfway between two whole numbers.
bool isExactHalfway(double value, int decimals) {
  int exp = 0;
  const double fraction = std::frexp(std::fabs(value), &exp);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int binaryExponent = exp - 53;
  if (mantissa == 0) return false;
  while ((mantissa & 1U) == 0) {
    mantissa >>= 1U;
    ++binaryExponent;
  }
  // value * 10^d = odd * 5^d * 2^(e + d): a half exactly when e + d == -1.
  return binaryExponent + decimals == -1;
}

// Adds one unit in the last digit of a plain decimal text, away from zero.
void incrementMagnitude(std::string& text) {
  std::size_t i = text.size();
  while (i > 0) {
    --i;
    char& c = text[i];
    if (c == '.') continue;
    if (c == '-') {
      text.insert(i + 1, 1, '1');
      return;
    }
    if (c == '9') {
      c = '0';
      continue;
    }
    ++c;
    return;
  }
  text.insert(0, 1, '1');
}

bool isWhiteSpaceAscii(unsigned char c) {
  return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x20;
}

// Whether a decimal number (digits, point, exponent) that does not fit a double is too
// large rather than too small. The power of ten of its first non-zero digit decides:
// such a number is either beyond 1e308 or below 1e-323. The exponent is capped, as
// its digits may be many.
bool beyondLargest(const char* p, const char* end) {
  std::int64_t scale = 0;
  bool afterPoint = false;
  bool leadingZero = true;
  for (; p != end && (isDigit(*p) || *p == '.'); ++p) {
    if (*p == '.') {
      afterPoint = true;
    } else if (leadingZero && *p == '0') {
      if (afterPoint) --scale;
    } else {
      leadingZero = false;
      if (!afterPoint) ++scale;
    }
  }
  if (p != end) {  // the exponent: 'e' or 'E', a sign, digits
    ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    std::int64_t exponent = 0;
    for (; p != end; ++p)
      exponent = std::min<std::int64_t>(exponent * 10 + (*p - '0'), 1'000'000'000);
    scale += negative ? -exponent : exponent;
  }
  return scale > 0;
}

}  // namespace

std::size_t leadingWhiteSpaceLength(std::string_view text) {
  std::size_t i = 0;
  const auto at = [&](std::size_t j) {
    return j < text.size() ? static_cast<unsigned char>(text[j]) : 0U;
  };
  while (i < text.size()) {
    const unsigned char c = at(i);
    if (isWhiteSpaceAscii(c)) {
      i += 1;
    } else if (c == 0xC2 && at(i + 1) == 0xA0) {  // U+00A0
      i += 2;
    } else if (c == 0xE1 && at(i + 1) == 0x9A && at(i + 2) == 0x80) {  // U+1680
      i += 3;
    } else if (c == 0xE2 && at(i + 1) == 0x80 &&
               ((at(i + 2) >= 0x80 && at(i + 2) <= 0x8A) || at(i + 2) == 0xA8 ||
                at(i + 2) == 0xA9 || at(i + 2) == 0xAF)) {  // U+2000-200A, 2028, 2029, 202F
      i += 3;
    } else if (c == 0xE2 && at(i + 1) == 0x81 && at(i + 2) == 0x9F) {  // U+205F
      i += 3;
    } else if (c == 0xE3 && at(i + 1) == 0x80 && at(i + 2) == 0x80) {  // U+3000
      i += 3;
    } else if (c == 0xEF && at(i + 1) == 0xBB && at(i + 2) == 0xBF) {  // U+FEFF
      i += 3;
    } else {
      break;
    }
  }
  return i;
}

void appendNumberText(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
  } else if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
  } else if (value == 0) {
    out.push_back('0');
  } else {
    appendShortest(out, value);
  }
}

std::string numberText(double value) {
  std::string out;
  appendNumberText(out, value);
  return out;
}

void appendIntegerText(std::string& out, std::int64_t value) {
  std::array<char, 24> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  (void)ec;
  out.append(buf.data(), end);
}

std::string fixedDecimals(double value, int decimals) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e21) return numberText(value);
  if (value == 0) value = 0.0;  // negative zero shows as zero
  decimals = std::clamp(decimals, 0, 100);
  std::array<char, 160> buf{};
  const bool halfway = isExactHalfway(value, decimals);
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                 std::chars_format::fixed, decimals + (halfway ? 1 : 0));
  (void)ec;
  std::string text(buf.data(), end);
  if (halfway) {
    // The exact value ends in 5 one place further: drop it and round away from zero.
    text.pop_back();
    if (decimals == 0) text.pop_back();  // the decimal point
    incrementMagnitude(text);
  }
  return text;
}

namespace {

// The decimal number at the start of `field` after white space, and where it ends;
// NaN (and the start) when the field does not begin with one.
std::pair<double, std::size_t> leadingDecimal(std::string_view field) {
  constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
  const char* p = field.data();
  const char* const end = p + field.size();
  if (p != end && !isDigit(*p) && *p != '-' && *p != '.') p += leadingWhiteSpaceLength(field);
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // A number starts with a digit, or with a point and a digit; this also keeps the
  // parser below from reading "inf", "nan" or a second sign.
  if (p == end || !(isDigit(*p) || (*p == '.' && p + 1 != end && isDigit(p[1])))) {
    return {notANumber, 0};
  }
  double value = 0;
  const auto result = std::from_chars(p, end, value);
  const std::size_t length = static_cast<std::size_t>(result.ptr - field.data());
  if (result.ec == std::errc::result_out_of_range) {
    // Too small for a double reads as zero, too large as not a number.
    if (beyondLargest(p, result.ptr)) return {notANumber, length};
    value = 0;
  } else if (result.ec != std::errc()) {
    return {notANumber, 0};
  }
  return {negative ? -value : value, length};
}

}  // namespace

double readLeadingDecimal(std::string_view field) { return leadingDecimal(field).first; }

double readDecimalField(std::string_view field) {
  const auto [value, length] = leadingDecimal(field);
  const std::string_view rest = field.substr(length);
  if (leadingWhiteSpaceLength(rest) != rest.size()) return std::numeric_limits<double>::quiet_NaN();
  return value;
}

std::optional<double> readFiniteNumber(std::string_view text) {
  double value = 0;
  const char* const end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> readLeadingInteger(std::string_view field) {
  std::size_t i = leadingWhiteSpaceLength(field);
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  if (i >= field.size() || !isDigit(field[i])) return std::nullopt;
  // Accumulate as a negative number so that the most negative value fits too.
  std::int64_t value = 0;
  constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  while (i < field.size() && isDigit(field[i])) {
    const int digit = field[i] - '0';
    if (value < (lowest + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
    ++i;
  }
  if (!negative) {
    if (value == lowest) return std::nullopt;
    value = -value;
  }
  return value;
}

}  // namespace pelta
