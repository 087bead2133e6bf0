/*
 * Sizes labels, bounds their extents, and draws hole glyphs, labels, ties and first-movement
 * arrows on a Canvas. The reach functions only estimate pixel extents from fixed widths per
 * character, so that callers can skip labels that cannot show; they draw nothing. GlyphPainter
 * turns each glyph into canvas calls, clearing and rebuilding its one member path for every shape.
 * Circle glyphs skip any radius that is not above zero, and text calls skip empty text and pixel
 * sizes below 1.
 */
#include "view/hole_glyphs.h"

#include <cmath>
#include <numbers>

namespace pelta {

int labelPixelSize(double currentFontSize) {
  // For example, F = 12.7 gives trunc(10.7) = 10. F = 2.5 gives 0, and NaN fails the test, so both
  // return 0. A huge F is capped at 1000 so that the int cast cannot overflow.
  const double size = std::trunc(currentFontSize - 2);
  if (!(size >= 1)) return 0;
  return size > 1000 ? 1000 : static_cast<int>(size);
}

double textReach(std::string_view text, int size) {
  double ems = 0;
  // Each byte is weighed by its class, so a multi-byte UTF-8 character counts 1.25 em per byte.
  // For example, "A1" at 10 pixels reaches (1.0 + 0.6) * 10 + 2 + 2 = 20 pixels.
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      ems += 0.6;
    } else if (c >= 'a' && c <= 'z') {
      ems += 0.9;
    } else if (c >= 'A' && c <= 'Z') {
      ems += 1.0;
    } else if (static_cast<unsigned char>(c) < 0x80) {
      ems += 1.05;
    } else {
      ems += 1.25;
    }
  }
  return ems * size + static_cast<double>(text.size()) + 2;
}

double numberReach(std::size_t chars, int size) {
  // Every character is taken as a digit, 0.6 em. For example, 28 characters at 10 pixels reach 28
  // * 7 + 2 = 198.
  return static_cast<double>(chars) * (0.6 * size + 1) + 2;
}

double ascentReach(int size) { return 1.5 * size + 2; }
double descentReach(int size) { return 0.6 * size + 2; }

void GlyphPainter::drawText(double x, double y, std::string_view text, const Colour& colour,
                            int pixelSize) {
  if (pixelSize < 1 || text.empty() || !std::isfinite(x) || !std::isfinite(y)) return;
  canvas_.fillText(x, y, text, pixelSize, colour);
}

void GlyphPainter::drawRightAlignedText(double x, double y, std::string_view text,
                                        const Colour& colour, int pixelSize) {
  if (pixelSize < 1 || text.empty() || !std::isfinite(x) || !std::isfinite(y)) return;
  canvas_.fillText(x - canvas_.measureText(text, pixelSize), y, text, pixelSize, colour);
}

void GlyphPainter::drawHiHole(double x, double y, double radius, const Colour& fill,
                              const Colour& outline) {
  if (!(radius > 0)) return;  // a circle of no size, or of a size that is not a number
  canvas_.drawCircle(x, y, radius, fill, outline, 5);
}

void GlyphPainter::drawHole(double x, double y, double radius, const Colour& fill,
                            const Colour& outline) {
  if (!(radius > 0)) return;
  canvas_.drawCircle(x, y, radius, fill, outline, 2);
}

void GlyphPainter::drawHoleToe(double x, double y, const Colour& fill, const Colour& outline,
                               double radius) {
  if (!(radius > 0)) return;
  canvas_.drawCircle(x, y, radius, fill, outline, 1);
}

void GlyphPainter::drawDummy(double x, double y, double halfSize, const Colour& outline) {
  path_.clear();
  path_.moveTo(x - halfSize, y - halfSize).lineTo(x + halfSize, y + halfSize);
  path_.moveTo(x - halfSize, y + halfSize).lineTo(x + halfSize, y - halfSize);
  // Both diagonals go into one path, so a single stroke draws the X.
  canvas_.strokePath(path_, outline, 2);
}

void GlyphPainter::drawNoDiameterHole(double x, double y, double side, const Colour& outline) {
  const double half = side / 2;
  path_.clear();
  path_.moveTo(x - half, y - half)
      .lineTo(x + half, y - half)
      .lineTo(x + half, y + half)
      .lineTo(x - half, y + half)
      .close();
  canvas_.strokePath(path_, outline, 2);
}

void GlyphPainter::drawTrack(const SurfacePoint& collar, const SurfacePoint& toe,
                             const Colour& outline) {
  path_.clear();
  path_.moveTo(collar.x, collar.y).lineTo(toe.x, toe.y);
  canvas_.strokePath(path_, outline, 2);
}

void GlyphPainter::drawArrow(const SurfacePoint& from, const SurfacePoint& to, const Colour& colour,
                             double halfWidth) {
  path_.clear();
  path_.moveTo(from.x, from.y).lineTo(to.x, to.y);
  canvas_.strokePath(path_, colour, 2);
  const double w = halfWidth;
  path_.clear();
  // Equal ends would give a length of zero and a division by zero below, so this case returns
  // before the head is built.
  if (from == to) {
    // A start hole is tied from itself: a small house under its collar.
    path_.moveTo(to.x, to.y)
        .lineTo(to.x - w / 2, to.y + w)
        .lineTo(to.x - w / 2, to.y + 1.5 * w)
        .lineTo(to.x + w / 2, to.y + 1.5 * w)
        .lineTo(to.x + w / 2, to.y + w)
        .close();
    canvas_.strokePath(path_, colour, 2);
    return;
  }
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  // (ux, uy) is the unit direction of the tie and (-uy, ux) its normal. The head's base lies 2W
  // back from the tip, with its corners W to either side. For example, from (0,0) to (10,0) with W
  // = 2 the corners are (10,0), (6,2) and (6,-2).
  const double ux = dx / length;
  const double uy = dy / length;
  const double baseX = to.x - 2 * w * ux;
  const double baseY = to.y - 2 * w * uy;
  path_.moveTo(to.x, to.y)
      .lineTo(baseX - w * uy, baseY + w * ux)
      .lineTo(baseX + w * uy, baseY - w * ux)
      .close();
  canvas_.fillPath(path_, colour);
}

void GlyphPainter::drawArrowDelayText(const SurfacePoint& from, const SurfacePoint& to,
                                      const Colour& colour, std::string_view text, double fontSize,
                                      int pixelSize) {
  if (pixelSize < 1 || text.empty()) return;
  canvas_.save();
  canvas_.translate((from.x + to.x) / 2, (from.y + to.y) / 2);
  // When the ends are equal, atan2(0, 0) is 0, so the text stays horizontal and takes the branch
  // that does not flip it.
  const double angle = std::atan2(to.y - from.y, to.x - from.x);
  // Here the angle lies beyond a quarter turn from +x, and adding or taking away pi brings it
  // back; for example, 3pi/4 becomes -pi/4. Ending the text at F instead of starting it at -F
  // keeps it over the same stretch.
  if (to.x < from.x) {
    // Along a tie that runs right to left the text would read upside down: it is
    // turned half a circle over the same stretch of the tie, and sits above the tie
    // as it is read.
    canvas_.rotate(angle > 0 ? angle - std::numbers::pi : angle + std::numbers::pi);
    canvas_.fillText(fontSize - canvas_.measureText(text, pixelSize), -3, text, pixelSize, colour);
  } else {
    canvas_.rotate(angle);
    canvas_.fillText(-fontSize, -3, text, pixelSize, colour);
  }
  canvas_.restore();
}

std::array<SurfacePoint, 7> directionArrowOutline(const SurfacePoint& start,
                                                  const SurfacePoint& end, double halfWidth) {
  const double w = halfWidth;
  const double headLength = 2 * w;
  const double tail = 0.7 * w;
  // atan2 needs no division, so equal start and end points give angle 0 and a head that points
  // along +x.
  const double a = std::atan2(end.y - start.y, end.x - start.x);
  const double ca = std::cos(a);
  const double sa = std::sin(a);
  const double nx = sa;
  const double ny = -ca;
  const double neckX = end.x - headLength * ca;
  const double neckY = end.y - headLength * sa;
  // For example, start (0,0), end (10,0) and W = 2 give a neck at (6,0) and the corners (0,-0.7),
  // (6,-0.7), (6,-2), (10,0), (6,2), (6,0.7), (0,0.7).
  return {SurfacePoint{start.x + tail / 2 * nx, start.y + tail / 2 * ny},
          SurfacePoint{neckX + tail / 2 * nx, neckY + tail / 2 * ny},
          SurfacePoint{neckX + w * nx, neckY + w * ny},
          SurfacePoint{end.x, end.y},
          SurfacePoint{neckX - w * nx, neckY - w * ny},
          SurfacePoint{neckX - tail / 2 * nx, neckY - tail / 2 * ny},
          SurfacePoint{start.x - tail / 2 * nx, start.y - tail / 2 * ny}};
}

void GlyphPainter::drawDirectionArrow(const SurfacePoint& start, const SurfacePoint& end,
                                      double halfWidth, const Colour& fill, const Colour& outline) {
  const std::array<SurfacePoint, 7> corners = directionArrowOutline(start, end, halfWidth);
  path_.clear();
  path_.moveTo(corners[0].x, corners[0].y);
  for (std::size_t i = 1; i < corners.size(); ++i) path_.lineTo(corners[i].x, corners[i].y);
  path_.close();
  canvas_.fillPath(path_, fill);
  canvas_.strokePath(path_, outline, 1);
}

}  // namespace pelta
