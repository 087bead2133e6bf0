#include "view/surface_maps.h"

#include <algorithm>
#include <cmath>

#include "analysis/surface_values.h"
#include "model/number_text.h"
#include "view/hole_glyphs.h"

namespace pelta {

namespace {

Colour opaque(const Rgb& rgb) { return Colour{rgb.red, rgb.green, rgb.blue, 1}; }

template <typename Vertex>
void trianglePath(Path& path, const std::array<Vertex, 3>& triangle, const ViewState& view) {
  path.clear();
  for (std::size_t i = 0; i < 3; ++i) {
    const SurfacePoint p = worldToSurface(view, triangle[i].x, triangle[i].y);
    if (i == 0) {
      path.moveTo(p.x, p.y);
    } else {
      path.lineTo(p.x, p.y);
    }
  }
  path.close();
}

// The grey of a slope triangle's outline: 225 for a level triangle, darker by 2.5
// per degree of dip.
Colour slopeOutline(double dip, const Colour& fallback) {
  const double grey = std::round(225 - 2.5 * dip);
  if (!std::isfinite(grey)) return fallback;
  const auto channel = static_cast<std::uint8_t>(std::clamp(grey, 0.0, 255.0));
  return Colour{channel, channel, channel, 1};
}

void drawTriangleText(Canvas& canvas, const PlanPoint& centroid, double value,
                      const ViewState& view, const Colour& colour) {
  const SurfacePoint p = worldToSurface(view, centroid.x, centroid.y);
  GlyphPainter(canvas).drawText(p.x, p.y, fixedDecimals(value, 1), colour,
                                labelPixelSize(view.currentFontSize));
}

}  // namespace

void drawTriangleAngleText(Canvas& canvas, const SlopeTriangle& triangle, double dip,
                           const ViewState& view, const Colour& colour) {
  drawTriangleText(canvas, calculateTriangleCentroid(triangle), dip, view, colour);
}

void drawTriangleBurdenReliefText(Canvas& canvas, const ReliefTriangle& triangle, double relief,
                                  const ViewState& view, const Colour& colour) {
  drawTriangleText(canvas, calculateTriangleCentroid(triangle), relief, view, colour);
}

void drawDelauanySlopeMap(Canvas& canvas, const SurfaceTriangles& triangles, const ViewState& view,
                          const Colour& strokeColour) {
  Path path;
  std::vector<double> dips;
  dips.reserve(triangles.resultTriangles.size());
  for (const SlopeTriangle& triangle : triangles.resultTriangles) {
    const double dip = getDipAngle(triangle);
    dips.push_back(dip);
    trianglePath(path, triangle, view);
    canvas.strokePath(path, slopeOutline(dip, strokeColour), 1);
    canvas.fillPath(path, opaque(slopeBandColour(dip)));
  }
  for (std::size_t i = 0; i < triangles.resultTriangles.size(); ++i) {
    drawTriangleAngleText(canvas, triangles.resultTriangles[i], dips[i], view, strokeColour);
  }
}

void drawDelauanyBurdenRelief(Canvas& canvas, const SurfaceTriangles& triangles,
                              const ViewState& view, const Colour& strokeColour) {
  Path path;
  std::vector<std::optional<double>> reliefs;
  reliefs.reserve(triangles.reliefTriangles.size());
  for (const ReliefTriangle& triangle : triangles.reliefTriangles) {
    const std::optional<double> relief = getBurdenRelief(triangle);
    reliefs.push_back(relief);
    if (!relief) continue;
    trianglePath(path, triangle, view);
    canvas.strokePath(path, strokeColour, 1);
    canvas.fillPath(path, opaque(reliefBandColour(*relief)));
  }
  for (std::size_t i = 0; i < triangles.reliefTriangles.size(); ++i) {
    if (!reliefs[i]) continue;
    drawTriangleBurdenReliefText(canvas, triangles.reliefTriangles[i], *reliefs[i], view,
                                 strokeColour);
  }
}

}  // namespace pelta
