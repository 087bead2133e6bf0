/*
 * Tests drawPlaybackClock, which writes the playback time at the top right of the part of the plan
 * that shows, over a backing in the theme's background colour. Each case is drawn in both themes,
 * with the whole plan showing and with a panel covering its right side.
 */
#include "view/plan_marks.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/render_support.h"

namespace pelta {
namespace {

using namespace pelta::testing;
using Kind = CanvasCall::Kind;

TEST(PlaybackClock, StandsAtTheTopRightOfThePartThatShowsOnABacking) {
  const struct {
    const char* name;
    std::optional<SurfaceRect> visible;
    // The right edge the clock is placed against: the surface's, or that of the visible rectangle.
    double right;  // of the part that shows
  } cases[] = {
      {"all of the plan shows", std::nullopt, 1000},
      {"a panel hides the right of the plan", SurfaceRect{0, 0, 600, 800}, 600},
  };
  for (const bool dark : {false, true}) {
    const ThemeColours theme = themeColours(dark);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const ViewState view = viewOfSize(1000, 800, c.visible);
      RecordingCanvas canvas;
      drawPlaybackClock(canvas, view, "Playback time: 125 ms", dark);
      const std::vector<CanvasCall> texts = callsOfKind(canvas, Kind::Text);
      ASSERT_EQ(texts.size(), 1u);
      const CanvasCall& text = texts[0];
      EXPECT_EQ(text.text, "Playback time: 125 ms");
      EXPECT_EQ(text.pixelSize, 18);
      EXPECT_EQ(text.colour, theme.strokeColour);
      EXPECT_EQ(text.y, 20);  // level with the captions at the top left
      // The canvas measures text as kAdvance * pixel size * characters; "Playback time: 125 ms"
      // has 21 characters, and its right end must sit 10 pixels inside the right edge.
      const double width = RecordingCanvas::kAdvance * 18 * 21;
      EXPECT_EQ(text.x + width, c.right - 10);
      // The backing first, the theme's background behind the whole text.
      const CanvasCall& backing = canvas.calls()[0];
      ASSERT_EQ(backing.kind, Kind::FillRect);
      EXPECT_EQ(backing.colour.red, theme.background.red);
      // The backing is more than half opaque, and it covers the whole line of text down from
      // text.y - 18 to the baseline without passing the right edge.
      EXPECT_GT(backing.colour.alpha, 0.5);
      EXPECT_LE(backing.x, text.x);
      EXPECT_GE(backing.x + backing.width, text.x + width);
      EXPECT_LE(backing.y, text.y - 18);
      EXPECT_LE(backing.x + backing.width, c.right);
    }
  }
}

}  // namespace
}  // namespace pelta
