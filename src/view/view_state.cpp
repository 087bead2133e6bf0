/*
 * Keeps the plan view's camera: the surface size, the zoom steps, the part of the surface that
 * shows, and a centre and scale chosen from the data. Each function reads and writes a ViewState
 * in place, and worldToSurface and surfaceToWorld turn its centroid, scale and surface size into
 * pixels. fitToView builds a PlanBox through dataBox and then scales to shownArea, so until
 * setSurfaceSize has given the surface a size it only centres. Coordinates that are not finite
 * numbers are dropped before they can reach a centre or a scale.
 */
#include "view/view_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelta {

void setSurfaceSize(ViewState& view, double contentWidth, double contentHeight, double roomHeight) {
  // Example: a content area of 1000 by 800 with unlimited room gives 960 by 704, and with a room
  // of 650.5 the height is 650; the max with 0 keeps a tiny window from a negative size.
  view.surfaceWidth = std::max(0.0, contentWidth - 40);
  view.surfaceHeight = std::max(
      0.0, std::min(std::trunc(contentHeight - 0.12 * contentHeight), std::floor(roomHeight)));
}

void zoomIn(ViewState& view) {
  view.currentScale += 1;
  view.currentFontSize += 1;
}

bool zoomOut(ViewState& view) {
  if (!(view.currentScale > kMinimumScale)) return false;
  // The max keeps a step from crossing the floor: a scale of 0.75 becomes 0.25, not -0.25, though
  // the font still drops a whole pixel.
  view.currentScale = std::max(kMinimumScale, view.currentScale - 1);
  view.currentFontSize -= 1;
  return true;
}

SurfaceRect shownArea(const ViewState& view) {
  const SurfaceRect whole{0, 0, view.surfaceWidth, view.surfaceHeight};
  if (!view.visibleArea) return whole;
  const SurfaceRect& seen = *view.visibleArea;
  const double left = std::max(0.0, seen.left);
  const double top = std::max(0.0, seen.top);
  const double right = std::min(whole.width, seen.right());
  const double bottom = std::min(whole.height, seen.bottom());
  // A visible area wholly off the surface, or one with no width or height, leaves nothing after
  // clipping, so the whole surface is used instead.
  if (!(right > left) || !(bottom > top)) return whole;
  return {left, top, right - left, bottom - top};
}

namespace {

// The scale at which `extent` metres fill `pixels` but for the margins; infinite for
// no extent, which sets no bound.
double fillingScale(double pixels, double extent) {
  if (!(extent > 0)) return std::numeric_limits<double>::infinity();
  // Example: 1000 pixels over 200 metres gives 1000 * 0.9 / 200 = 4.5 pixels per metre.
  return pixels * (1 - 2 * kFitMargin) / extent;
}

}  // namespace

bool updateCentroids(ViewState& view, std::span<const BlastHole> points,
                     const DrawingStores& drawings) {
  double sumX = 0;
  double sumY = 0;
  double count = 0;
  const auto add = [&](double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    sumX += x;
    sumY += y;
    count += 1;
  };
  for (const BlastHole& hole : points) add(hole.startXLocation, hole.startYLocation);
  drawings.forEachPosition(add);
  // Sums of very large coordinates can overflow to infinity even when every point is finite, and
  // then the centre is left alone.
  if (count == 0 || !std::isfinite(sumX) || !std::isfinite(sumY)) return false;
  view.centroidX = sumX / count;
  view.centroidY = sumY / count;
  return true;
}

void resetZoom(ViewState& view, std::span<const BlastHole> points, const DrawingStores& drawings) {
  view.currentScale = kDefaultScale;
  view.currentFontSize = kDefaultFontSize;
  updateCentroids(view, points, drawings);
}

void PlanBox::add(double x, double y, double reach) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // A negative, NaN or infinite reach counts as zero, so the box grows only by the point itself.
  if (!(reach > 0) || !std::isfinite(reach)) reach = 0;
  minX = std::min(minX, x - reach);
  maxX = std::max(maxX, x + reach);
  minY = std::min(minY, y - reach);
  maxY = std::max(maxY, y + reach);
}

PlanBox dataBox(std::span<const BlastHole> points, const DrawingStores& drawings) {
  PlanBox box;
  for (const BlastHole& hole : points) {
    box.add(hole.startXLocation, hole.startYLocation);
    box.add(hole.endXLocation, hole.endYLocation);
  }
  for (const DrawingKind kind : kDrawingWriteOrder) {
    const bool circles = kind == DrawingKind::Circle;
    for (const DrawingEntity& entity : drawings.map(kind)) {
      for (const DrawingVertex& v : entity.data)
        box.add(v.pointXLocation, v.pointYLocation, circles ? v.radius : 0);
    }
  }
  return box;
}

bool fitToView(ViewState& view, std::span<const BlastHole> points, const DrawingStores& drawings) {
  const PlanBox box = dataBox(points, drawings);
  if (box.empty()) return false;
  const double width = box.maxX - box.minX;
  const double height = box.maxY - box.minY;
  const double centreX = box.minX + width / 2;
  const double centreY = box.minY + height / 2;
  if (!std::isfinite(centreX) || !std::isfinite(centreY)) return false;
  view.centroidX = centreX;
  view.centroidY = centreY;
  // A surface not yet sized has nothing to fill: the view is only centred.
  if (!(view.surfaceWidth > 0) || !(view.surfaceHeight > 0)) return true;
  const SurfaceRect shown = shownArea(view);
  double scale = std::min(fillingScale(shown.width, width), fillingScale(shown.height, height));
  if (std::isinf(scale)) scale = kDefaultScale;  // a single point, or many at one place
  scale = std::max(scale, kSmallestScale);
  // Example: a font of 10 at scale 5, fitted to scale 2.5, becomes 5, keeping the ratio of font to
  // scale.
  const double fontSize = view.currentFontSize * scale / view.currentScale;
  // A size the slider cannot show (or none at all) takes the nearer end of its range.
  view.currentFontSize = std::isnan(fontSize)
                             ? kDefaultFontSize
                             : std::clamp(fontSize, kFontSliderMinimum, kFontSliderMaximum);
  view.currentScale = scale;
  // The box's centre goes to the middle of the part that shows.
  view.centroidX = centreX - (shown.left + shown.width / 2 - view.surfaceWidth / 2) / scale;
  view.centroidY = centreY + (shown.top + shown.height / 2 - view.surfaceHeight / 2) / scale;
  return true;
}

}  // namespace pelta
