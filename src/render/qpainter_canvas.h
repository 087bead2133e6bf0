#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "view/canvas.h"

namespace pelta {

// Makes the labels' "Arial" resolve to Liberation Sans, which has the same widths,
// where Arial itself is not installed; loads Liberation Sans from the system's font
// folder when the font database does not know it (the offscreen platform). Needs a
// QGuiApplication; runs once.
void installLabelFont();

// Circles drawn once per size, colour and quarter-pixel offset and then stamped:
// the hole glyphs of a pass come in a few sizes only. Keep one with the view so the
// stamps outlive a pass.
class CircleStamps {
 public:
  struct Key {
    double radius;
    QRgb fill;  // 0 when not filled
    QRgb outline;
    double lineWidth;
    int offsetX;  // quarter pixels, 0 to 3
    int offsetY;
    bool operator==(const Key&) const = default;
  };
  struct Stamp {
    QImage image;
    int centre;  // pixel of the image under the circle's centre (before the offset)
  };

  const Stamp& stamp(const Key& key, const std::optional<QColor>& fill,
                     const std::optional<QColor>& outline);

 private:
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  std::unordered_map<Key, Stamp, KeyHash> stamps_;
};

// The picture of the layers under the holes from an earlier pass, shown again while a
// pass draws the same layers (Canvas::drawLayer). Keep one with the view, as the
// circle stamps.
class LayerCache {
 private:
  friend class QPainterCanvas;
  std::string key_;
  QImage image_;
};

// The Canvas on a QPainter: the window's plan view, PNG images, PDF, SVG and the
// printer. Draws antialiased, with the line ends and joins of a web canvas (flat ends,
// mitred corners). On a device that is not a raster image (PDF, SVG, a printer) it
// draws only vectors: circles as circles, text as text, layers anew.
class QPainterCanvas : public Canvas {
 public:
  // `stamps` may be null: the canvas then keeps its own for its lifetime. Without
  // `layers` every layer is drawn anew.
  explicit QPainterCanvas(QPainter& painter, CircleStamps* stamps = nullptr,
                          LayerCache* layers = nullptr);

  void clear(const Colour& background) override;
  void fillPath(const Path& path, const Colour& fill) override;
  void strokePath(const Path& path, const Colour& outline, double lineWidth) override;
  void fillRect(double x, double y, double width, double height, const Colour& fill) override;
  void drawCircle(double x, double y, double radius, const std::optional<Colour>& fill,
                  const std::optional<Colour>& outline, double lineWidth) override;
  void fillText(double x, double y, std::string_view text, int pixelSize,
                const Colour& colour) override;
  double measureText(std::string_view text, int pixelSize) override;
  void save() override;
  void translate(double dx, double dy) override;
  void rotate(double radians) override;
  void restore() override;
  void clipRect(double x, double y, double width, double height) override;
  bool drawLayer(std::string_view key, const std::function<bool(Canvas&)>& draw) override;

  static QColor toQColor(const Colour& colour);

 private:
  struct SizedFont {
    QFont font;
    QFontMetricsF metrics;
    // Plain ASCII text is laid out from the font's glyphs and kerned advances
    // directly, which draws the same pixels as QPainter::drawText in a fraction of
    // the time; any other text goes through the full text layout.
    QRawFont raw;
    std::array<quint32, 128> glyphs{};
  };
  const SizedFont& font(int pixelSize);
  // Lays out plain ASCII text into glyphs_ and positions_; false for any other text.
  bool layOutAscii(const SizedFont& sized, std::string_view text);
  bool toPainterPath(const Path& path);
  void drawVectorCircle(const QPointF& centre, double radius, const std::optional<QColor>& fill,
                        const std::optional<QColor>& outline, double lineWidth);
  void usePen(const QColor& colour, double width);

  QPainter& painter_;
  bool vector_;     // the device keeps vectors: no stamps, no pictures of layers, real text
  bool glyphRuns_;  // plain text may be drawn as laid-out glyphs and still be text
  std::unique_ptr<CircleStamps> ownStamps_;
  CircleStamps* stamps_;
  LayerCache* layers_;
  std::unordered_map<int, std::unique_ptr<SizedFont>> fonts_;
  int currentFont_ = 0;
  QPainterPath path_;
  QList<quint32> glyphIndexes_;
  QList<QPointF> positions_;
  double runWidth_ = 0;
};

}  // namespace pelta
