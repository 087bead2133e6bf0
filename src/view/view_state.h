#pragma once

#include <limits>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "analysis/surface_types.h"
#include "model/blast_hole.h"
#include "model/drawing_store.h"

namespace pelta {

inline constexpr double kDefaultScale = 5;      // pixels per metre, restored by the reset button
inline constexpr double kDefaultFontSize = 10;  // the font slider's start value
inline constexpr double kMinimumScale = 0.25;   // zooming out stops here
inline constexpr double kSmallestScale = 0.000001;  // no zoom goes below this
inline constexpr double kFitMargin = 0.05;          // share of each side left free by a fit
// The font slider's range: the label font sizes a user can choose, and that a fit keeps to.
inline constexpr double kFontSliderMinimum = 1;
inline constexpr double kFontSliderMaximum = 100;

// A rectangle on the drawing surface in pixels, y pointing down.
struct SurfaceRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
  bool operator==(const SurfaceRect&) const = default;
};

// Where the plan view looks, how large it draws and how big its surface is.
struct ViewState {
  double centroidX = 0;  // world point shown at the centre of the surface
  double centroidY = 0;
  double currentScale = kDefaultScale;
  double currentFontSize = kDefaultFontSize;  // label font size in pixels
  double surfaceWidth = 0;                    // pixels
  double surfaceHeight = 0;
  // The part of the surface the user sees, where the window hides the rest of it (a
  // side panel narrows the page and cuts the plan view off); none when all of it shows.
  std::optional<SurfaceRect> visibleArea;
};

// The part of the surface that shows: the visible area within the surface, or the
// whole surface when no visible area is known or it misses the surface.
SurfaceRect shownArea(const ViewState& view);

// A position on the drawing surface in pixels, y pointing down.
struct SurfacePoint {
  double x = 0;
  double y = 0;
  bool operator==(const SurfacePoint&) const = default;
};

inline bool isFinite(const SurfacePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Whether a straight mark from `a` to `b`, reaching `reach` pixels to either side, may
// show on the surface (a box test: it may also not).
inline bool segmentMayShow(const ViewState& view, const SurfacePoint& a, const SurfacePoint& b,
                           double reach) {
  return std::max(a.x, b.x) + reach >= 0 && std::min(a.x, b.x) - reach <= view.surfaceWidth &&
         std::max(a.y, b.y) + reach >= 0 && std::min(a.y, b.y) - reach <= view.surfaceHeight;
}

// World metres (X east, Y north) to surface pixels, north up.
inline SurfacePoint worldToSurface(const ViewState& view, double worldX, double worldY) {
  return {(worldX - view.centroidX) * view.currentScale + view.surfaceWidth / 2,
          (view.centroidY - worldY) * view.currentScale + view.surfaceHeight / 2};
}

// Surface pixels, measured from the top-left corner, to world metres.
inline PlanPoint surfaceToWorld(const ViewState& view, double x, double y) {
  return {(x - view.surfaceWidth / 2) / view.currentScale + view.centroidX,
          -(y - view.surfaceHeight / 2) / view.currentScale + view.centroidY};
}

// The surface size for a window content area: 40 pixels narrower, and 88 percent of
// its height cut to a whole pixel, but never taller than the room the window has for
// it under its top bar and above its toggle bar (which leave less than 12 percent of
// a short window).
void setSurfaceSize(ViewState& view, double contentWidth, double contentHeight,
                    double roomHeight = std::numeric_limits<double>::infinity());

// The zoom buttons. Zooming in adds a pixel per metre and a pixel of font size;
// zooming out takes them away, the scale stopping at 0.25. At that scale, or below it
// (where the wheel may have gone), zooming out changes nothing at all and returns
// false: the labels would otherwise keep shrinking on a plan that no longer does.
void zoomIn(ViewState& view);
bool zoomOut(ViewState& view);

// Centres the view on the plain mean of every hole collar and every drawing vertex.
// Points whose X or Y is not a finite number cannot be shown and are left out; with
// nothing left, or a mean too large to hold, the centre stays where it is. Returns
// whether it moved.
bool updateCentroids(ViewState& view, std::span<const BlastHole> points,
                     const DrawingStores& drawings);

// The reset button: start scale and font size, then the centre of all data.
void resetZoom(ViewState& view, std::span<const BlastHole> points, const DrawingStores& drawings);

// The smallest box around the points added, in world metres; a point with a coordinate
// that is not a finite number cannot be shown and is left out.
struct PlanBox {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  // The point and everything within `reach` metres of it.
  void add(double x, double y, double reach = 0);
  bool empty() const { return !(minX <= maxX); }
};

// The box around every hole (collar and toe) and every drawing vertex (a circle with
// its radius).
PlanBox dataBox(std::span<const BlastHole> points, const DrawingStores& drawings);

// The fit button: centres the box around every hole (collar and toe) and every
// drawing vertex (a circle with its radius) in the part of the surface that shows
// (shownArea) and scales it so that the box fills that part but for a margin of 5
// percent of each side. Data of no extent gets the start scale. The font size follows
// the scale as the wheel zoom makes it, kept within the font slider's range. With
// nothing to show the view stays as it is. Returns whether there was anything to fit.
bool fitToView(ViewState& view, std::span<const BlastHole> points, const DrawingStores& drawings);

}  // namespace pelta
