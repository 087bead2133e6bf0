#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "model/drawing_store.h"

namespace pelta {

// What the drawing tools remember between clicks.
struct DrawingToolState {
  std::string entityName;       // the entity under construction (empty before the first)
  bool createNewEntity = true;  // the next vertex added begins a new entity
  // The vertex picked for removal; it names nothing once that vertex has gone.
  std::optional<DrawingVertexRef> selectedPoint;
};

// The values a vertex takes from the drawing panel, as numbers.
struct DrawingFields {
  double elevation = 200;  // m
  std::string colour = "#FF0000";
  double lineWidth = 1;  // pixels
  double radius = 10;    // m
  std::string text = "Text";
};

// The drawing panel's fields as typed.
struct DrawingFieldTexts {
  std::string elevation = "200";
  std::string colour = "#FF0000";
  std::string lineWidth = "1";
  std::string radius = "10";
  std::string text = "Text";
};

// Why a click cannot add a vertex: the first field of the kind that cannot be used.
struct DrawingFieldError {
  std::string title;
  std::string text;
  bool operator==(const DrawingFieldError&) const = default;
};

// The fields a vertex of the kind reads, checked in panel order: the elevation must
// be a number, the colour one a plan can show, the line width (lines, polygons,
// circles) and the radius (circles) numbers above 0. The fields of other kinds are
// not looked at; a text note may be any text.
std::variant<DrawingFields, DrawingFieldError> readDrawingFields(DrawingKind kind,
                                                                 const DrawingFieldTexts& texts);

// "pointObject", "lineObject", "polyObject", "circleObject" or "textObject".
std::string_view entityNamePrefix(DrawingKind kind);

// A drawing switch turned on or off: the next vertex begins a new entity.
void endDrawingEntity(DrawingToolState& tools);

// Adds one vertex of the kind at a world position. A new entity is named by the
// kind's prefix and the number of entities in its store plus one; when an entity of
// that name exists already (after removals, or read from a file) the vertex joins it.
// The vertex is numbered one more than the vertices its entity holds.
DrawingVertexRef addDrawingVertex(DrawingStores& stores, DrawingToolState& tools, DrawingKind kind,
                                  double worldX, double worldY, const DrawingFields& fields);

// The pick radius in metres: 20 pixels at the scale.
double drawingPickRadius(double currentScale);

// The vertex of the kind's store nearest to a world position within the pick radius
// (plan distance; a vertex exactly at the radius is not picked), or nothing. Of equally
// near vertices the first in store order wins. Circles are picked by their centre and
// texts by their anchor.
std::optional<DrawingVertexRef> getClickedPointInMap(const DrawingStores& stores, DrawingKind kind,
                                                     double worldX, double worldY,
                                                     double currentScale);

// Removes from the kind's store the first vertex, in store order, with the picked
// vertex's pointID, entity name and plan position. Its entity stays, even empty.
bool deletePointInMap(DrawingStores& stores, DrawingKind kind, const DrawingVertexRef& picked);
// Removes from the kind's store the entity holding the picked vertex.
bool deleteObjectInMap(DrawingStores& stores, DrawingKind kind, const DrawingVertexRef& picked);
// Removes every entity of the kind's store.
bool deleteAllInMap(DrawingStores& stores, DrawingKind kind);

// The three removal buttons on the store of the removal mode that is on. Each does
// nothing without a picked vertex (or once the picked vertex has gone). "Point" forgets the pick once it removed a vertex;
// "Object" and "All" forget it in any case. They return whether anything was removed.
bool deleteSelectedPoint(DrawingStores& stores, DrawingToolState& tools, DrawingKind kind);
bool deleteSelectedObject(DrawingStores& stores, DrawingToolState& tools, DrawingKind kind);
bool deleteSelectedAll(DrawingStores& stores, DrawingToolState& tools, DrawingKind kind);

}  // namespace pelta
