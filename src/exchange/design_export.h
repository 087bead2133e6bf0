#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/surface_types.h"
#include "model/blast_hole.h"
#include "model/drawing_store.h"
#include "model/tie_sources.h"

namespace pelta {

// Everything of a design that leaves for CAD and GIS, as the plan shows it after the
// last time refresh.
struct DesignOutput {
  const HoleList& points;        // with their firing times
  const TieSources& tieSources;  // resolved for `points`
  const DrawingStores& drawings;
  const ContourLines& contourLinesArray;
  std::int64_t intervalAmount = 100;  // the step between contour levels, ms
  const std::vector<DirectionArrow>& directionArrows;
};

// The design as a DXF drawing, written by the GDAL/OGR DXF driver, in metres and with
// no coordinate system claimed:
//   per blast, layers "<blast> holes" (the collar as a 3D point and the collar-to-toe
//   line), "<blast> ties" (each tie from its source's collar to its hole's, in the
//   tie's colour, with its delay as text at its middle) and "<blast> labels" (the
//   hole ID as text at the collar);
//   "contours": each contour segment as a line at Z = its level in ms;
//   "first movement": each arrow as its closed outline;
//   each drawing on a layer named after it, in its colours.
// The driver writes a TEXT as MTEXT, a LINE as a two-vertex polyline and cannot write
// a CIRCLE: a circle leaves as a closed polyline within 1 cm of it, which the DXF
// reader takes back as the circle. Characters a DXF layer name cannot hold
// (< > / \ " : ; ? * | = ' and control characters) become "_".
// Throws ExchangeError when the library fails.
std::string designDXF(const DesignOutput& design);

// The design as a GeoPackage, with no coordinate system claimed (the mine grid):
// tables "holes" (3D collar points with the columns of the all-data report), "ties"
// (3D lines from source collar to hole collar), "contours" (lines with their level)
// and the drawings in "drawing points", "drawing lines", "drawing polygons",
// "drawing circles" (the circle within 1 cm as a polygon, with its centre and
// radius) and "drawing texts". Throws ExchangeError when the library fails.
std::string designGeoPackage(const DesignOutput& design);

// The suggested file names: "PELTA_DESIGN_<stamp>.dxf" and "PELTA_DESIGN_<stamp>.gpkg".
std::string dxfFileName(std::chrono::system_clock::time_point when);
std::string geoPackageFileName(std::chrono::system_clock::time_point when);

// A name as a DXF layer can carry it.
std::string dxfLayerName(std::string_view name);

// The corners of a circle as a closed line whose chords stay within 1 cm of it:
// at least 64, evenly spaced, the first at angle 0.
std::vector<Point3> circleCorners(double x, double y, double z, double radius);

}  // namespace pelta
