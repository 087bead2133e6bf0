#include "view/drawing_layer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "view/hole_glyphs.h"
#include "view/theme.h"

namespace pelta {

namespace {

constexpr double kPointRadius = 2;
constexpr double kPickRingRadius = 10;
constexpr double kPickRingWidth = 5;

double strokeWidth(double lineWidth) {
  return std::isfinite(lineWidth) && lineWidth > 0 ? lineWidth : 1;
}

// The colours of a pass: consecutive vertices mostly share their colour text, which
// is then read once.
class Colours {
 public:
  explicit Colours(const Colour& fallback) : fallback_(fallback) {}
  const Colour& of(std::string_view text) {
    if (!read_ || text != text_) {
      text_.assign(text);
      colour_ = colourOr(text, fallback_);
      read_ = true;
    }
    return colour_;
  }

 private:
  Colour fallback_;
  std::string text_;
  Colour colour_;
  bool read_ = false;
};

// Strokes the segments of the lines or polygons of one store, each in the width and
// colour of its vertex, in as few paths as the styles allow: segments of one style
// that meet form one polyline, joined at its corners.
class SegmentStroker {
 public:
  SegmentStroker(Canvas& canvas, const ViewState& view, Colours& colours)
      : canvas_(canvas), view_(view), colours_(colours) {}
  // The next segment is an entity's first.
  void beginEntity() {
    connected_ = false;
    atEntityStart_ = true;
  }

  // The segment from `a` to `b` in the style of `style`. `closes` says that `b` is
  // the entity's first vertex: when the figure began there unbroken, it is closed.
  void add(const DrawingVertex& a, const DrawingVertex& b, const DrawingVertex& style,
           bool closes = false) {
    const bool first = atEntityStart_;
    atEntityStart_ = false;
    const SurfacePoint from = worldToSurface(view_, a.pointXLocation, a.pointYLocation);
    const SurfacePoint to = worldToSurface(view_, b.pointXLocation, b.pointYLocation);
    const double width = strokeWidth(style.lineWidth);
    if (!isFinite(from) || !isFinite(to) || !segmentMayShow(view_, from, to, width / 2 + 2)) {
      connected_ = false;
      figureFromFirst_ = false;
      return;
    }
    if (!path_.empty() && (width != width_ || style.colour.view() != colourText_)) {
      flush();
      connected_ = false;
    }
    if (path_.empty()) {
      width_ = width;
      colourText_ = style.colour.view();
    }
    if (!connected_) {
      path_.moveTo(from.x, from.y);
      figureFromFirst_ = first;
    }
    if (closes && figureFromFirst_) {
      path_.close();
    } else {
      path_.lineTo(to.x, to.y);
    }
    connected_ = true;
  }

  // Strokes what is left; call after the last segment.
  void flush() {
    if (!path_.empty()) canvas_.strokePath(path_, colours_.of(colourText_), width_);
    path_.clear();
  }

 private:
  Canvas& canvas_;
  const ViewState& view_;
  Colours& colours_;
  Path path_;
  double width_ = 1;
  std::string_view colourText_;
  bool connected_ = false;        // the path ends where the next segment starts
  bool atEntityStart_ = false;    // no segment of the entity was added yet
  bool figureFromFirst_ = false;  // the path's last figure began at the entity's first vertex
};

// Whether a text line at a baseline start can reach the surface, from bounds of its
// extent: no character of the label font is wider than 1.25 em. Without the text,
// only its height and its start are looked at.
bool textMayShow(const ViewState& view, double x, double y, int size,
                 std::optional<std::string_view> text = std::nullopt) {
  const double width =
      text ? static_cast<double>(text->size()) * (1.25 * size + 1) + 2 : view.surfaceWidth - x;
  return x <= view.surfaceWidth && x + width >= 0 && y + 0.6 * size + 2 >= 0 &&
         y - 1.5 * size - 2 <= view.surfaceHeight;
}

class DrawingPass {
 public:
  DrawingPass(Canvas& canvas, const ViewState& view, const Colour& fallback,
              const RandomUnit& random)
      : canvas_(canvas), view_(view), colours_(fallback), random_(random) {}

  void points(const DrawingMap& map) {
    for (const DrawingEntity& entity : map) {
      for (const DrawingVertex& v : entity.data) {
        const SurfacePoint p = surface(v);
        if (!isFinite(p) || !segmentMayShow(view_, p, p, kPointRadius + 1)) continue;
        const Colour& colour = colours_.of(v.colour);
        canvas_.drawCircle(p.x, p.y, kPointRadius, colour, colour, 1);
      }
    }
  }

  void lines(const DrawingMap& map) {
    SegmentStroker stroker(canvas_, view_, colours_);
    for (const DrawingEntity& entity : map) {
      const std::vector<DrawingVertex>& v = entity.data;
      stroker.beginEntity();
      // Each segment in the style of its first vertex; the line stays open.
      for (std::size_t i = 1; i < v.size(); ++i) stroker.add(v[i - 1], v[i], v[i - 1]);
    }
    stroker.flush();
  }

  void polygons(const DrawingMap& map) {
    SegmentStroker stroker(canvas_, view_, colours_);
    for (const DrawingEntity& entity : map) {
      const std::vector<DrawingVertex>& v = entity.data;
      if (v.size() < 2) continue;
      stroker.beginEntity();
      // Each side in the style of its later vertex; the closing side in the first's.
      // Two corners give one side drawn there and back.
      for (std::size_t i = 1; i < v.size(); ++i) stroker.add(v[i - 1], v[i], v[i]);
      stroker.add(v.back(), v.front(), v.front(), true);
    }
    stroker.flush();
  }

  void texts(const DrawingMap& map) {
    // The labels' size, int(F - 2) pixels; lines int(F - 2) + 4 apart.
    const int size = labelPixelSize(view_.currentFontSize);
    if (size < 1) return;  // no valid size: nothing can be drawn
    const double lineHeight = size + 4;
    for (const DrawingEntity& entity : map) {
      for (const DrawingVertex& v : entity.data) {
        const SurfacePoint p = surface(v);
        if (!isFinite(p)) continue;
        double y = p.y;
        forEachNoteLine(v.text.view(), [&](std::string_view line) {
          const double baseline = y;
          y += lineHeight;
          // Calculated only when it may show.
          if (line.empty() || !textMayShow(view_, p.x, baseline, size)) return;
          std::string calculated;
          if (line.starts_with('=')) {
            calculated = noteLineText(line, random_);
            line = calculated;
          }
          if (!textMayShow(view_, p.x, baseline, size, line)) return;
          canvas_.fillText(p.x, baseline, line, size, colours_.of(v.colour));
        });
      }
    }
  }

  void circles(const DrawingMap& map) {
    for (const DrawingEntity& entity : map) {
      for (const DrawingVertex& v : entity.data) {
        const SurfacePoint p = surface(v);
        const double radius = v.radius * view_.currentScale;
        if (!isFinite(p) || !std::isfinite(radius) || !(radius > 0)) continue;
        const double width = strokeWidth(v.lineWidth);
        if (!segmentMayShow(view_, p, p, radius + width / 2 + 1) ||
            enclosesSurface(p, radius - width / 2 - 1)) {
          continue;
        }
        canvas_.drawCircle(p.x, p.y, radius, std::nullopt, colours_.of(v.colour), width);
      }
    }
  }

 private:
  // Whether a circle holds the whole surface inside: its outline then shows nowhere.
  bool enclosesSurface(const SurfacePoint& centre, double radius) const {
    const double dx = std::max(std::fabs(centre.x), std::fabs(centre.x - view_.surfaceWidth));
    const double dy = std::max(std::fabs(centre.y), std::fabs(centre.y - view_.surfaceHeight));
    return std::hypot(dx, dy) < radius;
  }

  SurfacePoint surface(const DrawingVertex& v) const {
    return worldToSurface(view_, v.pointXLocation, v.pointYLocation);
  }

  Canvas& canvas_;
  const ViewState& view_;
  Colours colours_;
  const RandomUnit& random_;
};

}  // namespace

void drawDrawings(Canvas& canvas, const DrawingStores& drawings,
                  const std::optional<PlanPoint>& pickedVertex, const ViewState& view,
                  const Colour& fallback, const RandomUnit& random) {
  if (pickedVertex) {
    const SurfacePoint p = worldToSurface(view, pickedVertex->x, pickedVertex->y);
    if (isFinite(p)) {
      canvas.drawCircle(p.x, p.y, kPickRingRadius, colours::kPickedVertexFill,
                        colours::kPickedVertexOutline, kPickRingWidth);
    }
  }
  DrawingPass pass(canvas, view, fallback, random);
  pass.points(drawings.pdwPointsMap());
  pass.lines(drawings.pdwLinesMap());
  pass.polygons(drawings.pdwPolygonsMap());
  pass.texts(drawings.pdwTextsMap());
  pass.circles(drawings.pdwCirclesMap());
}

}  // namespace pelta
