#include "view/view_state.h"

#include <algorithm>
#include <cmath>

namespace pelta {

void setSurfaceSize(ViewState& view, double contentWidth, double contentHeight) {
  view.surfaceWidth = std::max(0.0, contentWidth - 40);
  view.surfaceHeight = std::max(0.0, std::trunc(contentHeight - 0.12 * contentHeight));
}

void zoomIn(ViewState& view) {
  view.currentScale += 1;
  view.currentFontSize += 1;
}

void zoomOut(ViewState& view) {
  view.currentScale = std::max(kMinimumScale, view.currentScale - 1);
  view.currentFontSize -= 1;
}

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

}  // namespace pelta
