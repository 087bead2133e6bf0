/*
 * Implements the render pass's Canvas on a QPainter, for raster images and for vector devices. The
 * constructor decides once whether the engine is vector and whether text may go out as glyph runs,
 * and the drawing methods branch on these flags. On raster, small circles are blitted from cached
 * antialiased stamps, and whole layers may be kept in a LayerCache. Fonts are cached per pixel
 * size with a table of ASCII glyph indexes, so plain labels skip text shaping.
 */
#include "render/qpainter_canvas.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <cmath>
#include <numbers>

namespace pelta {

namespace {

// Labels ask for this family; where it is missing, `installLabelFont` maps it to the metric twin
// so text widths stay the same.
constexpr const char* kLabelFamily = "Arial";
constexpr const char* kMetricTwin = "Liberation Sans";
// Circles larger than this are drawn directly: few holes get them and their stamps
// would be large.
constexpr double kLargestStampedRadius = 48;
// When the cache reaches this many stamps, it is emptied whole rather than trimmed.
constexpr std::size_t kMostStamps = 2048;
// On paper, circles may stray this far (mm) from true where that saves bytes: below
// what a printer resolves. Two cubic curves stray 1.84 percent of the radius.
constexpr double kVectorTolerance = 0.02;
// Two cubics are used when the radius on paper times this error is within `kVectorTolerance`, that
// is for a radius up to 0.02 / 0.0184, about 1.09 mm.
constexpr double kTwoCurveError = 0.0184;

bool finite(double value) { return std::isfinite(value); }

void drawCircleWith(QPainter& painter, const QPointF& centre, double radius,
                    const std::optional<QColor>& fill, const std::optional<QColor>& outline,
                    double lineWidth) {
  if (outline) {
    QPen pen(*outline, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
  } else {
    painter.setPen(Qt::NoPen);
  }
  painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
  painter.drawEllipse(centre, radius, radius);
}

}  // namespace

void installLabelFont() {
  // The static flag makes this run once per process, and only once a QGuiApplication exists; a
  // call made before that leaves the flag unset.
  static bool installed = false;
  if (installed || QGuiApplication::instance() == nullptr) return;
  installed = true;
  const QStringList families = QFontDatabase::families();
  if (families.contains(kLabelFamily, Qt::CaseInsensitive)) return;
  // Tries two font file locations for the twin, stopping at the first that loads.
  if (!families.contains(kMetricTwin, Qt::CaseInsensitive)) {
    for (const char* file : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}) {
      if (QFontDatabase::addApplicationFont(QString::fromUtf8(file)) >= 0) break;
    }
  }
  QFont::insertSubstitution(kLabelFamily, kMetricTwin);
}

std::size_t CircleStamps::KeyHash::operator()(const Key& key) const {
  std::size_t h = std::hash<double>{}(key.radius);
  h = h * 31 + key.fill;
  h = h * 31 + key.outline;
  h = h * 31 + std::hash<double>{}(key.lineWidth);
  // `offsetX` and `offsetY` each lie in 0 to 3, so `offsetX*4+offsetY` gives each of the 16
  // quarter-pixel placements its own value.
  return h * 31 + static_cast<std::size_t>(key.offsetX * 4 + key.offsetY);
}

const CircleStamps::Stamp& CircleStamps::stamp(const Key& key, const std::optional<QColor>& fill,
                                               const std::optional<QColor>& outline) {
  if (const auto it = stamps_.find(key); it != stamps_.end()) return it->second;
  // Emptying the map frees every stamp, so a reference returned by `stamp()` is good only until
  // the next call.
  if (stamps_.size() >= kMostStamps) stamps_.clear();
  // `reach` covers the radius, half the outline and two pixels of margin, and `size` adds room for
  // the quarter shift: radius 5 with line width 2 gives reach 8 and an 18-pixel square.
  const int reach = static_cast<int>(std::ceil(key.radius + key.lineWidth / 2)) + 2;
  const int size = 2 * reach + 2;
  Stamp stamp{QImage(size, size, QImage::Format_ARGB32_Premultiplied), reach};
  stamp.image.fill(Qt::transparent);
  {
    QPainter painter(&stamp.image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The centre sits at `reach` plus the quarter offset; `offsetX` 3 puts it at reach + 0.75.
    drawCircleWith(painter, QPointF(reach + key.offsetX / 4.0, reach + key.offsetY / 4.0),
                   key.radius, fill, outline, key.lineWidth);
  }
  return stamps_.emplace(key, std::move(stamp)).first->second;
}

QPainterCanvas::QPainterCanvas(QPainter& painter, CircleStamps* stamps, LayerCache* layers)
    : painter_(painter),
      vector_(painter.paintEngine() != nullptr &&
              painter.paintEngine()->type() != QPaintEngine::Raster),
      glyphRuns_(!vector_ || painter.paintEngine()->type() == QPaintEngine::Pdf),
      stamps_(stamps),
      layers_(layers) {
  installLabelFont();
  // Without shared stamps, the canvas keeps its own, which live only as long as the canvas does.
  if (stamps_ == nullptr) {
    ownStamps_ = std::make_unique<CircleStamps>();
    stamps_ = ownStamps_.get();
  }
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setRenderHint(QPainter::TextAntialiasing);
}

QColor QPainterCanvas::toQColor(const Colour& colour) {
  // Alpha from 0 to 1 becomes 0 to 255, rounded: 0.5 gives 128.
  return QColor(colour.red, colour.green, colour.blue,
                static_cast<int>(std::lround(std::clamp(colour.alpha, 0.0, 1.0) * 255)));
}

void QPainterCanvas::usePen(const QColor& colour, double width) {
  QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  pen.setMiterLimit(5);  // a web canvas's limit of 10 line widths, tip to inner corner
  painter_.setPen(pen);
}

bool QPainterCanvas::drawLayer(std::string_view key, const std::function<bool(Canvas&)>& draw) {
  QPaintDevice* device = painter_.device();
  // Vector output, no cache, no device or a non-identity transform each make the layer draw
  // directly, every time.
  if (vector_ || layers_ == nullptr || device == nullptr ||
      !painter_.worldTransform().isIdentity()) {
    return draw(*this);
  }
  const qreal ratio = device->devicePixelRatioF();
  const QSize pixels(static_cast<int>(std::ceil(device->width() * ratio)),
                     static_cast<int>(std::ceil(device->height() * ratio)));
  QImage& kept = layers_->image_;
  // The kept image is redrawn when the key, the pixel size or the device pixel ratio changes;
  // otherwise the previous drawing is reused without calling `draw`.
  if (layers_->key_ != key || kept.size() != pixels || kept.devicePixelRatio() != ratio) {
    // The key is cleared first, so a null image or an unfinished redraw leaves no stale match.
    layers_->key_.clear();
    kept = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    if (kept.isNull()) return draw(*this);
    kept.setDevicePixelRatio(ratio);
    // Drawn as it would be here, with this canvas's circle stamps.
    QPainter painter(&kept);
    painter.setRenderHints(painter_.renderHints());
    bool whole = false;
    {
      // The inner canvas draws into the kept image with this canvas's circle stamps.
      QPainterCanvas layer(painter, stamps_);
      whole = draw(layer);
    }
    painter.end();
    if (!whole) return false;  // an unfinished layer is neither kept nor shown
    layers_->key_ = key;
  }
  // The layer starts with a clear of the whole surface: it replaces every pixel.
  painter_.save();
  painter_.setClipping(false);
  // Source mode copies the layer's pixels, transparent ones included, instead of blending them
  // over what was there.
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  painter_.drawImage(QPointF(0, 0), kept);
  painter_.restore();
  return true;
}

void QPainterCanvas::clear(const Colour& background) {
  painter_.save();
  // With the transform reset and clipping off, the fill covers the whole device whatever state the
  // caller set.
  painter_.resetTransform();
  painter_.setClipping(false);
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  const QPaintDevice* device = painter_.device();
  painter_.fillRect(QRectF(0, 0, device->width(), device->height()), toQColor(background));
  painter_.restore();
}

bool QPainterCanvas::toPainterPath(const Path& path) {
  path_.clear();
  // Tracks whether the path has a current point, which Close and LineTo depend on.
  bool hasCurrent = false;
  for (const PathStep& step : path.steps()) {
    if (step.kind == PathStep::Kind::Close) {
      if (hasCurrent) path_.closeSubpath();
      continue;
    }
    // Any non-finite coordinate abandons the whole path, and the caller draws nothing.
    if (!finite(step.x) || !finite(step.y)) return false;
    switch (step.kind) {
      case PathStep::Kind::MoveTo:
        path_.moveTo(step.x, step.y);
        hasCurrent = true;
        break;
      case PathStep::Kind::LineTo:
        if (hasCurrent) {
          path_.lineTo(step.x, step.y);
        } else {
          // A LineTo with no current point starts a subpath there instead of drawing a line.
          path_.moveTo(step.x, step.y);
          hasCurrent = true;
        }
        break;
      case PathStep::Kind::Arc: {
        if (!finite(step.radius) || !finite(step.startAngle) || !finite(step.endAngle) ||
            step.radius < 0) {
          return false;
        }
        // Canvas angles turn clockwise on screen, Qt's counter-clockwise, in degrees.
        constexpr double kTurn = 2 * std::numbers::pi;
        double sweep = 0;
        if (!step.anticlockwise) {
          const double span = step.endAngle - step.startAngle;
          // The sweep is the span wrapped into 0 to one turn, or a full turn when the span is at
          // least one: start 0 and end -π/2, clockwise, give 3π/2.
          sweep = span >= kTurn ? kTurn : std::fmod(std::fmod(span, kTurn) + kTurn, kTurn);
        } else {
          const double span = step.startAngle - step.endAngle;
          sweep = -(span >= kTurn ? kTurn : std::fmod(std::fmod(span, kTurn) + kTurn, kTurn));
        }
        const QRectF box(step.x - step.radius, step.y - step.radius, 2 * step.radius,
                         2 * step.radius);
        // Canvas radians are negated into Qt degrees: a start of π/2 becomes -90.
        const double start = -step.startAngle * 180 / std::numbers::pi;
        // Moving to the arc's start first keeps `arcTo` from joining the arc to an earlier point.
        if (!hasCurrent) path_.arcMoveTo(box, start);
        path_.arcTo(box, start, -sweep * 180 / std::numbers::pi);
        hasCurrent = true;
        break;
      }
      case PathStep::Kind::Close:
        break;
    }
  }
  return true;
}

void QPainterCanvas::fillPath(const Path& path, const Colour& fill) {
  if (!toPainterPath(path)) return;
  if (vector_) {
    // QPainter::fillPath saves and restores its state around the fill, which a
    // document writes out in full each time.
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(toQColor(fill));
    painter_.drawPath(path_);
    return;
  }
  painter_.fillPath(path_, toQColor(fill));
}

void QPainterCanvas::strokePath(const Path& path, const Colour& outline, double lineWidth) {
  // Zero, negative and NaN line widths draw nothing.
  if (!(lineWidth > 0) || !toPainterPath(path)) return;
  usePen(toQColor(outline), lineWidth);
  painter_.setBrush(Qt::NoBrush);
  painter_.drawPath(path_);
}

void QPainterCanvas::fillRect(double x, double y, double width, double height, const Colour& fill) {
  if (!finite(x) || !finite(y) || !finite(width) || !finite(height)) return;
  painter_.fillRect(QRectF(x, y, width, height), toQColor(fill));
}

void QPainterCanvas::drawCircle(double x, double y, double radius,
                                const std::optional<Colour>& fill,
                                const std::optional<Colour>& outline, double lineWidth) {
  // The negated test refuses zero, negative and NaN radii.
  if (!(radius > 0) || !finite(radius) || !finite(x) || !finite(y)) return;
  if (!fill && !outline) return;
  const std::optional<QColor> qFill = fill ? std::optional<QColor>(toQColor(*fill)) : std::nullopt;
  // An outline without a positive width is dropped, leaving only the fill, if any.
  const bool stroked = outline && lineWidth > 0;
  const std::optional<QColor> qOutline =
      stroked ? std::optional<QColor>(toQColor(*outline)) : std::nullopt;
  if (vector_) {
    drawVectorCircle(QPointF(x, y), radius, qFill, qOutline, lineWidth);
    return;
  }
  const QTransform device = painter_.deviceTransform();
  // Stamps serve only antialiased drawing under a whole-pixel translation, with radius and line
  // width up to 48; anything else is drawn directly.
  const bool stampable =
      radius <= kLargestStampedRadius && lineWidth <= kLargestStampedRadius &&
      device.type() <= QTransform::TxTranslate && device.dx() == std::trunc(device.dx()) &&
      device.dy() == std::trunc(device.dy()) && painter_.testRenderHint(QPainter::Antialiasing);
  if (!stampable) {
    drawCircleWith(painter_, QPointF(x, y), radius, qFill, qOutline, lineWidth);
    return;
  }
  // Place the stamp on whole device pixels and the circle within it to a quarter pixel.
  const double deviceX = x + device.dx();
  const double deviceY = y + device.dy();
  if (std::fabs(deviceX) > 1e7 || std::fabs(deviceY) > 1e7) return;  // far off any surface
  double wholeX = std::floor(deviceX);
  double wholeY = std::floor(deviceY);
  // The fraction rounds to quarters: a device x of 10.9 gives 10 and 3.6, which rounds to 4 and
  // wraps to quarter 0 of pixel 11.
  int quarterX = static_cast<int>(std::lround((deviceX - wholeX) * 4));
  int quarterY = static_cast<int>(std::lround((deviceY - wholeY) * 4));
  if (quarterX == 4) {
    quarterX = 0;
    wholeX += 1;
  }
  if (quarterY == 4) {
    quarterY = 0;
    wholeY += 1;
  }
  const CircleStamps::Key key{radius,
                              qFill ? qFill->rgba() : 0u,
                              qOutline ? qOutline->rgba() : 0u,
                              stroked ? lineWidth : 0.0,
                              quarterX,
                              quarterY};
  const CircleStamps::Stamp& stamp = stamps_->stamp(key, qFill, qOutline);
  // Subtracting the device offset again turns the position into painter coordinates, so the
  // stamp's centre pixel lands on the whole device pixel.
  painter_.drawImage(
      QPointF(wholeX - stamp.centre - device.dx(), wholeY - stamp.centre - device.dy()),
      stamp.image);
}

void QPainterCanvas::drawVectorCircle(const QPointF& centre, double radius,
                                      const std::optional<QColor>& fill,
                                      const std::optional<QColor>& outline, double lineWidth) {
  // The radius on paper, from the frame's scale and the device's dots per millimetre.
  const double dotsPerMillimetre = painter_.device()->logicalDpiX() / 25.4;
  // The square root of the determinant is the mean scale of the device transform: a uniform scale
  // of 3 gives 3.
  const double scale = std::sqrt(std::fabs(painter_.deviceTransform().determinant()));
  // At 300 dpi (about 11.8 dots per mm) and scale 1, a radius up to about 12.8 dots takes two
  // cubics.
  const bool small = radius * scale / dotsPerMillimetre * kTwoCurveError <= kVectorTolerance;
  path_.clear();
  if (small) {
    // Two half circles, each a cubic with its control points 4/3 of the radius out.
    const double x = centre.x();
    const double y = centre.y();
    const double h = radius * 4 / 3;
    path_.moveTo(x + radius, y);
    path_.cubicTo(x + radius, y + h, x - radius, y + h, x - radius, y);
    path_.cubicTo(x - radius, y - h, x + radius, y - h, x + radius, y);
    path_.closeSubpath();
  } else {
    path_.addEllipse(centre, radius, radius);
  }
  if (outline) {
    usePen(*outline, lineWidth);
  } else {
    painter_.setPen(Qt::NoPen);
  }
  painter_.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
  painter_.drawPath(path_);
}

const QPainterCanvas::SizedFont& QPainterCanvas::font(int pixelSize) {
  // One entry per pixel size, made on first use and kept for the canvas's life.
  auto& slot = fonts_[pixelSize];
  if (!slot) {
    QFont font(kLabelFamily);
    font.setPixelSize(pixelSize);
    // Paper has no pixels to fit the glyphs to; the widths measured are those the
    // device lays the text out with.
    if (vector_) font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics =
        vector_ ? QFontMetricsF(font, painter_.device()) : QFontMetricsF(font);
    // A PDF maps glyphs back to their characters, so text drawn as glyphs stays text
    // there; SVG keeps only the characters it is given.
    slot = std::make_unique<SizedFont>(
        SizedFont{font, metrics, glyphRuns_ ? QRawFont::fromFont(font) : QRawFont()});
    if (slot->raw.isValid()) {
      QString printable;
      // The glyph table for codes 32 to 126 is filled only when every one of those characters maps
      // to a glyph; otherwise none are filled.
      for (char c = ' '; c < 127; ++c) printable.append(QChar(c));
      const QList<quint32> indexes = slot->raw.glyphIndexesForString(printable);
      if (indexes.size() == printable.size()) {
        for (qsizetype i = 0; i < indexes.size(); ++i) slot->glyphs[32 + i] = indexes[i];
      }
    }
  }
  return *slot;
}

bool QPainterCanvas::layOutAscii(const SizedFont& sized, std::string_view text) {
  if (!sized.raw.isValid()) return false;
  glyphIndexes_.clear();
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Any character outside printable ASCII, or without a glyph index, sends the text to ordinary
    // text drawing.
    if (code < 32 || code > 126 || sized.glyphs[code] == 0) return false;
    glyphIndexes_.append(sized.glyphs[code]);
  }
  const QList<QPointF> advances =
      sized.raw.advancesForGlyphIndexes(glyphIndexes_, QRawFont::KernedAdvances);
  positions_.resize(advances.size());
  double x = 0;
  for (qsizetype i = 0; i < advances.size(); ++i) {
    positions_[i] = QPointF(x, 0);
    x += advances[i].x();
  }
  runWidth_ = x;
  return true;
}

void QPainterCanvas::fillText(double x, double y, std::string_view text, int pixelSize,
                              const Colour& colour) {
  if (pixelSize < 1 || text.empty() || !finite(x) || !finite(y)) return;
  const SizedFont& sized = font(pixelSize);
  // Skips setting the font again; 0 means the current font is unknown.
  if (currentFont_ != pixelSize) {
    painter_.setFont(sized.font);
    currentFont_ = pixelSize;
  }
  if (vector_) {
    // Text takes only the pen's colour; keeping its other parts as the outlines have
    // them spares a document a change of pen before and after every label.
    usePen(toQColor(colour), 1);
  } else {
    painter_.setPen(toQColor(colour));
  }
  if (layOutAscii(sized, text)) {
    QGlyphRun run;
    run.setRawFont(sized.raw);
    run.setGlyphIndexes(glyphIndexes_);
    run.setPositions(positions_);
    painter_.drawGlyphRun(QPointF(x, y), run);
    return;
  }
  painter_.drawText(QPointF(x, y),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

double QPainterCanvas::measureText(std::string_view text, int pixelSize) {
  if (pixelSize < 1 || text.empty()) return 0;
  const SizedFont& sized = font(pixelSize);
  if (layOutAscii(sized, text)) return runWidth_;
  // Text not laid out as glyphs is measured with the font's metrics, which on vector devices are
  // taken from the device.
  return sized.metrics.horizontalAdvance(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QPainterCanvas::save() { painter_.save(); }

void QPainterCanvas::translate(double dx, double dy) { painter_.translate(dx, dy); }

void QPainterCanvas::rotate(double radians) { painter_.rotate(radians * 180 / std::numbers::pi); }

void QPainterCanvas::restore() {
  painter_.restore();
  currentFont_ = 0;  // the restored state may carry another font
}

void QPainterCanvas::clipRect(double x, double y, double width, double height) {
  if (!finite(x) || !finite(y) || !finite(width) || !finite(height)) return;
  // Each clip intersects the current one; `restore` is the way back to a wider clip.
  painter_.setClipRect(QRectF(x, y, width, height), Qt::IntersectClip);
}

}  // namespace pelta
