#pragma once

#include "analysis/surface_types.h"

namespace pelta {

inline constexpr double kDefaultScale = 5;      // pixels per metre, restored by the reset button
inline constexpr double kDefaultFontSize = 10;  // the font slider's start value

// Where the plan view looks, how large it draws and how big its surface is.
struct ViewState {
  double centroidX = 0;  // world point shown at the centre of the surface
  double centroidY = 0;
  double currentScale = kDefaultScale;
  double currentFontSize = kDefaultFontSize;  // label font size in pixels
  double surfaceWidth = 0;                    // pixels
  double surfaceHeight = 0;
};

// A position on the drawing surface in pixels, y pointing down.
struct SurfacePoint {
  double x = 0;
  double y = 0;
  bool operator==(const SurfacePoint&) const = default;
};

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

}  // namespace pelta
