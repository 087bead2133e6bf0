/*
 * Wraps GDAL/OGR so that vector files are read and written entirely in memory. readFeatures lends
 * the bytes to a memory file in a private folder, opens it under thread-local settings, and visits
 * each feature of each layer through a FeatureView. The view reads fields, style and geometry
 * parts directly from the library's feature. FeatureWriter makes a DXF or GeoPackage in such a
 * folder, takes layers from addLayer and features from write, and finish closes the dataset and
 * returns the file's bytes. MemoryFolder, ScopedSettings and ErrorCollector are scope-bound, and
 * the failures counted by the collector become ExchangeError messages or read problem counts.
 */
#include "exchange/ogr_exchange.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include <atomic>
#include <mutex>
#include <optional>

namespace pelta {

namespace {

// call_once registers the drivers only once, even when the first reads and writes start on several
// threads.
void registerDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

// A folder of its own under /vsimem/ for one read or write, removed with all it holds
// (GeoPackage leaves journal files beside its database).
class MemoryFolder {
 public:
  MemoryFolder() {
    // The counter is atomic and shared by all threads, so each folder gets its own number and
    // concurrent reads and writes never share files.
    static std::atomic<unsigned long long> next{0};
    path_ = "/vsimem/pelta-exchange-" + std::to_string(++next);
    VSIMkdir(path_.c_str(), 0755);
  }
  // Removing the folder also drops every file lent to a read or made by a writer inside it.
  ~MemoryFolder() { VSIRmdirRecursive(path_.c_str()); }
  MemoryFolder(const MemoryFolder&) = delete;
  MemoryFolder& operator=(const MemoryFolder&) = delete;
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// Library settings for this thread while one read or write runs, restored after.
class ScopedSettings {
 public:
  // Each key's thread-local value, or its absence, is saved before the new value is set. The keys
  // are kept as the caller's pointers, so the settings array must outlive this object.
  explicit ScopedSettings(std::span<const LibrarySetting> settings) {
    for (const auto& [key, value] : settings) {
      const char* before = CPLGetThreadLocalConfigOption(key, nullptr);
      saved_.emplace_back(key, before ? std::optional<std::string>(before) : std::nullopt);
      CPLSetThreadLocalConfigOption(key, value);
    }
  }
  ~ScopedSettings() {
    // Restoring in reverse order means a key listed twice ends with the value it had before the
    // first.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      CPLSetThreadLocalConfigOption(it->first, it->second ? it->second->c_str() : nullptr);
    }
  }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Keeps the library's messages off standard error and counts its failures.
class ErrorCollector {
 public:
  // The handler is pushed with this object as its user data, so collect finds it again. Handlers
  // form a stack, so collectors must end in the reverse order of their start for the pop to remove
  // this one.
  ErrorCollector() { CPLPushErrorHandlerEx(&collect, this); }
  ~ErrorCollector() { CPLPopErrorHandler(); }
  ErrorCollector(const ErrorCollector&) = delete;
  ErrorCollector& operator=(const ErrorCollector&) = delete;

  std::size_t failures() const { return failures_; }
  const std::string& firstMessage() const { return first_; }
  const std::string& lastMessage() const { return last_; }

 private:
  static void CPL_STDCALL collect(CPLErr level, CPLErrorNum /*number*/, const char* message) {
    auto* self = static_cast<ErrorCollector*>(CPLGetErrorHandlerUserData());
    // Warnings and debug messages are dropped uncounted; only failures and worse are counted.
    if (self == nullptr || level < CE_Failure) return;
    ++self->failures_;
    if (self->first_.empty() && message != nullptr) self->first_ = message;
    if (message != nullptr) self->last_ = message;
  }
  std::size_t failures_ = 0;
  std::string first_;
  std::string last_;
};

// Casts back the pointer FeatureReading stored, which is valid only while the visit of that
// feature runs.
const OGRFeature& featureOf(const void* feature) {
  return *static_cast<const OGRFeature*>(feature);
}

// Appends without clearing, so callers clear first, as part() does.
void appendPoints(const OGRSimpleCurve& curve, std::vector<Point3>& out) {
  const int count = curve.getNumPoints();
  out.reserve(out.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back({curve.getX(i), curve.getY(i), curve.getZ(i)});
}

// Example: "drawing.dxf" gives ".dxf". "a.b/file" gives nothing because a slash follows the dot,
// and so does a name without a dot.
std::string_view endingOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || fileName.find('/', dot) != std::string_view::npos) return {};
  return fileName.substr(dot);
}

}  // namespace

// Builds the views the visit receives.
struct FeatureReading {
  // The view borrows the feature and the layer's index list. The feature is freed once the visit
  // returns, so a visit must copy whatever it keeps.
  static FeatureView view(const OGRFeature& feature, const std::vector<int>& indices) {
    FeatureView v;
    v.feature_ = &feature;
    v.fieldIndices_ = &indices;
    return v;
  }
};

// k is a position in the list of field names given to readFeatures. An index of -1 marks a field
// the layer lacks; that, like an unset or null field, reads as empty.
std::string_view FeatureView::field(std::size_t k) const {
  const OGRFeature& feature = featureOf(feature_);
  if (k >= fieldIndices_->size()) return {};
  const int index = (*fieldIndices_)[k];
  if (index < 0 || !feature.IsFieldSetAndNotNull(index)) return {};
  return feature.GetFieldAsString(index);
}

std::string_view FeatureView::style() const {
  const char* style = featureOf(feature_).GetStyleString();
  return style ? std::string_view(style) : std::string_view();
}

FeatureShape FeatureView::shape() const {
  const OGRGeometry* geometry = featureOf(feature_).GetGeometryRef();
  if (geometry == nullptr) return FeatureShape::None;
  // wkbFlatten drops the Z flag, so 3D points and lines map to their 2D kinds, and multi-lines
  // count as lines.
  switch (wkbFlatten(geometry->getGeometryType())) {
    case wkbPoint:
      return FeatureShape::Point;
    case wkbLineString:
    case wkbMultiLineString:
      return FeatureShape::Line;
    case wkbPolygon:
      return FeatureShape::Polygon;
    default:
      return FeatureShape::Other;
  }
}

std::string_view FeatureView::geometryName() const {
  const OGRGeometry* geometry = featureOf(feature_).GetGeometryRef();
  return geometry ? std::string_view(geometry->getGeometryName()) : std::string_view();
}

std::size_t FeatureView::partCount() const {
  const OGRGeometry* geometry = featureOf(feature_).GetGeometryRef();
  if (geometry == nullptr) return 0;
  switch (wkbFlatten(geometry->getGeometryType())) {
    case wkbPoint:
    case wkbLineString:
      return 1;
    case wkbMultiLineString:
      return static_cast<std::size_t>(geometry->toMultiLineString()->getNumGeometries());
    // A polygon's parts are its exterior ring followed by its interior rings; without an exterior
    // ring it has none.
    case wkbPolygon: {
      const OGRPolygon* polygon = geometry->toPolygon();
      return polygon->getExteriorRing()
                 ? 1 + static_cast<std::size_t>(polygon->getNumInteriorRings())
                 : 0;
    }
    default:
      return 0;
  }
}

void FeatureView::part(std::size_t index, std::vector<Point3>& out) const {
  // The vector is cleared first, so an index out of range or a missing geometry leaves it empty.
  out.clear();
  const OGRGeometry* geometry = featureOf(feature_).GetGeometryRef();
  if (geometry == nullptr || index >= partCount()) return;
  const int i = static_cast<int>(index);
  switch (wkbFlatten(geometry->getGeometryType())) {
    case wkbPoint: {
      const OGRPoint* point = geometry->toPoint();
      out.push_back({point->getX(), point->getY(), point->getZ()});
      return;
    }
    case wkbLineString:
      appendPoints(*geometry->toLineString(), out);
      return;
    case wkbMultiLineString:
      appendPoints(*geometry->toMultiLineString()->getGeometryRef(i), out);
      return;
    case wkbPolygon: {
      const OGRPolygon* polygon = geometry->toPolygon();
      appendPoints(i == 0 ? *polygon->getExteriorRing() : *polygon->getInteriorRing(i - 1), out);
      return;
    }
    default:
      return;
  }
}

std::string FeatureView::wellKnownText() const {
  const OGRGeometry* geometry = featureOf(feature_).GetGeometryRef();
  if (geometry == nullptr) return {};
  OGRWktOptions options;
  options.variant = wkbVariantIso;  // "POINT Z (...)" for 3D points
  return geometry->exportToWkt(options);
}

// Runs in a fixed order: the bytes become a memory file, the settings apply, the dataset opens,
// then every feature of every layer is visited. Exceptions from the library or from visit leave
// through the scope-bound helpers, which restore the settings and remove the folder.
ReadProblems readFeatures(
    std::string_view bytes, std::string_view fileName, std::span<const LibrarySetting> settings,
    std::span<const std::string_view> fields,
    const std::function<void(std::string_view layer, const FeatureView&)>& visit) {
  registerDrivers();
  const MemoryFolder folder;
  // The lent file keeps the given name's ending.
  const std::string path = folder.file("input" + std::string(endingOf(fileName)));
  // The bytes are lent to the library, not copied; it only reads them.
  VSILFILE* lent =
      VSIFileFromMemBuffer(path.c_str(), reinterpret_cast<GByte*>(const_cast<char*>(bytes.data())),
                           static_cast<vsi_l_offset>(bytes.size()), FALSE);
  if (lent == nullptr) throw ExchangeError("the file could not be handed to the reader");
  // Closing the handle leaves the memory file in place until the folder goes; the dataset opens it
  // again by path.
  VSIFCloseL(lent);

  // The settings are set before the open, so they are in force both for opening and for reading.
  const ScopedSettings scoped(settings);
  ReadProblems problems;
  {
    // The collector sits in its own block, so its handler is popped before the settings are
    // restored.
    ErrorCollector errors;
    GDALDatasetUniquePtr dataset(
        GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    if (!dataset) {
      throw ExchangeError(errors.firstMessage().empty() ? "no reader recognises it"
                                                        : errors.firstMessage());
    }
    // Failures during the open are subtracted, so driverErrors counts only those met while reading
    // features: 1 failure at open and 4 in all give 3.
    const std::size_t openFailures = errors.failures();
    for (OGRLayer* layer : dataset->GetLayers()) {
      std::vector<int> indices;
      for (const std::string_view name : fields) {
        // Field positions are looked up per layer, since layers can define different fields; a
        // name the layer lacks gives -1.
        indices.push_back(layer->GetLayerDefn()->GetFieldIndex(std::string(name).c_str()));
      }
      const std::string_view layerName = layer->GetName();
      layer->ResetReading();
      while (OGRFeatureUniquePtr feature{layer->GetNextFeature()}) {
        visit(layerName, FeatureReading::view(*feature, indices));
      }
    }
    problems.driverErrors = errors.failures() - openFailures;
    // The reported message is that of the last failure.
    if (problems.driverErrors > 0) problems.firstMessage = errors.lastMessage();
  }
  return problems;
}

namespace {

// GDAL's DXF header template claims inches and imperial measure; the mine grid is in
// metres, so the template is handed over with those two variables set to metres.
std::optional<std::string> metricHeaderTemplate() {
  // The template is the library's own data file. Without it, or if it cannot be read within 16
  // MiB, nothing is returned and the driver's default header stays in use.
  const char* found = CPLFindFile("GDAL", "header.dxf");
  if (found == nullptr) return std::nullopt;
  GByte* data = nullptr;
  vsi_l_offset size = 0;
  if (!VSIIngestFile(nullptr, found, &data, &size, 16 * 1024 * 1024)) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  VSIFree(data);
  const auto setValue = [&text](std::string_view variable, std::string_view from,
                                std::string_view to) {
    // The pattern is the variable's line, the group-code line " 70" and the old value's line. Only
    // that value is replaced, and a template laid out otherwise is left unchanged.
    const std::string pattern = std::string(variable) + "\n 70\n" + std::string(from) + "\n";
    const std::size_t at = text.find(pattern);
    if (at == std::string::npos) return;
    // at + pattern.size() - from.size() - 1 is where the old value starts, one newline before the
    // end of the pattern.
    text.replace(at + pattern.size() - from.size() - 1, from.size(), to);
  };
  setValue("$INSUNITS", "     1", "     6");
  setValue("$MEASUREMENT", "     0", "     1");
  return text;
}

// withZ picks the 2.5D type, which keeps a Z on every vertex.
OGRwkbGeometryType geometryType(GeometryKind kind, bool withZ) {
  switch (kind) {
    case GeometryKind::Point:
      return withZ ? wkbPoint25D : wkbPoint;
    case GeometryKind::Line:
      return withZ ? wkbLineString25D : wkbLineString;
    case GeometryKind::Polygon:
      break;
  }
  return withZ ? wkbPolygon25D : wkbPolygon;
}

template <typename Curve>
void setCurvePoints(Curve& curve, std::span<const Point3> points, bool withZ, bool close) {
  // Closing repeats the first point: three corners closed give four points, the last equal to the
  // first, and no points give none.
  const std::size_t count = points.size() + (close && !points.empty() ? 1 : 0);
  curve.setNumPoints(static_cast<int>(count), FALSE);
  for (std::size_t i = 0; i < count; ++i) {
    const Point3& p = points[i < points.size() ? i : 0];
    if (withZ) {
      curve.setPoint(static_cast<int>(i), p.x, p.y, p.z);
    } else {
      curve.setPoint(static_cast<int>(i), p.x, p.y);
    }
  }
}

std::unique_ptr<OGRGeometry> makeGeometry(GeometryKind kind, std::span<const Point3> points,
                                          bool withZ) {
  switch (kind) {
    case GeometryKind::Point: {
      // A point without coordinates is written at the origin.
      const Point3 p = points.empty() ? Point3{} : points.front();
      return withZ ? std::make_unique<OGRPoint>(p.x, p.y, p.z)
                   : std::make_unique<OGRPoint>(p.x, p.y);
    }
    case GeometryKind::Line: {
      auto line = std::make_unique<OGRLineString>();
      setCurvePoints(*line, points, withZ, false);
      return line;
    }
    case GeometryKind::Polygon:
      break;
  }
  // The raw ring is handed to addRingDirectly, which takes ownership of it.
  auto ring = new OGRLinearRing();
  setCurvePoints(*ring, points, withZ, true);
  auto polygon = std::make_unique<OGRPolygon>();
  polygon->addRingDirectly(ring);
  return polygon;
}

}  // namespace

// Members end in reverse order of declaration: the features first, then the dataset, which closes
// while the error collector and settings still stand, and the folder last.
struct FeatureWriter::Impl {
  struct Layer {
    std::string name;
    // Owned by the dataset. For DXF it stays null, like feature, and only name and withZ are used.
    OGRLayer* layer = nullptr;
    std::unique_ptr<OGRFeature> feature;
    bool withZ = true;
  };

  VectorFormat format;
  MemoryFolder folder;
  std::string path;
  std::optional<ScopedSettings> settings;
  ErrorCollector errors;
  GDALDatasetUniquePtr dataset;
  std::vector<Layer> layers;
  // DXF: every entity goes through one table; its "Layer" field names the DXF layer.
  OGRLayer* dxfEntities = nullptr;
  // One feature reused for every DXF entity.
  std::unique_ptr<OGRFeature> dxfFeature;
  int dxfLayerField = -1;

  // The message ends with the library's last failure message when there is one: "a feature could
  // not be written: " followed by that message.
  [[noreturn]] void fail(std::string_view what) {
    const std::string message = errors.lastMessage();
    throw ExchangeError(std::string(what) + (message.empty() ? "" : ": " + message));
  }
};

FeatureWriter::FeatureWriter(VectorFormat format) : impl_(std::make_unique<Impl>()) {
  registerDrivers();
  Impl& impl = *impl_;
  impl.format = format;
  static constexpr LibrarySetting kDXFSettings[] = {{"DXF_WRITE_HATCH", "FALSE"}};
  // The settings live in the Impl, so they stay in force until the writer ends.
  impl.settings.emplace(format == VectorFormat::DXF ? std::span<const LibrarySetting>(kDXFSettings)
                                                    : std::span<const LibrarySetting>());
  const char* driverName = format == VectorFormat::DXF ? "DXF" : "GPKG";
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
  if (driver == nullptr) {
    throw ExchangeError(std::string("the GDAL library has no ") + driverName + " driver");
  }
  impl.path = impl.folder.file(format == VectorFormat::DXF ? "output.dxf" : "output.gpkg");
  CPLStringList options;
  if (format == VectorFormat::DXF) {
    // The metric header is written into the writer's folder and named through the HEADER option.
    // If any step fails, the option stays unset and the driver's default header is used.
    if (const std::optional<std::string> header = metricHeaderTemplate()) {
      const std::string headerPath = impl.folder.file("header.dxf");
      VSILFILE* out = VSIFOpenL(headerPath.c_str(), "wb");
      if (out != nullptr) {
        const bool written = VSIFWriteL(header->data(), 1, header->size(), out) == header->size();
        VSIFCloseL(out);
        if (written) options.SetNameValue("HEADER", headerPath.c_str());
      }
    }
  }
  impl.dataset.reset(driver->Create(impl.path.c_str(), 0, 0, 0, GDT_Unknown, options.List()));
  if (!impl.dataset) impl.fail("the file could not be begun");
  if (format == VectorFormat::DXF) {
    // A DXF gets one table for all entities; the layers made by addLayer only supply the value of
    // its Layer field.
    impl.dxfEntities = impl.dataset->CreateLayer("entities", nullptr, wkbUnknown, nullptr);
    if (impl.dxfEntities == nullptr) impl.fail("the drawing could not be begun");
    impl.dxfFeature = std::make_unique<OGRFeature>(impl.dxfEntities->GetLayerDefn());
    impl.dxfLayerField = impl.dxfEntities->GetLayerDefn()->GetFieldIndex("Layer");
  } else if (impl.dataset->StartTransaction() != OGRERR_NONE) {
    impl.fail("the file could not be begun");
  }
}

FeatureWriter::~FeatureWriter() = default;

std::size_t FeatureWriter::addLayer(std::string_view name, GeometryKind kind, bool withZ,
                                    std::span<const FieldSpec> fields) {
  Impl& impl = *impl_;
  Impl::Layer layer;
  layer.name = name;
  layer.withZ = withZ;
  // For DXF the layer is only recorded and its fields are ignored; nothing is made in the dataset.
  if (impl.format == VectorFormat::GeoPackage) {
    layer.layer =
        impl.dataset->CreateLayer(layer.name.c_str(), nullptr, geometryType(kind, withZ), nullptr);
    if (layer.layer == nullptr) impl.fail("the layer " + layer.name + " could not be made");
    for (const FieldSpec& field : fields) {
      // Integers become 64-bit fields, and any type other than real a string.
      const OGRFieldType type = field.type == FieldType::Integer ? OFTInteger64
                                : field.type == FieldType::Real  ? OFTReal
                                                                 : OFTString;
      OGRFieldDefn definition(std::string(field.name).c_str(), type);
      if (layer.layer->CreateField(&definition) != OGRERR_NONE) {
        impl.fail("the field " + std::string(field.name) + " could not be made");
      }
    }
    layer.feature = std::make_unique<OGRFeature>(layer.layer->GetLayerDefn());
  }
  impl.layers.push_back(std::move(layer));
  // The returned index is what write takes; indices count from 0 in the order of adding.
  return impl.layers.size() - 1;
}

void FeatureWriter::write(std::size_t layerIndex, GeometryKind kind, std::span<const Point3> points,
                          std::span<const FieldValue> fields, std::string_view style) {
  Impl& impl = *impl_;
  // at() throws std::out_of_range for an index addLayer did not give.
  Impl::Layer& layer = impl.layers.at(layerIndex);
  const bool dxf = impl.format == VectorFormat::DXF;
  OGRFeature& feature = dxf ? *impl.dxfFeature : *layer.feature;
  OGRLayer& table = dxf ? *impl.dxfEntities : *layer.layer;
  feature.SetGeometryDirectly(makeGeometry(kind, points, layer.withZ).release());
  // The feature is reused, so its id is cleared before each CreateFeature to let the table give it
  // a new one.
  feature.SetFID(OGRNullFID);
  if (dxf) {
    feature.SetField(impl.dxfLayerField, layer.name.c_str());
  } else {
    std::string text;
    // Values go by position, matching the FieldSpecs given to addLayer, and any other alternative
    // sets the field null.
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const int index = static_cast<int>(i);
      if (const auto* whole = std::get_if<std::int64_t>(&fields[i])) {
        feature.SetField(index, static_cast<GIntBig>(*whole));
      } else if (const auto* number = std::get_if<double>(&fields[i])) {
        feature.SetField(index, *number);
      } else if (const auto* value = std::get_if<std::string_view>(&fields[i])) {
        // The string_view is copied into text to get the terminating NUL the library needs.
        text.assign(*value);
        feature.SetField(index, text.c_str());
      } else {
        feature.SetFieldNull(index);
      }
    }
  }
  // An empty style clears any style left from the previous write to the same feature.
  feature.SetStyleString(style.empty() ? nullptr : std::string(style).c_str());
  if (table.CreateFeature(&feature) != OGRERR_NONE) impl.fail("a feature could not be written");
}

std::string FeatureWriter::finish() {
  Impl& impl = *impl_;
  // A GeoPackage's transaction is committed before the close, since closing without it would not
  // keep the features.
  if (impl.format == VectorFormat::GeoPackage && impl.dataset->CommitTransaction() != OGRERR_NONE) {
    impl.fail("the file could not be completed");
  }
  const std::size_t before = impl.errors.failures();
  // Resetting the dataset closes it and finishes the file in memory. Failures counted during the
  // close make finish fail.
  impl.dataset.reset();
  if (impl.errors.failures() != before) impl.fail("the file could not be completed");
  vsi_l_offset size = 0;
  // FALSE leaves the buffer with the memory file, so its bytes are copied out before the folder is
  // removed with the writer.
  const GByte* data = VSIGetMemFileBuffer(impl.path.c_str(), &size, FALSE);
  if (data == nullptr) impl.fail("the file could not be completed");
  return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace pelta
