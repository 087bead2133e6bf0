/*
 * Writes a blast design as a DXF or a GeoPackage through one FeatureWriter: holes with their ties
 * and labels, timing contours, first-movement arrows (DXF only) and the drawing entities.
 * designDXF runs the hole, timing and drawing writers in that order. They share one DXFLayers, so
 * each layer is added the first time its sanitised name comes up and reused after that; colours
 * and labels go out as PEN and LABEL style strings. designGeoPackage first adds fixed layers with
 * attribute field lists and then writes an attribute row beside each geometry, with null in place
 * of a number that is not finite. In both formats circles become polygons through circleCorners,
 * and ties run from the collar of the hole named by tieSources.
 */
#include "exchange/design_export.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "exchange/ogr_exchange.h"
#include "model/colour.h"
#include "model/number_text.h"
#include "model/time_stamp.h"
#include "view/hole_glyphs.h"

namespace pelta {

namespace {

// Text heights in metres: hole IDs at the collar, delays at the middle of a tie.
constexpr double kLabelHeight = 1.0;
constexpr double kDelayHeight = 0.8;
constexpr double kNoteHeight = 1.0;
// A circle leaves as at least this many chords, and more for a large one.
constexpr std::size_t kLeastCircleCorners = 64;
// Caps the corner count so that a huge radius cannot make an unbounded polygon.
constexpr std::size_t kMostCircleCorners = 100'000;
// The most that any chord may stray from its true arc.
constexpr double kChordTolerance = 0.01;  // metres

constexpr std::string_view kContourColour = "#FF00FF";
// Used for an arrow that has no colour of its own.
constexpr std::string_view kArrowColour = "#DAA520";

Point3 collarOf(const BlastHole& hole) {
  return {hole.startXLocation, hole.startYLocation, hole.startZLocation};
}
Point3 toeOf(const BlastHole& hole) {
  return {hole.endXLocation, hole.endYLocation, hole.endZLocation};
}

// Any colour that parseColour accepts comes out as uppercase #RRGGBB; an unreadable one gives
// nothing.
std::optional<std::string> hexColour(std::string_view text) {
  const std::optional<Colour> colour = parseColour(text);
  if (!colour) return std::nullopt;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex = "#";
  for (const std::uint8_t part : {colour->red, colour->green, colour->blue}) {
    // High nibble, then low: a part of 0xA5 gives 'A' then '5'.
    hex.push_back(kDigits[part >> 4]);
    hex.push_back(kDigits[part & 15]);
  }
  return hex;
}

std::string penStyle(std::string_view colourText) {
  const std::optional<std::string> hex = hexColour(colourText);
  // An unreadable colour gives an empty style, so the feature is written with no pen.
  return hex ? "PEN(c:" + *hex + ")" : std::string();
}

// A note's text with its line breaks (backslash and n) as real ones.
std::string plainNote(std::string_view note) {
  std::string text;
  text.reserve(note.size());
  for (std::size_t i = 0; i < note.size(); ++i) {
    // Only a backslash followed directly by n counts: "a\nb" as typed becomes two lines, and a
    // lone trailing backslash is kept.
    if (note[i] == '\\' && i + 1 < note.size() && note[i + 1] == 'n') {
      text.push_back('\n');
      ++i;
    } else {
      text.push_back(note[i]);
    }
  }
  return text;
}

// A LABEL style: the text (quotes and backslashes escaped), its height in metres,
// its anchor (1 bottom left, 5 centre) and colour.
std::string labelStyle(std::string_view text, double height, int anchor,
                       std::string_view colourText = {}) {
  std::string style = "LABEL(f:\"Arial\",t:\"";
  for (const char c : text) {
    // Escaping keeps a quote in the text from ending the t:"..." value early.
    if (c == '"' || c == '\\') style.push_back('\\');
    style.push_back(c);
  }
  style += "\",s:";
  appendNumberText(style, height);
  style += "g,p:";
  style += std::to_string(anchor);
  // An empty or unreadable colour leaves out the c: part.
  if (const std::optional<std::string> hex = hexColour(colourText)) style += ",c:" + *hex;
  style.push_back(')');
  return style;
}

std::string_view plainText(const CompactString& text) { return text.view(); }

// The layers of a DXF, made as they are first named.
class DXFLayers {
 public:
  explicit DXFLayers(FeatureWriter& writer) : writer_(writer) {}
  // Names that differ only in forbidden characters share one layer: "a/b" and "a:b" both map to
  // "a_b".
  std::size_t operator()(std::string_view name) {
    std::string layer = dxfLayerName(name);
    const auto it = layers_.find(layer);
    if (it != layers_.end()) return it->second;
    const std::size_t index = writer_.addLayer(layer, GeometryKind::Point, true);
    layers_.emplace(std::move(layer), index);
    return index;
  }

 private:
  FeatureWriter& writer_;
  std::unordered_map<std::string, std::size_t> layers_;
};

struct BlastLayers {
  std::size_t holes;
  std::size_t ties;
  std::size_t labels;
};

void writeHolesDXF(const DesignOutput& design, FeatureWriter& writer, DXFLayers& layers) {
  // Keys are views into the holes' names, so design.points must outlive this map. Each blast gets
  // three layers, made at its first hole.
  std::unordered_map<std::string_view, BlastLayers> blasts;
  std::string text;
  for (std::size_t i = 0; i < design.points.size(); ++i) {
    const BlastHole& hole = design.points[i];
    auto it = blasts.find(hole.entityName.view());
    if (it == blasts.end()) {
      const std::string blast(hole.entityName.view());
      it = blasts
               .emplace(hole.entityName.view(),
                        BlastLayers{layers(blast + " holes"), layers(blast + " ties"),
                                    layers(blast + " labels")})
               .first;
    }
    const BlastLayers& blast = it->second;
    const Point3 collar = collarOf(hole);
    const Point3 toe = toeOf(hole);
    writer.write(blast.holes, GeometryKind::Point, std::span(&collar, 1));
    // A hole whose toe equals its collar gets no zero-length line.
    if (collar.x != toe.x || collar.y != toe.y || collar.z != toe.z) {
      const Point3 line[] = {collar, toe};
      writer.write(blast.holes, GeometryKind::Line, line);
    }
    writer.write(blast.labels, GeometryKind::Point, std::span(&collar, 1), {},
                 labelStyle(hole.holeID.view(), kLabelHeight, 1));
    // Holes beyond the end of tieSources get no tie.
    const std::optional<std::size_t> source =
        i < design.tieSources.size() ? design.tieSources.sourceOf(i) : std::nullopt;
    if (!source || *source == i) continue;  // a start hole, or a tie from no hole
    const Point3 from = collarOf(design.points[*source]);
    const Point3 tie[] = {from, collar};
    writer.write(blast.ties, GeometryKind::Line, tie, {}, penStyle(hole.colourHexDecimal.view()));
    // The delay label sits centred (anchor 5) at the tie's midpoint, in the hole's colour.
    const Point3 middle{(from.x + collar.x) / 2, (from.y + collar.y) / 2, (from.z + collar.z) / 2};
    // One buffer is reused for every delay text.
    text.clear();
    appendIntegerText(text, hole.timingDelayMilliseconds);
    writer.write(blast.ties, GeometryKind::Point, std::span(&middle, 1), {},
                 labelStyle(text, kDelayHeight, 5, hole.colourHexDecimal.view()));
  }
}

void writeTimingDXF(const DesignOutput& design, FeatureWriter& writer, DXFLayers& layers) {
  if (!design.contourLinesArray.empty()) {
    const std::size_t contours = layers("contours");
    const std::string style = penStyle(kContourColour);
    for (std::size_t k = 0; k < design.contourLinesArray.size(); ++k) {
      // Contour set k lies at k times the interval: with an interval of 25, set 3 is drawn at z
      // 75.
      const double level = static_cast<double>(k) * static_cast<double>(design.intervalAmount);
      for (const ContourSegment& s : design.contourLinesArray[k]) {
        const Point3 line[] = {{s.start.x, s.start.y, level}, {s.end.x, s.end.y, level}};
        writer.write(contours, GeometryKind::Line, line, {}, style);
      }
    }
  }
  if (!design.directionArrows.empty()) {
    const std::size_t arrows = layers("first movement");
    for (const DirectionArrow& arrow : design.directionArrows) {
      const std::array<SurfacePoint, 7> corners = directionArrowOutline(
          {arrow.startX, arrow.startY}, {arrow.endX, arrow.endY}, arrow.size / 4);
      std::array<Point3, 7> outline;
      std::ranges::transform(corners, outline.begin(), [](const SurfacePoint& p) {
        return Point3{p.x, p.y, 0};
      });
      // The seven-corner outline is laid flat at z 0.
      writer.write(arrows, GeometryKind::Polygon, outline, {},
                   penStyle(arrow.colour.empty() ? kArrowColour : arrow.colour));
    }
  }
}

Point3 vertexPoint(const DrawingVertex& v) {
  return {v.pointXLocation, v.pointYLocation, v.pointZLocation};
}

// Rejects zero, negative, NaN and infinite radii, since NaN > 0 is false.
bool drawableCircle(const DrawingVertex& v) { return v.radius > 0 && std::isfinite(v.radius); }

void writeDrawingsDXF(const DrawingStores& drawings, FeatureWriter& writer, DXFLayers& layers) {
  std::vector<Point3> corners;
  for (const DrawingKind kind : kDrawingWriteOrder) {
    for (const DrawingEntity& entity : drawings.map(kind)) {
      // An empty entity is skipped before its layer is named, so it creates no layer.
      if (entity.data.empty()) continue;
      const std::size_t layer = layers(entity.entityName);
      switch (kind) {
        case DrawingKind::Point:
          for (const DrawingVertex& v : entity.data) {
            const Point3 p = vertexPoint(v);
            writer.write(layer, GeometryKind::Point, std::span(&p, 1), {},
                         penStyle(v.colour.view()));
          }
          break;
        case DrawingKind::Line:
        case DrawingKind::Poly:
          // A line needs two corners to be one; a single corner draws nothing.
          if (entity.data.size() < 2) break;
          corners.clear();
          for (const DrawingVertex& v : entity.data) corners.push_back(vertexPoint(v));
          writer.write(layer,
                       kind == DrawingKind::Line ? GeometryKind::Line : GeometryKind::Polygon,
                       corners, {}, penStyle(entity.data.front().colour.view()));
          break;
        case DrawingKind::Circle:
          for (const DrawingVertex& v : entity.data) {
            if (!drawableCircle(v)) continue;
            corners = circleCorners(v.pointXLocation, v.pointYLocation, v.pointZLocation, v.radius);
            writer.write(layer, GeometryKind::Polygon, corners, {}, penStyle(v.colour.view()));
          }
          break;
        case DrawingKind::Text:
          for (const DrawingVertex& v : entity.data) {
            const Point3 p = vertexPoint(v);
            writer.write(layer, GeometryKind::Point, std::span(&p, 1), {},
                         labelStyle(plainNote(plainText(v.text)), kNoteHeight, 1, v.colour.view()));
          }
          break;
      }
    }
  }
}

FieldValue numberOrNull(double value) {
  // NaN or an infinity becomes a null field, not a number a GIS could not store.
  return std::isfinite(value) ? FieldValue(value) : FieldValue();
}

void writeHolesGeoPackage(const DesignOutput& design, FeatureWriter& writer) {
  static constexpr FieldSpec kHoleFields[] = {
      {"entityName", FieldType::String},
      {"holeID", FieldType::String},
      {"startXLocation", FieldType::Real},
      {"startYLocation", FieldType::Real},
      {"startZLocation", FieldType::Real},
      {"endXLocation", FieldType::Real},
      {"endYLocation", FieldType::Real},
      {"endZLocation", FieldType::Real},
      {"holeDiameter", FieldType::Real},
      {"holeType", FieldType::String},
      {"fromHoleID", FieldType::String},
      {"timingDelayMilliseconds", FieldType::Integer},
      {"colourHexDecimal", FieldType::String},
      {"holeLengthCalculated", FieldType::Real},
      {"holeAngle", FieldType::Real},
      {"holeBearing", FieldType::Real},
      {"initiationTime", FieldType::Integer},
      {"measuredLength", FieldType::Real},
      {"measuredLengthTimeStamp", FieldType::String},
      {"measuredMass", FieldType::Real},
      {"measuredMassTimeStamp", FieldType::String},
      {"measuredComment", FieldType::String},
      {"measuredCommentTimeStamp", FieldType::String},
  };
  static constexpr FieldSpec kTieFields[] = {
      {"entityName", FieldType::String},       {"holeID", FieldType::String},
      {"fromHoleID", FieldType::String},       {"timingDelayMilliseconds", FieldType::Integer},
      {"colourHexDecimal", FieldType::String},
  };
  // Each row of values must follow the order of its layer's field list.
  const std::size_t holes = writer.addLayer("holes", GeometryKind::Point, true, kHoleFields);
  const std::size_t ties = writer.addLayer("ties", GeometryKind::Line, true, kTieFields);
  for (std::size_t i = 0; i < design.points.size(); ++i) {
    const BlastHole& h = design.points[i];
    const Point3 collar = collarOf(h);
    const FieldValue values[] = {
        h.entityName.view(),
        h.holeID.view(),
        h.startXLocation,
        h.startYLocation,
        h.startZLocation,
        h.endXLocation,
        h.endYLocation,
        h.endZLocation,
        numberOrNull(h.holeDiameter),
        h.holeType.view(),
        h.fromHoleID.view(),
        h.timingDelayMilliseconds,
        h.colourHexDecimal.view(),
        numberOrNull(h.holeLengthCalculated),
        numberOrNull(h.holeAngle),
        numberOrNull(h.holeBearing),
        h.holeTime ? FieldValue(*h.holeTime) : FieldValue(),
        numberOrNull(h.measuredLength),
        h.measuredLengthTimeStamp.view(),
        numberOrNull(h.measuredMass),
        h.measuredMassTimeStamp.view(),
        h.measuredComment.view(),
        h.measuredCommentTimeStamp.view(),
    };
    writer.write(holes, GeometryKind::Point, std::span(&collar, 1), values);
    const std::optional<std::size_t> source =
        i < design.tieSources.size() ? design.tieSources.sourceOf(i) : std::nullopt;
    // The same rule as the DXF: no tie for a start hole, a hole without a source, or a hole beyond
    // tieSources.
    if (!source || *source == i) continue;
    const Point3 line[] = {collarOf(design.points[*source]), collar};
    const FieldValue tie[] = {h.entityName.view(), h.holeID.view(), h.fromHoleID.view(),
                              h.timingDelayMilliseconds, h.colourHexDecimal.view()};
    writer.write(ties, GeometryKind::Line, line, tie);
  }
}

void writeContoursGeoPackage(const DesignOutput& design, FeatureWriter& writer) {
  static constexpr FieldSpec kFields[] = {{"level", FieldType::Integer}};
  const std::size_t contours = writer.addLayer("contours", GeometryKind::Line, false, kFields);
  for (std::size_t k = 0; k < design.contourLinesArray.size(); ++k) {
    // The level is stored as an attribute and the line itself at z 0: set 2 at an interval of 10
    // has level 20.
    const FieldValue level[] = {static_cast<std::int64_t>(k) * design.intervalAmount};
    for (const ContourSegment& s : design.contourLinesArray[k]) {
      const Point3 line[] = {{s.start.x, s.start.y, 0}, {s.end.x, s.end.y, 0}};
      writer.write(contours, GeometryKind::Line, line, level);
    }
  }
}

void writeDrawingsGeoPackage(const DrawingStores& drawings, FeatureWriter& writer) {
  static constexpr FieldSpec kPointFields[] = {{"entityName", FieldType::String},
                                               {"pointID", FieldType::String},
                                               {"colour", FieldType::String}};
  static constexpr FieldSpec kLineFields[] = {{"entityName", FieldType::String},
                                              {"colour", FieldType::String},
                                              {"lineWidth", FieldType::Real}};
  static constexpr FieldSpec kCircleFields[] = {
      {"entityName", FieldType::String},   {"pointID", FieldType::String},
      {"pointXLocation", FieldType::Real}, {"pointYLocation", FieldType::Real},
      {"pointZLocation", FieldType::Real}, {"radius", FieldType::Real},
      {"lineWidth", FieldType::Real},      {"colour", FieldType::String}};
  static constexpr FieldSpec kTextFields[] = {{"entityName", FieldType::String},
                                              {"pointID", FieldType::String},
                                              {"text", FieldType::String},
                                              {"colour", FieldType::String}};
  // All five layers are added, in this order, even when a store is empty.
  const std::size_t points =
      writer.addLayer("drawing points", GeometryKind::Point, true, kPointFields);
  const std::size_t lines = writer.addLayer("drawing lines", GeometryKind::Line, true, kLineFields);
  const std::size_t polygons =
      writer.addLayer("drawing polygons", GeometryKind::Polygon, true, kLineFields);
  const std::size_t circles =
      writer.addLayer("drawing circles", GeometryKind::Polygon, true, kCircleFields);
  const std::size_t texts =
      writer.addLayer("drawing texts", GeometryKind::Point, true, kTextFields);
  std::vector<Point3> corners;
  std::string note;
  for (const DrawingKind kind : kDrawingWriteOrder) {
    for (const DrawingEntity& entity : drawings.map(kind)) {
      const std::string_view name = entity.entityName;
      switch (kind) {
        case DrawingKind::Point:
          for (const DrawingVertex& v : entity.data) {
            const Point3 p = vertexPoint(v);
            const FieldValue values[] = {name, v.pointID.view(), v.colour.view()};
            writer.write(points, GeometryKind::Point, std::span(&p, 1), values);
          }
          break;
        case DrawingKind::Line:
        case DrawingKind::Poly: {
          // A line needs 2 corners and a polygon 3 to be a geometry a GIS accepts.
          const std::size_t least = kind == DrawingKind::Line ? 2 : 3;
          if (entity.data.size() < least) break;
          corners.clear();
          for (const DrawingVertex& v : entity.data) corners.push_back(vertexPoint(v));
          const DrawingVertex& first = entity.data.front();
          // The line or polygon takes the first vertex's colour and line width.
          const FieldValue values[] = {name, first.colour.view(), numberOrNull(first.lineWidth)};
          writer.write(kind == DrawingKind::Line ? lines : polygons,
                       kind == DrawingKind::Line ? GeometryKind::Line : GeometryKind::Polygon,
                       corners, values);
          break;
        }
        case DrawingKind::Circle:
          for (const DrawingVertex& v : entity.data) {
            if (!drawableCircle(v)) continue;
            corners = circleCorners(v.pointXLocation, v.pointYLocation, v.pointZLocation, v.radius);
            const FieldValue values[] = {name,
                                         v.pointID.view(),
                                         v.pointXLocation,
                                         v.pointYLocation,
                                         v.pointZLocation,
                                         v.radius,
                                         numberOrNull(v.lineWidth),
                                         v.colour.view()};
            writer.write(circles, GeometryKind::Polygon, corners, values);
          }
          break;
        case DrawingKind::Text:
          for (const DrawingVertex& v : entity.data) {
            const Point3 p = vertexPoint(v);
            // The buffer is reassigned only after write, while the view into it in values is still
            // in use.
            note = plainNote(v.text.view());
            const FieldValue values[] = {name, v.pointID.view(), std::string_view(note),
                                         v.colour.view()};
            writer.write(texts, GeometryKind::Point, std::span(&p, 1), values);
          }
          break;
      }
    }
  }
}

}  // namespace

// Replaces control characters and the listed punctuation with '_', and turns an empty name into
// "_": "Blast 1: holes" becomes "Blast 1_ holes".
std::string dxfLayerName(std::string_view name) {
  std::string layer;
  layer.reserve(name.size());
  for (const char c : name) {
    // The cast keeps bytes at or above 128, such as UTF-8 letters, from being read as negative and
    // so replaced.
    const bool forbidden = static_cast<unsigned char>(c) < 32 ||
                           std::string_view("<>/\\\":;?*|='").find(c) != std::string_view::npos;
    layer.push_back(forbidden ? '_' : c);
  }
  return layer.empty() ? "_" : layer;
}

std::vector<Point3> circleCorners(double x, double y, double z, double radius) {
  std::size_t count = kLeastCircleCorners;
  // At or below half the tolerance, 1 - tolerance / radius falls to -1 or less, where acos has no
  // real answer, so the fixed count is kept.
  if (radius > kChordTolerance / 2) {
    // A chord over an angle of 2a lies at most r (1 - cos a) from its arc.
    const double half = std::acos(1 - kChordTolerance / radius);
    // At radius 10, acos(0.999) ≈ 0.0447, pi over that is ≈ 70.2, giving 71 corners. At radius 1,
    // the 23 needed are raised to 64.
    const double needed = std::ceil(std::numbers::pi / half);
    // std::min before the cast keeps a huge count from overflowing the conversion to size_t.
    count = std::clamp(static_cast<std::size_t>(std::min(needed, 1e9)), kLeastCircleCorners,
                       kMostCircleCorners);
  }
  std::vector<Point3> corners;
  corners.reserve(count);
  // Corners run counter-clockwise from angle 0, and the first is not repeated at the end.
  for (std::size_t i = 0; i < count; ++i) {
    const double angle = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
    corners.push_back({x + radius * std::cos(angle), y + radius * std::sin(angle), z});
  }
  return corners;
}

std::string designDXF(const DesignOutput& design) {
  FeatureWriter writer(VectorFormat::DXF);
  DXFLayers layers(writer);
  // Layers are created in call order: the blasts' layers first, then contours and arrows, then
  // drawings.
  writeHolesDXF(design, writer, layers);
  writeTimingDXF(design, writer, layers);
  writeDrawingsDXF(design.drawings, writer, layers);
  return writer.finish();
}

std::string designGeoPackage(const DesignOutput& design) {
  // The GeoPackage carries no first-movement arrows.
  FeatureWriter writer(VectorFormat::GeoPackage);
  writeHolesGeoPackage(design, writer);
  writeContoursGeoPackage(design, writer);
  writeDrawingsGeoPackage(design.drawings, writer);
  return writer.finish();
}

std::string dxfFileName(std::chrono::system_clock::time_point when) {
  return "PELTA_DESIGN_" + fileNameStamp(when) + ".dxf";
}

std::string geoPackageFileName(std::chrono::system_clock::time_point when) {
  return "PELTA_DESIGN_" + fileNameStamp(when) + ".gpkg";
}

}  // namespace pelta
