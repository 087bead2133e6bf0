#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "model/blast_hole.h"

// The one door to GDAL/OGR: reading and writing vector files held in memory. Only
// ogr_exchange.cpp sees GDAL's headers, so the rest of the program builds without them.

namespace pelta {

// A failure of the library while reading or writing, as one sentence.
struct ExchangeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A library setting that holds while one read or write runs, such as
// {"DXF_INLINE_BLOCKS", "TRUE"}.
using LibrarySetting = std::pair<const char*, const char*>;

enum class FeatureShape { None, Point, Line, Polygon, Other };

// One feature as the library reads it. Valid only inside the visit that receives it.
class FeatureView {
 public:
  // The value of the k-th field asked for, as text; empty when the layer has no
  // such field or the feature leaves it unset.
  std::string_view field(std::size_t k) const;
  // The feature's style string, such as PEN(c:#ff0000); empty when it has none.
  std::string_view style() const;
  FeatureShape shape() const;
  // The geometry's type name in upper case ("POINT", "MULTIPOLYGON"), or empty.
  std::string_view geometryName() const;
  // Points: one part of one point. Lines: one part per line (several for a
  // multi-line). Polygons: one part per ring, each ring closed as stored.
  std::size_t partCount() const;
  void part(std::size_t index, std::vector<Point3>& out) const;
  // The geometry as well-known text, for checks.
  std::string wellKnownText() const;

 private:
  friend struct FeatureReading;
  const void* feature_ = nullptr;
  const std::vector<int>* fieldIndices_ = nullptr;
};

// What a read met besides its features: errors of the driver while it read (an
// entity it could not make sense of is one error), with the first message.
struct ReadProblems {
  std::size_t driverErrors = 0;
  std::string firstMessage;
};

// Reads every feature of every layer of a file held in memory, in file order. The
// file is taken as if it were named `fileName` (the ending picks the driver). Each
// feature is visited with its layer's name; `fields` names the fields the visit asks
// for by position. Throws ExchangeError when no driver opens the file.
ReadProblems readFeatures(
    std::string_view bytes, std::string_view fileName, std::span<const LibrarySetting> settings,
    std::span<const std::string_view> fields,
    const std::function<void(std::string_view layer, const FeatureView&)>& visit);

enum class FieldType { Integer, Real, String };

struct FieldSpec {
  std::string_view name;
  FieldType type;
};

// A field value: unset, a whole number, a number or a text.
using FieldValue = std::variant<std::monostate, std::int64_t, double, std::string_view>;

enum class GeometryKind { Point, Line, Polygon };

enum class VectorFormat { DXF, GeoPackage };

// Writes features into a new file in memory and hands back its bytes.
class FeatureWriter {
 public:
  // DXF: one drawing whose layers are named by addLayer (fields are not written).
  // GeoPackage: one table per layer, with its fields, and no coordinate system.
  explicit FeatureWriter(VectorFormat format);
  ~FeatureWriter();
  FeatureWriter(const FeatureWriter&) = delete;
  FeatureWriter& operator=(const FeatureWriter&) = delete;

  std::size_t addLayer(std::string_view name, GeometryKind kind, bool withZ,
                       std::span<const FieldSpec> fields = {});

  // One feature: a point (the first of `points`), a line through the points, or a
  // polygon whose ring runs through them and closes back to the first. `fields` in
  // the layer's field order; `style` an OGR style string (DXF colour and text).
  void write(std::size_t layer, GeometryKind kind, std::span<const Point3> points,
             std::span<const FieldValue> fields = {}, std::string_view style = {});

  // Closes the file and returns its bytes.
  std::string finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelta
