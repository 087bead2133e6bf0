/*
 * Helpers for marks drawn over the plan: outlining rectangles, painting the translucent backing
 * panel, and drawing the playback clock on a backing at the top right of the shown area. Each
 * colour comes from the theme with only its alpha replaced.
 */
#include "view/plan_marks.h"

namespace pelta {

namespace {

constexpr double kBackingAlpha = 0.85;
constexpr double kOutlineAlpha = 0.6;
constexpr int kClockPixelSize = 18;
constexpr double kClockBaseline = 20;  // as the selection captions
constexpr double kClockRightClear = 10;
constexpr double kClockPadding = 4;

// The colour is taken by value, so the theme's own colour keeps its alpha.
Colour withAlpha(Colour colour, double alpha) {
  colour.alpha = alpha;
  return colour;
}

}  // namespace

void strokeRectangle(Canvas& canvas, const SurfaceRect& rect, const Colour& colour) {
  Path outline;
  outline.moveTo(rect.left, rect.top)
      .lineTo(rect.right(), rect.top)
      .lineTo(rect.right(), rect.bottom())
      .lineTo(rect.left, rect.bottom())
      .close();
  // The path is closed so the fourth side joins the first, and it is stroked 1 pixel wide.
  canvas.strokePath(outline, colour, 1);
}

Colour backingOutline(const ThemeColours& theme) {
  return withAlpha(theme.strokeColour, kOutlineAlpha);
}

void drawBacking(Canvas& canvas, const SurfaceRect& rect, const ThemeColours& theme) {
  canvas.fillRect(rect.left, rect.top, rect.width, rect.height,
                  withAlpha(theme.background, kBackingAlpha));
  strokeRectangle(canvas, rect, backingOutline(theme));
}

void drawPlaybackClock(Canvas& canvas, const ViewState& view, std::string_view text, bool dark) {
  const ThemeColours theme = themeColours(dark);
  const SurfaceRect shown = shownArea(view);
  const double width = canvas.measureText(text, kClockPixelSize);
  // The text is right-aligned, so its right edge stays kClockRightClear pixels inside the shown
  // area whatever its width.
  const double x = shown.right() - kClockRightClear - width;
  const double baseline = shown.top + kClockBaseline;
  // The text's ascent is about three quarters of its size, its descent a quarter.
  drawBacking(canvas,
              {x - kClockPadding, baseline - kClockPixelSize - kClockPadding / 2,
               width + 2 * kClockPadding, kClockPixelSize * 1.25 + kClockPadding},
              theme);
  // The backing drawn first runs from 20 pixels above this baseline to 6.5 below it, since 18·1.25
  // + 4 = 26.5 tall, with 4 pixels of margin either side of the text.
  canvas.fillText(x, baseline, text, kClockPixelSize, theme.strokeColour);
}

}  // namespace pelta
