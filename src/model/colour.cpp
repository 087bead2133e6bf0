/*
 * Parses colour texts into red, green, blue and opacity. parseColour trims the text and picks a
 * reader by its shape: a leading "#" goes to the hex reader, a trailing ")" to the rgb/rgba
 * reader, and anything else to a binary search of a sorted name table. Each reader returns nothing
 * on bad input, and colourOr turns that into the caller's fallback.
 */
#include "model/colour.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace pelta {

namespace {

struct NamedColour {
  std::string_view name;
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// The CSS colour names, sorted for a binary search.
constexpr NamedColour kNamedColours[] = {
    {"aliceblue", 0xF0, 0xF8, 0xFF},
    {"antiquewhite", 0xFA, 0xEB, 0xD7},
    {"aqua", 0x00, 0xFF, 0xFF},
    {"aquamarine", 0x7F, 0xFF, 0xD4},
    {"azure", 0xF0, 0xFF, 0xFF},
    {"beige", 0xF5, 0xF5, 0xDC},
    {"bisque", 0xFF, 0xE4, 0xC4},
    {"black", 0x00, 0x00, 0x00},
    {"blanchedalmond", 0xFF, 0xEB, 0xCD},
    {"blue", 0x00, 0x00, 0xFF},
    {"blueviolet", 0x8A, 0x2B, 0xE2},
    {"brown", 0xA5, 0x2A, 0x2A},
    {"burlywood", 0xDE, 0xB8, 0x87},
    {"cadetblue", 0x5F, 0x9E, 0xA0},
    {"chartreuse", 0x7F, 0xFF, 0x00},
    {"chocolate", 0xD2, 0x69, 0x1E},
    {"coral", 0xFF, 0x7F, 0x50},
    {"cornflowerblue", 0x64, 0x95, 0xED},
    {"cornsilk", 0xFF, 0xF8, 0xDC},
    {"crimson", 0xDC, 0x14, 0x3C},
    {"cyan", 0x00, 0xFF, 0xFF},
    {"darkblue", 0x00, 0x00, 0x8B},
    {"darkcyan", 0x00, 0x8B, 0x8B},
    {"darkgoldenrod", 0xB8, 0x86, 0x0B},
    {"darkgray", 0xA9, 0xA9, 0xA9},
    {"darkgreen", 0x00, 0x64, 0x00},
    {"darkgrey", 0xA9, 0xA9, 0xA9},
    {"darkkhaki", 0xBD, 0xB7, 0x6B},
    {"darkmagenta", 0x8B, 0x00, 0x8B},
    {"darkolivegreen", 0x55, 0x6B, 0x2F},
    {"darkorange", 0xFF, 0x8C, 0x00},
    {"darkorchid", 0x99, 0x32, 0xCC},
    {"darkred", 0x8B, 0x00, 0x00},
    {"darksalmon", 0xE9, 0x96, 0x7A},
    {"darkseagreen", 0x8F, 0xBC, 0x8F},
    {"darkslateblue", 0x48, 0x3D, 0x8B},
    {"darkslategray", 0x2F, 0x4F, 0x4F},
    {"darkslategrey", 0x2F, 0x4F, 0x4F},
    {"darkturquoise", 0x00, 0xCE, 0xD1},
    {"darkviolet", 0x94, 0x00, 0xD3},
    {"deeppink", 0xFF, 0x14, 0x93},
    {"deepskyblue", 0x00, 0xBF, 0xFF},
    {"dimgray", 0x69, 0x69, 0x69},
    {"dimgrey", 0x69, 0x69, 0x69},
    {"dodgerblue", 0x1E, 0x90, 0xFF},
    {"firebrick", 0xB2, 0x22, 0x22},
    {"floralwhite", 0xFF, 0xFA, 0xF0},
    {"forestgreen", 0x22, 0x8B, 0x22},
    {"fuchsia", 0xFF, 0x00, 0xFF},
    {"gainsboro", 0xDC, 0xDC, 0xDC},
    {"ghostwhite", 0xF8, 0xF8, 0xFF},
    {"gold", 0xFF, 0xD7, 0x00},
    {"goldenrod", 0xDA, 0xA5, 0x20},
    {"gray", 0x80, 0x80, 0x80},
    {"green", 0x00, 0x80, 0x00},
    {"greenyellow", 0xAD, 0xFF, 0x2F},
    {"grey", 0x80, 0x80, 0x80},
    {"honeydew", 0xF0, 0xFF, 0xF0},
    {"hotpink", 0xFF, 0x69, 0xB4},
    {"indianred", 0xCD, 0x5C, 0x5C},
    {"indigo", 0x4B, 0x00, 0x82},
    {"ivory", 0xFF, 0xFF, 0xF0},
    {"khaki", 0xF0, 0xE6, 0x8C},
    {"lavender", 0xE6, 0xE6, 0xFA},
    {"lavenderblush", 0xFF, 0xF0, 0xF5},
    {"lawngreen", 0x7C, 0xFC, 0x00},
    {"lemonchiffon", 0xFF, 0xFA, 0xCD},
    {"lightblue", 0xAD, 0xD8, 0xE6},
    {"lightcoral", 0xF0, 0x80, 0x80},
    {"lightcyan", 0xE0, 0xFF, 0xFF},
    {"lightgoldenrodyellow", 0xFA, 0xFA, 0xD2},
    {"lightgray", 0xD3, 0xD3, 0xD3},
    {"lightgreen", 0x90, 0xEE, 0x90},
    {"lightgrey", 0xD3, 0xD3, 0xD3},
    {"lightpink", 0xFF, 0xB6, 0xC1},
    {"lightsalmon", 0xFF, 0xA0, 0x7A},
    {"lightseagreen", 0x20, 0xB2, 0xAA},
    {"lightskyblue", 0x87, 0xCE, 0xFA},
    {"lightslategray", 0x77, 0x88, 0x99},
    {"lightslategrey", 0x77, 0x88, 0x99},
    {"lightsteelblue", 0xB0, 0xC4, 0xDE},
    {"lightyellow", 0xFF, 0xFF, 0xE0},
    {"lime", 0x00, 0xFF, 0x00},
    {"limegreen", 0x32, 0xCD, 0x32},
    {"linen", 0xFA, 0xF0, 0xE6},
    {"magenta", 0xFF, 0x00, 0xFF},
    {"maroon", 0x80, 0x00, 0x00},
    {"mediumaquamarine", 0x66, 0xCD, 0xAA},
    {"mediumblue", 0x00, 0x00, 0xCD},
    {"mediumorchid", 0xBA, 0x55, 0xD3},
    {"mediumpurple", 0x93, 0x70, 0xDB},
    {"mediumseagreen", 0x3C, 0xB3, 0x71},
    {"mediumslateblue", 0x7B, 0x68, 0xEE},
    {"mediumspringgreen", 0x00, 0xFA, 0x9A},
    {"mediumturquoise", 0x48, 0xD1, 0xCC},
    {"mediumvioletred", 0xC7, 0x15, 0x85},
    {"midnightblue", 0x19, 0x19, 0x70},
    {"mintcream", 0xF5, 0xFF, 0xFA},
    {"mistyrose", 0xFF, 0xE4, 0xE1},
    {"moccasin", 0xFF, 0xE4, 0xB5},
    {"navajowhite", 0xFF, 0xDE, 0xAD},
    {"navy", 0x00, 0x00, 0x80},
    {"oldlace", 0xFD, 0xF5, 0xE6},
    {"olive", 0x80, 0x80, 0x00},
    {"olivedrab", 0x6B, 0x8E, 0x23},
    {"orange", 0xFF, 0xA5, 0x00},
    {"orangered", 0xFF, 0x45, 0x00},
    {"orchid", 0xDA, 0x70, 0xD6},
    {"palegoldenrod", 0xEE, 0xE8, 0xAA},
    {"palegreen", 0x98, 0xFB, 0x98},
    {"paleturquoise", 0xAF, 0xEE, 0xEE},
    {"palevioletred", 0xDB, 0x70, 0x93},
    {"papayawhip", 0xFF, 0xEF, 0xD5},
    {"peachpuff", 0xFF, 0xDA, 0xB9},
    {"peru", 0xCD, 0x85, 0x3F},
    {"pink", 0xFF, 0xC0, 0xCB},
    {"plum", 0xDD, 0xA0, 0xDD},
    {"powderblue", 0xB0, 0xE0, 0xE6},
    {"purple", 0x80, 0x00, 0x80},
    {"rebeccapurple", 0x66, 0x33, 0x99},
    {"red", 0xFF, 0x00, 0x00},
    {"rosybrown", 0xBC, 0x8F, 0x8F},
    {"royalblue", 0x41, 0x69, 0xE1},
    {"saddlebrown", 0x8B, 0x45, 0x13},
    {"salmon", 0xFA, 0x80, 0x72},
    {"sandybrown", 0xF4, 0xA4, 0x60},
    {"seagreen", 0x2E, 0x8B, 0x57},
    {"seashell", 0xFF, 0xF5, 0xEE},
    {"sienna", 0xA0, 0x52, 0x2D},
    {"silver", 0xC0, 0xC0, 0xC0},
    {"skyblue", 0x87, 0xCE, 0xEB},
    {"slateblue", 0x6A, 0x5A, 0xCD},
    {"slategray", 0x70, 0x80, 0x90},
    {"slategrey", 0x70, 0x80, 0x90},
    {"snow", 0xFF, 0xFA, 0xFA},
    {"springgreen", 0x00, 0xFF, 0x7F},
    {"steelblue", 0x46, 0x82, 0xB4},
    {"tan", 0xD2, 0xB4, 0x8C},
    {"teal", 0x00, 0x80, 0x80},
    {"thistle", 0xD8, 0xBF, 0xD8},
    {"tomato", 0xFF, 0x63, 0x47},
    {"turquoise", 0x40, 0xE0, 0xD0},
    {"violet", 0xEE, 0x82, 0xEE},
    {"wheat", 0xF5, 0xDE, 0xB3},
    {"white", 0xFF, 0xFF, 0xFF},
    {"whitesmoke", 0xF5, 0xF5, 0xF5},
    {"yellow", 0xFF, 0xFF, 0x00},
    {"yellowgreen", 0x9A, 0xCD, 0x32},
};

// The whitespace that trim strips: space, tab, line feed, carriage return and form feed.
constexpr bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// ASCII only: bytes outside A to Z, including those of UTF-8 sequences, are left alone.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Returns the digit's value from 0 to 15, or -1 for any other character, which parseHex treats as
// failure.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// digits excludes the "#"; only lengths 3 and 6 are read, so 4- and 8-digit forms are rejected.
std::optional<Colour> parseHex(std::string_view digits) {
  if (digits.size() != 6 && digits.size() != 3) return std::nullopt;
  std::array<int, 6> values{};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    values[i] = hexDigit(digits[i]);
    if (values[i] < 0) return std::nullopt;
  }
  if (digits.size() == 3) {
    // Each short digit is doubled, since 17 * d equals 16 * d + d: "#f80" gives 255, 136, 0.
    return Colour{static_cast<std::uint8_t>(values[0] * 17),
                  static_cast<std::uint8_t>(values[1] * 17),
                  static_cast<std::uint8_t>(values[2] * 17), 1};
  }
  // Example: "#1A2b3C" gives 26, 43, 60, with case ignored.
  return Colour{static_cast<std::uint8_t>(values[0] * 16 + values[1]),
                static_cast<std::uint8_t>(values[2] * 16 + values[3]),
                static_cast<std::uint8_t>(values[4] * 16 + values[5]), 1};
}

// One decimal number filling the whole field ("255", " 0.7 ", ".8").
std::optional<double> readNumber(std::string_view field) {
  // Trimming here lets "rgb( 255 , 0 , 0 )" read, since fields are split at commas with their
  // spaces kept.
  field = trim(field);
  if (field.empty()) return std::nullopt;
  // from_chars takes no leading plus sign, so one is dropped first; from_chars reads a minus
  // itself.
  if (field.front() == '+') field.remove_prefix(1);
  double value = 0;
  const auto [end, ec] =
      std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::fixed);
  // The number must fill the field: "12px" and "1e2" stop early under the fixed format and fail,
  // and the finiteness test rejects infinities and NaN.
  if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::uint8_t channel(double value) {
  // Clamps into 0 to 255, then rounds half away from zero: 127.5 becomes 128, -20 becomes 0 and
  // 300 becomes 255.
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// "rgb(" or "rgba(" ... ")": three channels and an optional opacity. Out-of-range
// values are clamped, as style sheets do.
std::optional<Colour> parseFunction(std::string_view text) {
  std::size_t open = text.find('(');
  if (open == std::string_view::npos || text.back() != ')') return std::nullopt;
  std::string name;
  for (char c : trim(text.substr(0, open))) name.push_back(lower(c));
  if (name != "rgb" && name != "rgba") return std::nullopt;
  // The text between "(" and the final ")": for "rgb(1,2,3)", open is 3 and size 10, so 10 − 3 − 2
  // = 5 characters, "1,2,3".
  std::string_view inside = text.substr(open + 1, text.size() - open - 2);
  // Opacity defaults to 1, so three values give a solid colour; both "rgb" and "rgba" accept three
  // or four values.
  std::array<double, 4> values{0, 0, 0, 1};
  std::size_t count = 0;
  while (true) {
    const std::size_t comma = inside.find(',');
    // Checked before storing, so a fifth value fails the whole text.
    if (count == values.size()) return std::nullopt;
    // An empty field, as in "rgb(1,,3)" or after a trailing comma, fails readNumber and so the
    // colour.
    const std::optional<double> value = readNumber(inside.substr(0, comma));
    if (!value) return std::nullopt;
    values[count++] = *value;
    if (comma == std::string_view::npos) break;
    inside.remove_prefix(comma + 1);
  }
  if (count < 3) return std::nullopt;
  // Example: "rgba(300, -5, 12.4, 2)" gives 255, 0, 12 and opacity 1.
  return Colour{channel(values[0]), channel(values[1]), channel(values[2]),
                std::clamp(values[3], 0.0, 1.0)};
}

std::optional<Colour> parseName(std::string_view text) {
  // A text longer than 24 characters matches no name, and this limit keeps the lowered copy short.
  if (text.size() > 24) return std::nullopt;
  std::string name;
  for (char c : text) name.push_back(lower(c));
  // "transparent" is not in the table; it gives black with opacity 0.
  if (name == "transparent") return Colour{0, 0, 0, 0};
  // lower_bound needs kNamedColours in ascending order by name, or a listed name may not be found.
  const auto* it = std::lower_bound(
      std::begin(kNamedColours), std::end(kNamedColours), name,
      [](const NamedColour& entry, const std::string& key) { return entry.name < key; });
  // lower_bound gives the first entry not below the key, so an exact comparison still decides the
  // match.
  if (it == std::end(kNamedColours) || it->name != name) return std::nullopt;
  return Colour{it->red, it->green, it->blue, 1};
}

}  // namespace

std::optional<Colour> parseColour(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') return parseHex(text.substr(1));
  // Any trailing ")" goes to the function reader, so "foo(1,2,3)" fails there rather than as a
  // name.
  if (text.back() == ')') return parseFunction(text);
  return parseName(text);
}

Colour colourOr(std::string_view text, const Colour& fallback) {
  // On failure the fallback is returned whole, opacity included, and an empty text fails too.
  return parseColour(text).value_or(fallback);
}

}  // namespace pelta
