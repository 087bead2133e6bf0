#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/surface_types.h"
#include "analysis/triangle_grid.h"

namespace pelta {

// An opaque colour as red, green and blue, 0 to 255.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

using SlopeTriangle = std::array<SlopeVertex, 3>;
using ReliefTriangle = std::array<ReliefVertex, 3>;

// Dip of the plane through a triangle's three collars, in degrees from the
// horizontal (0 for a level or degenerate triangle).
double getDipAngle(const SlopeTriangle& triangle);

// Timing relief of a triangle in ms/m: the spread of its firing times over the plan
// distance between its earliest and latest hole. Three holes firing together give 0
// (no relief at all). Nothing when a corner's hole has no firing time: such a
// triangle has no relief to show.
std::optional<double> getBurdenRelief(const ReliefTriangle& triangle);

// What the slope and relief maps show of each triangle, in the triangles' order.
struct SurfaceValues {
  std::vector<double> dips;                    // getDipAngle
  std::vector<std::optional<double>> reliefs;  // getBurdenRelief
};
SurfaceValues surfaceValues(const SurfaceTriangles& triangles);

// Everything the slope and relief maps draw from: the triangles, their values, and a
// grid that finds the ones in view.
struct SurfaceMaps {
  SurfaceTriangles triangles;
  SurfaceValues values;
  TriangleGrid grid;
  // Changes whenever the maps do, for a picture kept of them; 0 for maps made once,
  // whose picture is never kept.
  std::uint64_t version = 0;
};
SurfaceMaps surfaceMapsOf(SurfaceTriangles triangles);

// The mean of the three corners in plan.
PlanPoint calculateTriangleCentroid(const SlopeTriangle& triangle);
PlanPoint calculateTriangleCentroid(const ReliefTriangle& triangle);

// Fill colour of the slope band a dip falls in; a dip that is not a number takes the
// last band.
Rgb slopeBandColour(double dip);

// Fill colour of the relief band a relief value falls in.
Rgb reliefBandColour(double relief);

}  // namespace pelta
