#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "view/canvas.h"
#include "view/view_state.h"

namespace pelta {

// The label font size for a font size F: int(F - 2) pixels. Zooming out can push F
// to 2 and below, where that size is 0 or negative; labels are then not drawn, and
// this returns 0.
int labelPixelSize(double currentFontSize);

// Bounds of the extents of label texts, in pixels at a pixel size, used only to decide
// that a label cannot reach the surface. Arial's digits are 0.556 em wide, its widest
// lower-case letter 0.833 em, capital 0.944 em and other character ('@') 1.015 em; a
// byte of a longer character is given 1.25 em, as a fallback font may be wider. A
// pixel per character covers hinting. Number labels are at most 28 characters of
// digits, signs, points and exponents.
inline constexpr std::size_t kNumberTextChars = 28;
double textReach(std::string_view text, int size);
double numberReach(std::size_t chars, int size);
double ascentReach(int size);
double descentReach(int size);

// The corners of a first-movement arrow from `start` to its point `end`: a head of
// width 2W and length 2W and a tail 0.7W wide, W being `halfWidth`; in any plane
// coordinates (surface pixels on screen, metres in exported drawings).
std::array<SurfacePoint, 7> directionArrowOutline(const SurfacePoint& start,
                                                  const SurfacePoint& end, double halfWidth);

// The drawing primitives of hole glyphs, labels and arrows, in surface pixels. One
// object serves a whole pass and reuses its path.
class GlyphPainter {
 public:
  explicit GlyphPainter(Canvas& canvas) : canvas_(canvas) {}

  Canvas& canvas() { return canvas_; }

  // Left-aligned text, its baseline starting at (x, y).
  void drawText(double x, double y, std::string_view text, const Colour& colour, int pixelSize);
  // The same text moved left by its measured width, so that it ends at x.
  void drawRightAlignedText(double x, double y, std::string_view text, const Colour& colour,
                            int pixelSize);
  // A highlight: filled circle with an outline 5 pixels wide.
  void drawHiHole(double x, double y, double radius, const Colour& fill, const Colour& outline);
  // The collar circle of a blast hole, outline 2 pixels wide.
  void drawHole(double x, double y, double radius, const Colour& fill, const Colour& outline);
  // The toe circle, outline 1 pixel wide.
  void drawHoleToe(double x, double y, const Colour& fill, const Colour& outline, double radius);
  // A collar point: the two diagonals of the square of that half size, 2 pixels wide.
  void drawDummy(double x, double y, double halfSize, const Colour& outline);
  // A hole without a diameter: a square outline of that side, 2 pixels wide.
  void drawNoDiameterHole(double x, double y, double side, const Colour& outline);
  // The collar-to-toe line, 2 pixels wide.
  void drawTrack(const SurfacePoint& collar, const SurfacePoint& toe, const Colour& outline);
  // A tie from its source to its hole (both whole pixels): the line and, for a hole
  // tied from where it stands (a start hole), a house under it, else a head on it.
  // `halfWidth` is W, the head's reach to either side of the line.
  void drawArrow(const SurfacePoint& from, const SurfacePoint& to, const Colour& colour,
                 double halfWidth);
  // The delay of a tie, along the tie, in a frame at its middle: baseline start at
  // (-F, -3). Turned half a circle on a tie that runs right to left, so that it never
  // reads upside down. Horizontal beside a start hole.
  void drawArrowDelayText(const SurfacePoint& from, const SurfacePoint& to, const Colour& colour,
                          std::string_view text, double fontSize, int pixelSize);
  // A first-movement arrow: one closed polygon with a head of width 2W and length 2W
  // and a tail 0.7W wide, filled and then outlined 1 pixel wide. W is `halfWidth`.
  void drawDirectionArrow(const SurfacePoint& start, const SurfacePoint& end, double halfWidth,
                          const Colour& fill, const Colour& outline);

 private:
  Canvas& canvas_;
  Path path_;
};

}  // namespace pelta
