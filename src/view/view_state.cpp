#include "view/view_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelta {

void setSurfaceSize(ViewState& view, double contentWidth, double contentHeight, double roomHeight) {
  view.surfaceWidth = std::max(0.0, contentWidth - 40);
  view.surfaceHeight = std::max(
      0.0, std::min(std::trunc(contentHeight - 0.12 * contentHeight), std::floor(roomHeight)));
}

void zoomIn(ViewState& view) {
  view.currentScale += 1;
  view.currentFontSize += 1;
}

void zoomOut(ViewState& view) {
  view.currentScale = std::max(kMinimumScale, view.currentScale - 1);
  view.currentFontSize -= 1;
}

namespace {

// The scale at which `extent` metres fill `pixels` but for the margins; infinite for
// no extent, which sets no bound.
double fillingScale(double pixels, double extent) {
  if (!(extent > 0)) return std::numeric_limits<double>::infinity();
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
  double scale =
      std::min(fillingScale(view.surfaceWidth, width), fillingScale(view.surfaceHeight, height));
  if (std::isinf(scale)) scale = kDefaultScale;  // a single point, or many at one place
  scale = std::max(scale, kSmallestScale);
  view.currentFontSize *= scale / view.currentScale;
  view.currentScale = scale;
  return true;
}

}  // namespace pelta
