#include "view/surface_maps.h"

#include <algorithm>
#include <cmath>

#include "analysis/surface_values.h"
#include "model/number_text.h"
#include "view/hole_glyphs.h"

namespace pelta {

namespace {

Colour opaque(const Rgb& rgb) { return Colour{rgb.red, rgb.green, rgb.blue, 1}; }

// The closed path through the triangle's corners on the surface; false when no part of
// it, outline included, can reach the surface.
template <typename Vertex>
bool trianglePath(Path& path, const std::array<Vertex, 3>& triangle, const ViewState& view) {
  SurfacePoint corners[3];
  for (std::size_t i = 0; i < 3; ++i)
    corners[i] = worldToSurface(view, triangle[i].x, triangle[i].y);
  const auto [left, right] = std::minmax({corners[0].x, corners[1].x, corners[2].x});
  const auto [top, bottom] = std::minmax({corners[0].y, corners[1].y, corners[2].y});
  // The outline is 1 pixel wide; a pixel more covers antialiasing.
  if (!(right + 2 >= 0 && left - 2 <= view.surfaceWidth && bottom + 2 >= 0 &&
        top - 2 <= view.surfaceHeight)) {
    return false;
  }
  path.clear();
  path.moveTo(corners[0].x, corners[0].y);
  path.lineTo(corners[1].x, corners[1].y);
  path.lineTo(corners[2].x, corners[2].y);
  path.close();
  return true;
}

// The triangles that may show on the surface, shape or label, in the triangles' order.
// A label starts at its triangle's centroid and runs right, so the search reaches
// further to the left.
std::vector<std::uint32_t> trianglesNearSurface(const SurfaceMaps& maps, const ViewState& view) {
  const int size = labelPixelSize(view.currentFontSize);
  const double scale = view.currentScale;
  const double halfWidth = view.surfaceWidth / 2 / scale;
  const double halfHeight = view.surfaceHeight / 2 / scale;
  const double left = std::max(2.0, numberReach(kNumberTextChars, size)) / scale;
  const double vertical = std::max(ascentReach(size), descentReach(size)) / scale;
  std::vector<std::uint32_t> near;
  maps.grid.near(view.centroidX - halfWidth - left, view.centroidY - halfHeight - vertical,
                 view.centroidX + halfWidth + 2 / scale, view.centroidY + halfHeight + vertical,
                 near);
  return near;
}

// Whether a label with this value, its baseline starting at the centroid, can reach the
// surface.
bool labelMayShow(const PlanPoint& centroid, double value, int size, const ViewState& view) {
  if (size < 1) return false;
  const SurfacePoint p = worldToSurface(view, centroid.x, centroid.y);
  if (!(p.x <= view.surfaceWidth + 2 && p.y - ascentReach(size) <= view.surfaceHeight &&
        p.y + descentReach(size) >= 0)) {
    return false;
  }
  return p.x >= 0 || p.x + textReach(fixedDecimals(value, 1), size) >= 0;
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

// Whether the map goes on at its `k`th triangle: the checkpoint is asked every few
// hundred, about a millisecond of drawing.
bool goesOnAt(PassCheckpoint* checkpoint, std::size_t k) {
  constexpr std::size_t kCheckEvery = 256;
  return k % kCheckEvery != 0 || goesOn(checkpoint);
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

bool drawDelauanySlopeMap(Canvas& canvas, const SurfaceMaps& maps, const ViewState& view,
                          const Colour& strokeColour, PassCheckpoint* checkpoint) {
  const std::vector<SlopeTriangle>& triangles = maps.triangles.resultTriangles;
  const std::vector<std::uint32_t> near = trianglesNearSurface(maps, view);
  Path path;
  for (std::size_t k = 0; k < near.size(); ++k) {
    if (!goesOnAt(checkpoint, k)) return false;
    const std::uint32_t i = near[k];
    if (!trianglePath(path, triangles[i], view)) continue;
    const double dip = maps.values.dips[i];
    canvas.strokePath(path, slopeOutline(dip, strokeColour), 1);
    canvas.fillPath(path, opaque(slopeBandColour(dip)));
  }
  const int size = labelPixelSize(view.currentFontSize);
  for (std::size_t k = 0; k < near.size(); ++k) {
    if (!goesOnAt(checkpoint, k)) return false;
    const std::uint32_t i = near[k];
    const double dip = maps.values.dips[i];
    if (labelMayShow(calculateTriangleCentroid(triangles[i]), dip, size, view)) {
      drawTriangleAngleText(canvas, triangles[i], dip, view, strokeColour);
    }
  }
  return true;
}

bool drawDelauanyBurdenRelief(Canvas& canvas, const SurfaceMaps& maps, const ViewState& view,
                              const Colour& strokeColour, PassCheckpoint* checkpoint) {
  const std::vector<ReliefTriangle>& triangles = maps.triangles.reliefTriangles;
  const std::vector<std::uint32_t> near = trianglesNearSurface(maps, view);
  Path path;
  for (std::size_t k = 0; k < near.size(); ++k) {
    if (!goesOnAt(checkpoint, k)) return false;
    const std::uint32_t i = near[k];
    const std::optional<double>& relief = maps.values.reliefs[i];
    if (!relief || !trianglePath(path, triangles[i], view)) continue;
    canvas.strokePath(path, strokeColour, 1);
    canvas.fillPath(path, opaque(reliefBandColour(*relief)));
  }
  const int size = labelPixelSize(view.currentFontSize);
  for (std::size_t k = 0; k < near.size(); ++k) {
    if (!goesOnAt(checkpoint, k)) return false;
    const std::uint32_t i = near[k];
    const std::optional<double>& relief = maps.values.reliefs[i];
    if (relief && labelMayShow(calculateTriangleCentroid(triangles[i]), *relief, size, view)) {
      drawTriangleBurdenReliefText(canvas, triangles[i], *relief, view, strokeColour);
    }
  }
  return true;
}

}  // namespace pelta
