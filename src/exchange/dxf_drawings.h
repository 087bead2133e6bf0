#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "model/drawing_store.h"

namespace pelta {

// What reading a DXF met besides the drawings it gave.
struct DXFReadReport {
  // Entities not taken, by kind ("HATCH", "SOLID", ...), in the order first met.
  std::vector<std::pair<std::string, std::size_t>> skipped;
  std::size_t paperSpace = 0;  // entities of a paper-space layout
  std::size_t unreadable = 0;  // entities the DXF driver could not read
  // The units the file's header names ($INSUNITS) when they are not metres.
  std::optional<std::string> units;

  std::size_t skippedTotal() const;
};

// The drawings of a DXF, as one DrawingStores value, and what was left out.
//
// POINT gives a point; LINE, LWPOLYLINE and POLYLINE (2D or 3D) a line, or a polygon
// when closed; CIRCLE a circle; ARC, ELLIPSE, SPLINE and polyline bulges lines, as
// the driver tessellates them (arcs within 1 cm); TEXT and MTEXT a text note in plain
// text; INSERT is exploded through its block's transformation. A closed line whose
// corners are evenly spaced on a circle (24 or more) is taken as that circle, so the
// circles this program writes as polylines read back as circles. Every vertex keeps
// its Z and the entity's colour (true colour, ACI or its layer's). Entity names start
// with the DXF layer: points, circles and texts gather into one entity per layer
// ("Survey"), lines and polygons are one entity each ("Crest 1", "Crest 2").
struct DXFDrawings {
  DrawingStores drawings;
  DXFReadReport report;
};

// Why a file cannot be read as a DXF, as the end of a sentence ("it is empty").
struct DXFRefusal {
  std::string reason;
};

// Reads the bytes of a DXF file. A file that is empty, binary, a DWG, cut short or
// unreadable to the driver is refused as a whole.
std::variant<DXFDrawings, DXFRefusal> readDXFDrawings(std::string_view bytes);

// The value of $INSUNITS in the header of an ASCII DXF, when it has one.
std::optional<int> dxfHeaderUnits(std::string_view bytes);

// The name of an $INSUNITS value ("feet"); nothing for unitless (0) and metres (6).
std::optional<std::string> nonMetricUnitName(int insunits);

// The lines that tell the user what a read left out or how it took the file:
// the skipped entities counted by kind, and the units when not metres.
std::vector<std::string> dxfReportLines(const DXFReadReport& report);

// The drawings of `read` with the names they take beside `target`'s as new entities: a
// name the target's store already holds (or one given here before) gets " (2)",
// " (3)", ..., so that merging them appends nothing to a drawing already there.
// Entities without vertices are left out.
DrawingStores withNewNames(const DrawingStores& target, const DrawingStores& read);

}  // namespace pelta
