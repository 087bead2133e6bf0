/*
 * Checks the drawing panel's typed fields, builds drawing entities one vertex per click, and finds
 * and removes picked vertices in the DrawingStores. DrawingToolState carries state between calls:
 * endDrawingEntity raises createNewEntity, and the next addDrawingVertex consumes it by naming a
 * fresh entity that later vertices join. getClickedPointInMap yields the ref kept as
 * selectedPoint. The deleteSelected functions check it with hasPick before acting, and afterwards
 * they drop it.
 */
#include "drawing/drawing_tools.h"

#include <cmath>

#include "model/colour.h"
#include "model/number_text.h"

namespace pelta {

namespace {

// entityNamePrefix indexes this by the kind's integer value, so the order must follow the
// DrawingKind enumerators.
constexpr std::string_view kPrefixes[] = {"pointObject", "lineObject", "polyObject", "circleObject",
                                          "textObject"};

// Whether a vertex is picked: a pick whose vertex has gone counts as none.
bool hasPick(const DrawingStores& stores, const DrawingToolState& tools) {
  return tools.selectedPoint && stores.find(*tools.selectedPoint) != nullptr;
}

bool usesLineWidth(DrawingKind kind) {
  return kind == DrawingKind::Line || kind == DrawingKind::Poly || kind == DrawingKind::Circle;
}

}  // namespace

std::variant<DrawingFields, DrawingFieldError> readDrawingFields(DrawingKind kind,
                                                                 const DrawingFieldTexts& texts) {
  DrawingFields fields;
  fields.elevation = readLeadingDecimal(texts.elevation);
  // A field that yields no finite number, including NaN or an infinity, is refused before any
  // later field is read.
  if (!std::isfinite(fields.elevation)) {
    return DrawingFieldError{"Invalid Elevation", "Elevation (z) must be a number of metres."};
  }
  if (!parseColour(texts.colour)) {
    return DrawingFieldError{"Invalid Colour",
                             "Colour must be a colour name or # followed by six hexadecimal "
                             "digits."};
  }
  fields.colour = texts.colour;
  if (usesLineWidth(kind)) {
    fields.lineWidth = readLeadingDecimal(texts.lineWidth);
    // Written as !(x > 0), so zero and negative widths fail too: "0" reads as 0 and gives the Line
    // Width error.
    if (!std::isfinite(fields.lineWidth) || !(fields.lineWidth > 0)) {
      return DrawingFieldError{"Invalid Line Width",
                               "Line Width must be a number of pixels above 0."};
    }
  }
  if (kind == DrawingKind::Circle) {
    fields.radius = readLeadingDecimal(texts.radius);
    if (!std::isfinite(fields.radius) || !(fields.radius > 0)) {
      return DrawingFieldError{"Invalid Radius", "Radius(m) must be a number of metres above 0."};
    }
  }
  // The note text is taken unchecked; a calculated note is evaluated only when shown.
  fields.text = texts.text;
  return fields;
}

std::string_view entityNamePrefix(DrawingKind kind) {
  return kPrefixes[static_cast<std::size_t>(kind)];
}

void endDrawingEntity(DrawingToolState& tools) { tools.createNewEntity = true; }

DrawingVertexRef addDrawingVertex(DrawingStores& stores, DrawingToolState& tools, DrawingKind kind,
                                  double worldX, double worldY, const DrawingFields& fields) {
  if (tools.createNewEntity) {
    // The name is the entity count plus one: with two line entities stored, the new one is
    // "lineObject3".
    tools.entityName =
        std::string(entityNamePrefix(kind)) + std::to_string(stores.map(kind).size() + 1);
    tools.createNewEntity = false;
  }
  // Null for a name not yet in the store; the vertex is then numbered 1.
  const DrawingEntity* entity = stores.map(kind).find(tools.entityName);
  DrawingVertex vertex;
  // An entity already holding 4 vertices gives the new vertex pointID "5".
  vertex.pointID = std::to_string((entity != nullptr ? entity->data.size() : 0) + 1);
  vertex.pointXLocation = worldX;
  vertex.pointYLocation = worldY;
  vertex.pointZLocation = fields.elevation;
  vertex.colour = fields.colour;
  // Fields that the kind does not use are left at the vertex's own defaults.
  if (usesLineWidth(kind)) vertex.lineWidth = fields.lineWidth;
  if (kind == DrawingKind::Circle) vertex.radius = fields.radius;
  if (kind == DrawingKind::Text) vertex.text = fields.text;
  return stores.appendVertex(kind, tools.entityName, std::move(vertex));
}

// The same as 20 / currentScale: at scale 2 the radius is 10 m, at scale 4 it is 5 m.
double drawingPickRadius(double currentScale) { return 10 / (currentScale / 2); }

std::optional<DrawingVertexRef> getClickedPointInMap(const DrawingStores& stores, DrawingKind kind,
                                                     double worldX, double worldY,
                                                     double currentScale) {
  const double radius = drawingPickRadius(currentScale);
  const DrawingMap& map = stores.map(kind);
  std::optional<std::pair<std::size_t, std::size_t>> nearest;
  // Starting at the radius itself means only vertices strictly inside it can win.
  double nearestDistance = radius;
  for (std::size_t e = 0; e < map.size(); ++e) {
    const std::vector<DrawingVertex>& data = map.entities()[e].data;
    for (std::size_t i = 0; i < data.size(); ++i) {
      const double distance =
          std::hypot(data[i].pointXLocation - worldX, data[i].pointYLocation - worldY);
      // Strictly nearer only: of equally near vertices the first stays.
      if (distance < nearestDistance) {
        nearestDistance = distance;
        nearest = {e, i};
      }
    }
  }
  if (!nearest) return std::nullopt;
  return stores.refAt(kind, nearest->first, nearest->second);
}

bool deletePointInMap(DrawingStores& stores, DrawingKind kind, const DrawingVertexRef& picked) {
  const DrawingVertex* found = stores.find(picked);
  if (found == nullptr) return false;
  const DrawingVertex target = *found;
  const DrawingMap& map = stores.map(kind);
  // The match is by field values and not by the ref, so the first vertex in store order with equal
  // values goes, even when it is not the one picked.
  for (std::size_t e = 0; e < map.size(); ++e) {
    const std::vector<DrawingVertex>& data = map.entities()[e].data;
    for (std::size_t i = 0; i < data.size(); ++i) {
      const DrawingVertex& v = data[i];
      if (v.pointID == target.pointID && v.entityName == target.entityName &&
          v.pointXLocation == target.pointXLocation && v.pointYLocation == target.pointYLocation) {
        return stores.removeVertex(stores.refAt(kind, e, i));
      }
    }
  }
  return false;
}

bool deleteObjectInMap(DrawingStores& stores, DrawingKind kind, const DrawingVertexRef& picked) {
  // Only an entity of this store can hold the picked record.
  if (picked.kind() != kind) return false;
  const DrawingEntity* entity = stores.entityOf(picked);
  if (entity == nullptr) return false;
  // Copied because entity points into the store that removeEntity changes.
  const std::string name = entity->entityName;
  return stores.removeEntity(kind, name);
}

bool deleteAllInMap(DrawingStores& stores, DrawingKind kind) { return stores.clear(kind); }

bool deleteSelectedPoint(DrawingStores& stores, DrawingToolState& tools, DrawingKind kind) {
  // Short-circuits, so a pick that removed nothing stays picked.
  if (!hasPick(stores, tools) || !deletePointInMap(stores, kind, *tools.selectedPoint))
    return false;
  tools.selectedPoint.reset();
  return true;
}

bool deleteSelectedObject(DrawingStores& stores, DrawingToolState& tools, DrawingKind kind) {
  if (!hasPick(stores, tools)) return false;
  const bool removed = deleteObjectInMap(stores, kind, *tools.selectedPoint);
  // The pick is dropped even when nothing was removed.
  tools.selectedPoint.reset();
  return removed;
}

bool deleteSelectedAll(DrawingStores& stores, DrawingToolState& tools, DrawingKind kind) {
  if (!hasPick(stores, tools)) return false;
  // The whole store of the kind is cleared; the pick only needs to exist, whatever it points at.
  const bool removed = deleteAllInMap(stores, kind);
  tools.selectedPoint.reset();
  return removed;
}

}  // namespace pelta
