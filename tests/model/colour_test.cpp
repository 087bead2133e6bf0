/*
 * Table-driven tests of parseColour on CSS-style names, 3- and 6-digit hex with '#', and rgb/rgba
 * calls, along with texts it must reject. colourOr is tested to return the parsed colour or the
 * given fallback when parsing fails.
 */
#include "model/colour.h"

#include <gtest/gtest.h>

namespace pelta {
namespace {

struct ColourCase {
  const char* text;
  std::optional<Colour> expected;
};

TEST(Colour, ReadsTheColourTextsTheProgramMeets) {
  // Names match in any letter case, and surrounding spaces are ignored. Short hex doubles each
  // digit, so "#abc" becomes aa, bb, cc = 170, 187, 204. An rgb call with no alpha means alpha 1,
  // and clamping turns 300 into 255, -5 into 0 and an alpha of 2 into 1.
  const ColourCase cases[] = {
      {"red", Colour{255, 0, 0}},
      {"Goldenrod", Colour{218, 165, 32}},
      {"darkgrey", Colour{169, 169, 169}},
      {"lightgrey", Colour{211, 211, 211}},
      {"rebeccapurple", Colour{102, 51, 153}},
      {"transparent", Colour{0, 0, 0, 0}},
      {" cyan ", Colour{0, 255, 255}},
      {"#FF4400", Colour{255, 68, 0}},
      {"#00bbff", Colour{0, 187, 255}},
      {"#abc", Colour{170, 187, 204}},
      {"rgba(255, 150, 0, 0.7)", Colour{255, 150, 0, 0.7}},
      {"rgba(255, 0, 150, .8)", Colour{255, 0, 150, 0.8}},
      {"rgba(128,255,0,0.3)", Colour{128, 255, 0, 0.3}},
      {"rgb(1, 2, 3)", Colour{1, 2, 3}},
      {"RGBA(1, 2, 3, 1)", Colour{1, 2, 3}},
      // Values beyond their range are held to it, as style sheets do.
      {"rgba(300, -5, 0, 2)", Colour{255, 0, 0, 1}},
      // Unreadable texts.
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"reds", std::nullopt},
      {"notacolour", std::nullopt},
      {"#GG0000", std::nullopt},
      {"#12345", std::nullopt},
      {"#1234567", std::nullopt},
      {"FF0000", std::nullopt},
      {"rgba(1, 2)", std::nullopt},
      {"rgba(1, 2, 3, 0.5, 9)", std::nullopt},
      {"rgba(a, b, c)", std::nullopt},
      {"rgba(1, 2, 3", std::nullopt},
      {"rgba(1,, 2, 3)", std::nullopt},
      {"hsl(0, 0%, 0%)", std::nullopt},
      {"rgb(nan, 0, 0)", std::nullopt},
  };
  for (const ColourCase& c : cases) {
    EXPECT_EQ(parseColour(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(Colour, AnUnreadableTextFallsBack) {
  const Colour fallback{1, 2, 3};
  EXPECT_EQ(colourOr("blue", fallback), (Colour{0, 0, 255}));
  EXPECT_EQ(colourOr("bleu", fallback), fallback);
  // Two bytes that are not valid UTF-8 still give the fallback rather than an error.
  EXPECT_EQ(colourOr(std::string_view("\xff\xfe", 2), fallback), fallback);
}

}  // namespace
}  // namespace pelta
