/*
 * Turns the bytes of an ASCII DXF into drawing entities and a report of what was left out.
 * readDXFDrawings first refuses files that are empty, binary, a DWG or cut short. It then has
 * readFeatures pass every driver feature to a DrawingCollector, which names the entity kind from
 * its subclass markers or its shape, maps that kind to a point, text, line or circle, and appends
 * vertices to the DrawingStores it fills. After the read, the header's $INSUNITS is looked up
 * separately by walking code/value line pairs. dxfReportLines turns the report into sentences, and
 * withNewNames renames read entities so that merging them only creates new entities.
 */
#include "exchange/dxf_drawings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "exchange/ogr_exchange.h"

namespace pelta {

namespace {

// The driver as this reader wants it: blocks exploded entity by entity (each keeps its
// own kind and colour), escape sequences turned into text, and arcs, ellipses and
// bulges cut into chords at most 4 degrees and 1.1 m long, which keeps every chord
// within 1 cm of its curve at any radius.
constexpr LibrarySetting kReadSettings[] = {
    {"DXF_INLINE_BLOCKS", "TRUE"},
    {"DXF_MERGE_BLOCK_GEOMETRIES", "FALSE"},
    {"DXF_TRANSLATE_ESCAPE_SEQUENCES", "TRUE"},
    {"OGR_ARC_STEPSIZE", "4"},
    {"OGR_ARC_MAX_GAP", "1.1"},
};

// The enumerators are positions in kFieldNames, so the two lists must keep the same order.
// readFeatures resolves each name to a field index per layer, and a layer without that field reads
// it as empty.
enum DXFField : std::size_t { kLayerField, kPaperSpaceField, kSubClassesField, kTextField };
constexpr std::string_view kFieldNames[] = {"Layer", "PaperSpace", "SubClasses", "Text"};

// The least number of evenly spaced corners that makes a closed line a circle.
constexpr std::size_t kCircleCorners = 24;

// Strips blanks, NUL and the other listed control character from both ends. An all-blank text
// becomes empty, which refusalOf takes as an empty file.
std::string_view trimmed(std::string_view text) {
  const auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0' || c == '\x1a';
  };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// Walks the lines of a text from its start.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}
  // Each call gives the next line trimmed, so " 0\r" compares equal to "0", and after the last
  // line it gives nothing. A text ending in '\n' gives no empty line after it, because at_ then
  // equals the size.
  std::optional<std::string_view> next() {
    if (at_ >= text_.size()) return std::nullopt;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    const std::string_view line = text_.substr(at_, end - at_);
    at_ = end + 1;
    return trimmed(line);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The last two non-blank lines: a complete DXF ends with the group "0" "EOF".
bool endsWithEndOfFile(std::string_view bytes) {
  // Example: "...\n  0\nEOF\r\n" trims to end in "EOF", and the line before it, trimmed, is "0",
  // so the file counts as complete. Anything but blanks after EOF makes it incomplete.
  std::string_view rest = trimmed(bytes);
  if (!rest.ends_with("EOF")) return false;
  rest.remove_suffix(3);
  const std::size_t lineBreak = rest.find_last_of('\n');
  if (lineBreak == std::string_view::npos) return false;
  rest = trimmed(rest.substr(0, lineBreak));
  const std::size_t before = rest.find_last_of('\n');
  // When "0" stands on the first line there is no newline before it, and the whole remaining text
  // is the group code.
  return trimmed(before == std::string_view::npos ? rest : rest.substr(before + 1)) == "0";
}

// Needs both the "AC" start and a NUL byte within the first 128 bytes, so a text file that happens
// to begin with "AC" is not taken for a DWG.
bool looksLikeDWG(std::string_view bytes) {
  // DWG files begin with their version, "AC1015" and the like, and are binary.
  if (bytes.size() < 6 || !bytes.starts_with("AC")) return false;
  const std::string_view head = bytes.substr(0, std::min<std::size_t>(bytes.size(), 128));
  return head.find('\0') != std::string_view::npos;
}

// The checks run from most to least specific. A binary DXF or a DWG would also lack the closing
// "0" "EOF", and checking for them first gives the user the more useful reason.
std::optional<DXFRefusal> refusalOf(std::string_view bytes) {
  if (trimmed(bytes).empty()) return DXFRefusal{"it is empty"};
  if (bytes.starts_with("AutoCAD Binary DXF")) {
    return DXFRefusal{
        "it is a binary DXF, which the DXF reader cannot read; save it from the CAD program as "
        "an ASCII DXF"};
  }
  if (looksLikeDWG(bytes)) {
    return DXFRefusal{
        "it is a DWG drawing with a .dxf name, not a DXF; save it from the CAD program as DXF"};
  }
  if (!endsWithEndOfFile(bytes)) {
    return DXFRefusal{
        "it ends before the end-of-file mark of a DXF, so part of it is missing (a copy or "
        "download cut short?)"};
  }
  return std::nullopt;
}

// The DXF entity kind a feature came from, by the subclass markers the driver reports
// ("AcDbEntity:AcDbCircle:AcDbArc" is an ARC). Files without markers (R12) are told
// apart by their geometry.
std::string entityKind(std::string_view subClasses, FeatureShape shape, bool hasLabel) {
  struct Marker {
    std::string_view subClass;
    std::string_view kind;
  };
  // Specific markers first: an ARC also carries the CIRCLE marker, and so on.
  static constexpr Marker kMarkers[] = {
      {"AcDbMText", "MTEXT"},
      {"AcDbAttributeDefinition", "ATTDEF"},
      {"AcDbAttribute", "ATTRIB"},
      {"AcDbText", "TEXT"},
      {"AcDbArc", "ARC"},
      {"AcDbCircle", "CIRCLE"},
      {"AcDbEllipse", "ELLIPSE"},
      {"AcDbSpline", "SPLINE"},
      {"AcDbPolyFaceMesh", "POLYFACE MESH"},
      {"AcDbPolygonMesh", "POLYGON MESH"},
      {"AcDb2dPolyline", "POLYLINE"},
      {"AcDb3dPolyline", "POLYLINE"},
      {"AcDbPolyline", "LWPOLYLINE"},
      {"AcDbLine", "LINE"},
      {"AcDbPoint", "POINT"},
      {"AcDbDimension", "DIMENSION"},
      {"AcDbMLeader", "MULTILEADER"},
      {"AcDbLeader", "LEADER"},
      {"AcDbHatch", "HATCH"},
      {"AcDbTrace", "SOLID"},
      {"AcDbFace", "3DFACE"},
      {"AcDbBlockReference", "INSERT"},
      {"AcDbRay", "RAY"},
      {"AcDbXline", "XLINE"},
      {"AcDbModelerGeometry", "3DSOLID"},
      {"AcDbRasterImage", "IMAGE"},
      {"AcDbViewport", "VIEWPORT"},
  };
  // R12 files carry no subclass markers, so only a non-empty list is matched against the table.
  if (!subClasses.empty()) {
    for (const Marker& marker : kMarkers) {
      // Whole markers only: "AcDbText" must not match "AcDbTextStyle".
      std::size_t at = 0;
      // Example: in "AcDbEntity:AcDbTextStyle" the "AcDbText" hit ends at 'S', not at ':' or the
      // end. The search therefore moves past it and finds no whole marker.
      while ((at = subClasses.find(marker.subClass, at)) != std::string_view::npos) {
        const std::size_t end = at + marker.subClass.size();
        if ((at == 0 || subClasses[at - 1] == ':') &&
            (end == subClasses.size() || subClasses[end] == ':')) {
          return std::string(marker.kind);
        }
        at = end;
      }
    }
    // An entity the table does not know: its last marker, without "AcDb".
    std::string_view last = subClasses.substr(subClasses.rfind(':') + 1);
    if (last.starts_with("AcDb")) last.remove_prefix(4);
    std::string kind(last);
    for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return kind.empty() ? "unknown entity" : kind;
  }
  // Without markers, a point with a LABEL style is a TEXT and any other point a POINT. Polygons
  // and other shapes get names useOf does not list, so they end up counted as skipped.
  switch (shape) {
    case FeatureShape::Point:
      return hasLabel ? "TEXT" : "POINT";
    case FeatureShape::Line:
      return "LINE";
    case FeatureShape::Polygon:
      return "filled area";
    case FeatureShape::None:
    case FeatureShape::Other:
      break;
  }
  return "unknown entity";
}

enum class Use { Point, Text, Line, Circle, Skip };

// Kinds outside this table, such as HATCH, DIMENSION, ATTDEF or the fallback names of entityKind,
// give Skip and are counted by kind.
Use useOf(std::string_view kind) {
  static constexpr std::pair<std::string_view, Use> kUses[] = {
      {"POINT", Use::Point},   {"TEXT", Use::Text},     {"MTEXT", Use::Text},
      {"ATTRIB", Use::Text},   {"LINE", Use::Line},     {"LWPOLYLINE", Use::Line},
      {"POLYLINE", Use::Line}, {"ARC", Use::Line},      {"ELLIPSE", Use::Line},
      {"SPLINE", Use::Line},   {"CIRCLE", Use::Circle},
  };
  for (const auto& [name, use] : kUses) {
    if (name == kind) return use;
  }
  return Use::Skip;
}

// Gives -1 for any character that is not a hex digit, which styleColour turns into black.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour of a style string, c:#rrggbb (the pen or the label), as "#RRGGBB".
std::string styleColour(std::string_view style) {
  // Upper-case digits, so "#ff8000" and "#FF8000" come out alike.
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Example: "PEN(c:#ff8000,w:2px)" gives "#FF8000". In "BRUSH(fc:#00ff00)" the match is preceded
  // by 'f' and passed over, leaving black.
  for (std::size_t at = style.find("c:#"); at != std::string_view::npos;
       at = style.find("c:#", at + 1)) {
    // "fc:" is a brush's fill; "bc:" a background.
    if (at > 0 && std::isalpha(static_cast<unsigned char>(style[at - 1]))) continue;
    const std::string_view hex = style.substr(at + 3, 6);
    // Fewer than six characters after "c:#" ends the search with black. A non-hex digit in the
    // first match taken also gives black.
    if (hex.size() < 6) break;
    std::string colour = "#";
    for (const char c : hex) {
      const int digit = hexDigit(c);
      if (digit < 0) return "#000000";
      colour.push_back(kDigits[digit]);
    }
    return colour;
  }
  return "#000000";
}

// The text of a LABEL style, t:"...", with its escapes undone.
std::string labelText(std::string_view style) {
  // Example: LABEL(t:"A\"B") gives A"B. A backslash keeps the next character whatever it is, the
  // first unescaped quote ends the text, and a text without a closing quote runs to the end of the
  // style.
  const std::size_t at = style.find("t:\"");
  if (at == std::string_view::npos) return {};
  std::string text;
  for (std::size_t i = at + 3; i < style.size(); ++i) {
    if (style[i] == '\\' && i + 1 < style.size()) {
      text.push_back(style[++i]);
    } else if (style[i] == '"') {
      break;
    } else {
      text.push_back(style[i]);
    }
  }
  return text;
}

// A note as the drawings keep it: line breaks as the two characters backslash and n.
std::string noteText(std::string_view text) {
  // Example: "North\r\nwall" becomes "North\nwall" with a literal backslash and n, since carriage
  // returns are dropped.
  std::string note;
  note.reserve(text.size());
  for (const char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      note += "\\n";
    } else {
      note.push_back(c);
    }
  }
  return note;
}

// The centre and radius fitCircle finds, in the file's own units, with z taken from the first
// corner.
struct Circle {
  double x = 0;
  double y = 0;
  double z = 0;
  double radius = 0;
};

// The circle a closed ring of evenly spaced corners lies on, or nothing.
std::optional<Circle> fitCircle(const std::vector<Point3>& ring) {
  // Needs at least 24 corners plus the repeated first one, so a closed square or hexagon is never
  // taken for a circle.
  if (ring.size() < kCircleCorners + 1) return std::nullopt;
  const std::size_t n = ring.size() - 1;  // the last repeats the first
  Circle circle;
  for (std::size_t i = 0; i < n; ++i) {
    circle.x += ring[i].x;
    circle.y += ring[i].y;
  }
  // The centre is the mean of the corners, which for evenly spaced corners on a circle is its
  // centre. The radius is then the mean distance of the corners from it.
  circle.x /= static_cast<double>(n);
  circle.y /= static_cast<double>(n);
  circle.z = ring.front().z;
  for (std::size_t i = 0; i < n; ++i) {
    circle.radius += std::hypot(ring[i].x - circle.x, ring[i].y - circle.y);
  }
  circle.radius /= static_cast<double>(n);
  if (!(circle.radius > 0)) return std::nullopt;
  // Coordinates come as 15 significant digits: a micrometre, and a little more for
  // the mine grid's large numbers.
  const double tolerance = 1e-6 + 1e-9 * circle.radius;
  // Every chord is compared with the first. Example: a radius of 10 m gives a tolerance of 1.01e-6
  // m. Each corner must then lie within that of the mean radius and each chord within 2.02e-6 m of
  // the first chord, with one Z throughout.
  const double chord = std::hypot(ring[1].x - ring[0].x, ring[1].y - ring[0].y);
  for (std::size_t i = 0; i < n; ++i) {
    const double r = std::hypot(ring[i].x - circle.x, ring[i].y - circle.y);
    // i + 1 reaches n, the repeated first corner, so the closing chord is checked too.
    const double c = std::hypot(ring[i + 1].x - ring[i].x, ring[i + 1].y - ring[i].y);
    if (std::fabs(r - circle.radius) > tolerance || std::fabs(c - chord) > 2 * tolerance ||
        std::fabs(ring[i].z - circle.z) > tolerance) {
      return std::nullopt;
    }
  }
  return circle;
}

// Whether a line ends where it begins: a closed polyline, or a circle the driver cut
// into chords, whose last corner may differ from its first in the last digit.
bool closesOnItself(const std::vector<Point3>& line) {
  // A line of fewer than three corners is never taken as closed.
  if (line.size() < 3) return false;
  const Point3& a = line.front();
  const Point3& b = line.back();
  const auto near = [](double u, double v) {
    // The tolerance is relative: at an easting of 500000 the ends may differ by 5e-7, and at
    // coordinates below 1 by 1e-12.
    return std::fabs(u - v) <= 1e-12 * std::max({1.0, std::fabs(u), std::fabs(v)});
  };
  return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

// Fills one DXFDrawings from the features of one read, in the order the driver gives them. Its
// counters make entity names and vertex IDs, so one collector must serve the whole read.
class DrawingCollector {
 public:
  explicit DrawingCollector(DXFDrawings& out) : out_(out) {}

  // Paper-space entities are only counted. A feature that maps to no use, or whose geometry does
  // not fit its use (a TEXT that is not a point, or an empty text), is counted as skipped under
  // its kind.
  void take(const FeatureView& feature) {
    if (feature.field(kPaperSpaceField) == "1") {
      ++out_.report.paperSpace;
      return;
    }
    std::string layer(feature.field(kLayerField));
    if (layer.empty()) layer.push_back('0');  // DXF's default layer
    const std::string_view style = feature.style();
    const FeatureShape shape = feature.shape();
    const std::string kind =
        entityKind(feature.field(kSubClassesField), shape, style.starts_with("LABEL("));
    const Use use = useOf(kind);
    if (use == Use::Skip || !takeShape(feature, use, layer, style)) skip(kind);
  }

 private:
  // Gives false when the shape does not suit the use, so the caller counts the entity as skipped.
  // Gives true once it has added something or has found only empty parts.
  bool takeShape(const FeatureView& feature, Use use, const std::string& layer,
                 std::string_view style) {
    const FeatureShape shape = feature.shape();
    const std::string colour = styleColour(style);
    if (use == Use::Point || use == Use::Text) {
      if (shape != FeatureShape::Point) return false;
      // A point's only part holds one point, which front() reads.
      feature.part(0, points_);
      DrawingVertex vertex = vertexAt(points_.front(), colour);
      if (use == Use::Text) {
        std::string text(feature.field(kTextField));
        // An empty Text field falls back to the label text in the style.
        if (text.empty()) text = labelText(style);
        text = noteText(text);
        if (text.empty()) return false;
        vertex.text = text;
        addToLayerEntity(DrawingKind::Text, layer, std::move(vertex));
      } else {
        addToLayerEntity(DrawingKind::Point, layer, std::move(vertex));
      }
      return true;
    }
    if (shape != FeatureShape::Line) return false;
    // Each part of a multi-line feature becomes its own entity. part() clears points_ first, so an
    // empty part is simply passed over.
    for (std::size_t p = 0; p < feature.partCount(); ++p) {
      feature.part(p, points_);
      if (points_.empty()) continue;
      const bool closed = closesOnItself(points_);
      if (closed) {
        // A closed line that fits a circle becomes one circle vertex on the layer's entity instead
        // of a polygon.
        if (const std::optional<Circle> circle = fitCircle(points_)) {
          DrawingVertex vertex = vertexAt({circle->x, circle->y, circle->z}, colour);
          vertex.radius = circle->radius;
          addToLayerEntity(DrawingKind::Circle, layer, std::move(vertex));
          continue;
        }
      }
      // The repeated closing corner is dropped, and the Poly kind alone marks the polygon as
      // closed.
      if (closed) points_.pop_back();
      const DrawingKind drawingKind = closed ? DrawingKind::Poly : DrawingKind::Line;
      // Lines and polygons are numbered separately per layer. Two closed polylines and one open
      // one on "Crest" become polygons "Crest 1" and "Crest 2" and line "Crest 1".
      const std::string name =
          layer + " " + std::to_string(++numbered_[nameKey(drawingKind, layer)]);
      std::size_t id = 0;
      for (const Point3& point : points_) {
        DrawingVertex vertex = vertexAt(point, colour);
        // Vertex IDs restart at 1 in each line or polygon.
        vertex.pointID = std::to_string(++id);
        out_.drawings.appendVertex(drawingKind, name, std::move(vertex));
      }
    }
    return true;
  }

  // Every vertex gets width 1 and the entity's colour, which is black when the style names none.
  static DrawingVertex vertexAt(const Point3& point, const std::string& colour) {
    DrawingVertex vertex;
    vertex.pointXLocation = point.x;
    vertex.pointYLocation = point.y;
    vertex.pointZLocation = point.z;
    vertex.lineWidth = 1;
    vertex.colour = colour;
    return vertex;
  }

  // Keys join the kind's type name and the layer, so the counters of one layer's points, texts,
  // circles, lines and polygons never mix.
  static std::string nameKey(DrawingKind kind, const std::string& layer) {
    return std::string(entityTypeOf(kind)) + '\n' + layer;
  }

  // Points, circles and texts of one layer gather into one entity named after it.
  void addToLayerEntity(DrawingKind kind, const std::string& layer, DrawingVertex vertex) {
    // Here the counter numbers the vertices of the layer's shared entity, whereas for lines and
    // polygons it numbers the entities.
    vertex.pointID = std::to_string(++numbered_[nameKey(kind, layer)]);
    out_.drawings.appendVertex(kind, layer, std::move(vertex));
  }

  // A linear search keeps the kinds in the order first met, which the report line follows.
  void skip(const std::string& kind) {
    auto& skipped = out_.report.skipped;
    const auto it = std::find_if(skipped.begin(), skipped.end(),
                                 [&](const auto& entry) { return entry.first == kind; });
    if (it == skipped.end()) {
      skipped.emplace_back(kind, 1);
    } else {
      ++it->second;
    }
  }

  DXFDrawings& out_;
  // One buffer reused for every part read, so its capacity carries over between features.
  std::vector<Point3> points_;
  // Counters by nameKey: for lines and polygons, the last number given; for points, texts and
  // circles, the last vertex ID.
  std::unordered_map<std::string, std::size_t> numbered_;
};

}  // namespace

// Adds the paper-space and unreadable entities to the skipped ones of every kind, giving the total
// the first report line states.
std::size_t DXFReadReport::skippedTotal() const {
  std::size_t total = paperSpace + unreadable;
  for (const auto& entry : skipped) total += entry.second;
  return total;
}

std::optional<int> dxfHeaderUnits(std::string_view bytes) {
  LineCursor lines(bytes);
  bool inHeader = false;
  std::string_view previousValue;
  while (true) {
    const std::optional<std::string_view> code = lines.next();
    const std::optional<std::string_view> value = lines.next();
    if (!code || !value) return std::nullopt;
    if (*code == "0") {
      if (*value == "ENDSEC" && inHeader) return std::nullopt;
      // Only the header is looked at; the entities come after it.
      if (*value != "SECTION" && !inHeader) return std::nullopt;
    }
    // previousValue holds the value of the pair before, so this matches the name pair right after
    // "0" "SECTION".
    if (*code == "2" && previousValue == "SECTION") {
      inHeader = *value == "HEADER";
      if (!inHeader) return std::nullopt;
    }
    if (inHeader && *code == "9" && *value == "$INSUNITS") {
      const std::optional<std::string_view> unitCode = lines.next();
      const std::optional<std::string_view> unitValue = lines.next();
      // The next pair must be group 70 and its whole value an integer; a value such as "4x", or a
      // missing pair, gives nothing.
      if (!unitCode || !unitValue || *unitCode != "70") return std::nullopt;
      int units = 0;
      const auto [end, ec] =
          std::from_chars(unitValue->data(), unitValue->data() + unitValue->size(), units);
      if (ec != std::errc() || end != unitValue->data() + unitValue->size()) return std::nullopt;
      return units;
    }
    previousValue = *value;
  }
}

std::optional<std::string> nonMetricUnitName(int insunits) {
  static constexpr std::array<std::string_view, 25> kNames = {"",
                                                              "inches",
                                                              "feet",
                                                              "miles",
                                                              "millimetres",
                                                              "centimetres",
                                                              "",
                                                              "kilometres",
                                                              "microinches",
                                                              "mils",
                                                              "yards",
                                                              "angstroms",
                                                              "nanometres",
                                                              "microns",
                                                              "decimetres",
                                                              "decametres",
                                                              "hectometres",
                                                              "gigametres",
                                                              "astronomical units",
                                                              "light years",
                                                              "parsecs",
                                                              "US survey feet",
                                                              "US survey inches",
                                                              "US survey yards",
                                                              "US survey miles"};
  // Codes outside the table are still reported, by number: 40 gives "units of code 40".
  if (insunits < 0 || insunits >= static_cast<int>(kNames.size())) {
    return "units of code " + std::to_string(insunits);
  }
  // The two empty entries give nothing, so no units line is reported for them; 2 gives "feet".
  if (kNames[static_cast<std::size_t>(insunits)].empty()) return std::nullopt;
  return std::string(kNames[static_cast<std::size_t>(insunits)]);
}

std::variant<DXFDrawings, DXFRefusal> readDXFDrawings(std::string_view bytes) {
  // Refused files never reach the driver.
  if (std::optional<DXFRefusal> refusal = refusalOf(bytes)) return *refusal;
  DXFDrawings result;
  DrawingCollector collector(result);
  try {
    // A feature the driver fails on is only counted. Only an ExchangeError, such as a file no
    // reader opens, refuses the whole file.
    const ReadProblems problems = readFeatures(
        bytes, "drawing.dxf", kReadSettings, kFieldNames,
        [&](std::string_view, const FeatureView& feature) { collector.take(feature); });
    result.report.unreadable = problems.driverErrors;
  } catch (const ExchangeError& e) {
    return DXFRefusal{"the DXF reader cannot read it (" + std::string(e.what()) + ")"};
  }
  // Units are read from the raw bytes after the drawings, and they only shape the report.
  if (const std::optional<int> units = dxfHeaderUnits(bytes)) {
    result.report.units = nonMetricUnitName(*units);
  }
  return result;
}

std::vector<std::string> dxfReportLines(const DXFReadReport& report) {
  std::vector<std::string> lines;
  // Example: two HATCH, one unreadable and one paper-space entity give "4 entities were skipped: 2
  // HATCH, 1 the DXF reader could not read, 1 in paper space."
  if (const std::size_t total = report.skippedTotal(); total > 0) {
    std::string line =
        std::to_string(total) + (total == 1 ? " entity was" : " entities were") + " skipped: ";
    bool first = true;
    const auto part = [&](std::size_t count, std::string_view what) {
      // Zero counts are left out, so the list names only what occurred. A total above zero
      // guarantees at least one part.
      if (count == 0) return;
      if (!first) line += ", ";
      first = false;
      line += std::to_string(count);
      line.push_back(' ');
      line += what;
    };
    for (const auto& [kind, count] : report.skipped) part(count, kind);
    part(report.unreadable, "the DXF reader could not read");
    part(report.paperSpace, "in paper space");
    line.push_back('.');
    lines.push_back(std::move(line));
  }
  if (report.units) {
    lines.push_back("The file's units are " + *report.units +
                    ", not metres; its coordinates were read as they stand.");
  }
  return lines;
}

DrawingStores withNewNames(const DrawingStores& target, const DrawingStores& read) {
  DrawingStores renamed;
  // Kinds are kept apart: the same name under another kind does not count as taken.
  for (const DrawingKind kind : kDrawingWriteOrder) {
    for (const DrawingEntity& entity : read.map(kind)) {
      if (entity.data.empty()) continue;
      std::string name = entity.entityName;
      // Each candidate is checked against the target and against the names already given here, and
      // is always built from the original name. So "Crest 1", with "Crest 1" and "Crest 1 (2)"
      // taken, becomes "Crest 1 (3)", never "Crest 1 (2) (2)".
      for (int copy = 2;
           target.map(kind).find(name) != nullptr || renamed.map(kind).find(name) != nullptr;
           ++copy) {
        name = entity.entityName + " (" + std::to_string(copy) + ")";
      }
      for (const DrawingVertex& vertex : entity.data) renamed.appendVertex(kind, name, vertex);
    }
  }
  return renamed;
}

}  // namespace pelta
