#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pelta {

// A colour as the drawing surface takes it: red, green and blue 0 to 255 and an
// opacity from 0 (clear) to 1 (solid).
struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  double alpha = 1;
  bool operator==(const Colour&) const = default;
};

// Reads a colour text as the program meets them: a CSS colour name ("red",
// "goldenrod", any case), "#" with six (or three) hexadecimal digits, or
// "rgb(r, g, b)" / "rgba(r, g, b, a)". Nothing when the text is none of these.
std::optional<Colour> parseColour(std::string_view text);

// The colour a text names, or `fallback` when it cannot be read. Colour texts may
// come from files, so a bad one must never stop a drawing.
Colour colourOr(std::string_view text, const Colour& fallback);

}  // namespace pelta
