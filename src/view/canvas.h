#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "model/colour.h"

namespace pelta {

// One step of a path on the drawing surface, in surface pixels (y down).
struct PathStep {
  enum class Kind { MoveTo, LineTo, Arc, Close };
  Kind kind = Kind::MoveTo;
  double x = 0;  // the point, or the arc's centre
  double y = 0;
  double radius = 0;      // Arc only
  double startAngle = 0;  // Arc only: radians, clockwise on screen from the +x axis
  double endAngle = 0;
  bool anticlockwise = false;
  bool operator==(const PathStep&) const = default;
};

// A path of straight segments and circular arcs. An arc continues the current
// figure with a straight line to its start, as on a web canvas.
class Path {
 public:
  Path& moveTo(double x, double y) { return add({PathStep::Kind::MoveTo, x, y}); }
  Path& lineTo(double x, double y) { return add({PathStep::Kind::LineTo, x, y}); }
  Path& arc(double centreX, double centreY, double radius, double startAngle, double endAngle,
            bool anticlockwise = false) {
    return add(
        {PathStep::Kind::Arc, centreX, centreY, radius, startAngle, endAngle, anticlockwise});
  }
  Path& close() { return add({PathStep::Kind::Close}); }
  void clear() { steps_.clear(); }
  bool empty() const { return steps_.empty(); }
  const std::vector<PathStep>& steps() const { return steps_; }
  bool operator==(const Path&) const = default;

 private:
  Path& add(const PathStep& step) {
    steps_.push_back(step);
    return *this;
  }
  std::vector<PathStep> steps_;
};

// The 2D surface the plan view is drawn on. Coordinates are surface pixels from the
// top-left corner, y down, through the current frame (translate, rotate). Text is
// always Arial; its position is the start of the baseline.
class Canvas {
 public:
  virtual ~Canvas() = default;

  // Paints the whole surface in one colour, whatever the current frame.
  virtual void clear(const Colour& background) = 0;
  virtual void fillPath(const Path& path, const Colour& fill) = 0;
  virtual void strokePath(const Path& path, const Colour& outline, double lineWidth) = 0;
  virtual void fillRect(double x, double y, double width, double height, const Colour& fill) = 0;
  // A full circle, filled and then outlined (either may be left out). The hole
  // glyphs are drawn thousands of times in a few sizes, so a canvas may stamp them
  // from a cache. A radius that is not above zero draws nothing.
  virtual void drawCircle(double x, double y, double radius, const std::optional<Colour>& fill,
                          const std::optional<Colour>& outline, double lineWidth) = 0;
  // Left-aligned text in Arial at `pixelSize` pixels. Sizes below 1 draw nothing.
  virtual void fillText(double x, double y, std::string_view text, int pixelSize,
                        const Colour& colour) = 0;
  // The advance width of the text as fillText would draw it.
  virtual double measureText(std::string_view text, int pixelSize) = 0;

  virtual void save() = 0;
  virtual void translate(double dx, double dy) = 0;
  virtual void rotate(double radians) = 0;  // clockwise on screen
  virtual void restore() = 0;
  // From here to the restore that matches the last save, only what falls inside this
  // rectangle of the current frame shows (and inside any earlier clip).
  virtual void clipRect(double x, double y, double width, double height) = 0;

  // Draws what `draw` draws on the canvas it is given, starting with a clear of the
  // whole surface. What it draws depends on nothing but `key`, so a canvas may keep the
  // picture and show it again for the same key instead of drawing it anew: the layers
  // under the holes stay the same from one redraw to the next while the view and the
  // maps do not change. By default it is drawn anew. `draw` returns false when it
  // stopped before the end: such a layer is not kept, and neither is it shown by a
  // canvas that keeps layers. Returns what `draw` returned.
  virtual bool drawLayer(std::string_view /*key*/, const std::function<bool(Canvas&)>& draw) {
    return draw(*this);
  }
};

}  // namespace pelta
