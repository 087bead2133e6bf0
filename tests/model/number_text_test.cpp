/*
 * Tests conversions between doubles and text. numberText writes the shortest digits that read back
 * to the same double, in plain form from 1e-6 up to below 1e21 and with an exponent outside that,
 * spelling out NaN and Infinity. fixedDecimals rounds the stored binary value half away from zero.
 * readLeadingDecimal parses the longest leading decimal after white space and returns NaN when
 * there are no leading digits or the result overflows. readLeadingInteger does the same for int64,
 * giving nullopt on overflow. Random inputs check the round trip and agreement with the C library.
 */
#include "model/number_text.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace pelta {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumberText, FollowsTheFileConvention) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {100, "100"},
      {0, "0"},
      {-0.0, "0"},
      {123.5, "123.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-1.25, "-1.25"},
      {1e-6, "0.000001"},
      {1.5e-6, "0.0000015"},
      {1e-7, "1e-7"},
      {-2.5e-8, "-2.5e-8"},
      {1.5e21, "1.5e+21"},
      {1e21, "1e+21"},
      {1.23e20, "123000000000000000000"},
      {999999999999999900000.0, "999999999999999900000"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {476123.456, "476123.456"},
      {kNaN, "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.text;
}

// 20000 random bit patterns with a fixed seed, skipping non-finite values and zeros; comparing
// bits catches a one-unit difference in the last place.
TEST(NumberText, ReadsBackToTheSameDouble) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>(bits(random));
    if (!std::isfinite(value) || value == 0) continue;
    const std::string text = numberText(value);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(readLeadingDecimal(text)),
              std::bit_cast<std::uint64_t>(value))
        << text;
  }
}

TEST(FixedDecimals, RoundsHalvesAwayFromZeroOnTheStoredValue) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.5, 0, "1"},
      {1.5, 0, "2"},
      {3.5, 0, "4"},
      {12, 1, "12.0"},
      {0.125, 2, "0.13"},  // exactly halfway in binary
      {-0.125, 2, "-0.13"},
      {2.675, 2, "2.67"},   // stored just below the half
      {1.005, 2, "1.00"},   // stored just below the half
      {99.95, 1, "100.0"},  // stored just above the half
      {359.96, 1, "360.0"},
      {9.5, 0, "10"},
      {999.5, 0, "1000"},
      {-0.04, 1, "-0.0"},
      {-0.0, 1, "0.0"},
      {0, 0, "0"},
      {123.456, 4, "123.4560"},
      {1234567.891, 2, "1234567.89"},
      {kNaN, 2, "NaN"},
      {1e21, 2, "1e+21"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixedDecimals(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
  }
}

TEST(ReadLeadingDecimal, TakesTheLongestLeadingNumber) {
  const struct {
    const char* field;
    double value;
  } cases[] = {
      {"12.5abc", 12.5},
      {"  7", 7},
      {"\t-3e2x", -300},
      {"1e", 1},
      {"1e+", 1},
      {"2E3", 2000},
      {".5", 0.5},
      {"5.", 5},
      {"-.5", -0.5},
      {"+4", 4},
      {"1e-400", 0},
      {"0x1A", 0},
      {"\xC2\xA0"
       "12",
       12},
      {"\xEF\xBB\xBF"
       "3",
       3},
      {"\xE3\x80\x80"
       "4",
       4},
      {"007", 7},
      {"1.2.3", 1.2},
      {"6 7", 6},
  };
  for (const auto& c : cases) EXPECT_EQ(readLeadingDecimal(c.field), c.value) << c.field;
}

TEST(ReadLeadingDecimal, IsNotANumberWithoutLeadingDigits) {
  // The words Infinity and NaN are not read, "1e400" overflows and so gives NaN, and a comma does
  // not start a fraction.
  for (const char* field :
       {"", "abc", ".", "-", "+", "-.e1", "e5", "Infinity", "NaN", "1e400", "-1e400",
        "\xFF"
        "1",
        ",5"}) {
    EXPECT_TRUE(std::isnan(readLeadingDecimal(field))) << field;
  }
}

// Compares bit patterns, so 0 and -0.0 differ and so do neighbouring doubles.
std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST(ReadLeadingDecimal, ReadsTrickyNumbersToTheExactDouble) {
  const std::string thousandZeros(1000, '0');
  const struct {
    std::string field;
    double value;
  } cases[] = {
      {"0X1p3", 0},
      {"0x", 0},
      {"1e5x", 1e5},
      {"+.5e1", 5},
      {"\n\v\f\r 5", 5},
      {"-1e-400", -0.0},
      {"-0.0e-5", -0.0},
      {"1E+0300", 1e300},
      {"1e-0", 1},
      {"1e00000000000000000000000000000001", 10},
      {"0e999999999", 0},
      {"0.0000000000000000000000000000001e31", 1},
      {"1000000000000000000000000000000e-330", 1e-300},
      {"0.000001e-99999999999999999999", 0},
      {"1" + thousandZeros + "e-1000", 1},
      {"0." + thousandZeros + "1e1001", 1},
      // Rounding: ties to even, and a far digit that breaks the tie.
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740993.0000000000000000000001", 9007199254740994.0},
      {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
      {"0.30000000000000004", 0.1 + 0.2},
      // The ends of the range: denormals, the smallest normal, the largest double.
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},
      {"2.4703282292062327e-324", 0},
      {"-2e-324", -0.0},
      {"2.2250738585072011e-308", 2.2250738585072009e-308},
      {"2.2250738585072012e-308", std::numeric_limits<double>::min()},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"1.7976931348623158e308", std::numeric_limits<double>::max()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bitsOf(readLeadingDecimal(c.field)), bitsOf(c.value)) << c.field;

  // Infinity and NaN words are refused in any case or sign. 1.7976931348623158e308 still rounds to
  // the largest double (see above), but ...59e308 and the huge exponent overflow, so both give
  // NaN.
  for (const char* field : {"inf", "-inf", "+infinity", "nan", "-nan(1)", "1.7976931348623159e308",
                            "123456789e99999999999999999999"}) {
    EXPECT_TRUE(std::isnan(readLeadingDecimal(field))) << field;
  }
}

// Decimal numbers of every shape, with text after them, read as the C library reads
// them: the nearest double, and not a number for what is too large for one.
TEST(ReadLeadingDecimal, AgreesWithTheCLibraryOnRandomDecimals) {
  // The C locale fixes '.' as the decimal point for strtod_l whatever the environment says.
  const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  ASSERT_NE(cLocale, locale_t{});
  std::mt19937_64 random(11);
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto digits = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + below(10)));
    return text;
  };
  // The empty entries appear twice, so half of all fields get no sign and no leading space.
  const char* const signs[] = {"", "", "-", "+"};
  const char* const spaces[] = {"", "", " ", "\t  "};
  const char* const tails[] = {"", "", " m", ",", "e", "E+", "abc", "#1", ".", ".5"};
  for (int i = 0; i < 200000; ++i) {
    std::string field = spaces[below(4)];
    field += signs[below(4)];
    const int lengths[] = {0, 1, 3, 8, 17, 19, 25, 40};
    std::string whole = digits(lengths[below(8)]);
    std::string fraction;
    if (below(3) != 0) {
      fraction.push_back('.');
      fraction += digits(lengths[below(8)]);
    }
    // A field with no whole digits and only "" or "." as fraction would have no digits at all, so
    // 1 to 3 whole digits are added.
    if (whole.empty() && fraction.size() < 2) whole = digits(1 + below(3));
    if (below(4) == 0) whole.insert(0, std::string(static_cast<std::size_t>(below(30)), '0'));
    field += whole + fraction;
    if (below(3) != 0) {
      field += below(2) == 0 ? "e" : "E";
      // Half the exponents lie in -350..349 to reach overflow and underflow, half in -30..29.
      const int exponent = below(2) == 0 ? below(700) - 350 : below(60) - 30;
      if (exponent >= 0 && below(2) == 0) field += "+";
      field += std::to_string(exponent);
    }
    field += tails[below(10)];

    double expected = strtod_l(field.c_str(), nullptr, cLocale);
    // strtod_l returns infinity on overflow where readLeadingDecimal returns NaN, so the expected
    // value is mapped to match.
    if (std::isinf(expected)) expected = kNaN;
    const double read = readLeadingDecimal(field);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(read)) << field;
    } else {
      // ASSERT stops at the first mismatch instead of reporting up to 200000.
      ASSERT_EQ(bitsOf(read), bitsOf(expected)) << field;
    }
  }
  freelocale(cLocale);
}

// -0 equals 0, so only signbit shows the sign was kept.
TEST(ReadLeadingDecimal, KeepsNegativeZero) {
  const double value = readLeadingDecimal("-0");
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(std::signbit(value));
}

TEST(ReadLeadingInteger, TakesTheLeadingDigits) {
  const struct {
    const char* field;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"25", 25},
      {"25.9", 25},
      {"25ms", 25},
      {" -20", -20},
      {"+7", 7},
      {"-0", 0},
      {"1e3", 1},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".5", std::nullopt},
      {"- 5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(readLeadingInteger(c.field), c.value) << c.field;
}

}  // namespace
}  // namespace pelta
