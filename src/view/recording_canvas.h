#pragma once

#include <string>
#include <vector>

#include "view/canvas.h"

namespace pelta {

// One drawing call as a canvas received it.
struct CanvasCall {
  enum class Kind {
    Clear,
    FillPath,
    StrokePath,
    FillRect,
    Circle,
    Text,
    Save,
    Translate,
    Rotate,
    Restore,
    Clip
  };
  Kind kind = Kind::Clear;
  Path path;                      // FillPath, StrokePath
  Colour colour;                  // the fill, outline or text colour; Clear: the background
  std::optional<Colour> fill;     // Circle
  std::optional<Colour> outline;  // Circle
  double x = 0;  // FillRect and Clip corner, Circle centre, Text start, Translate offset
  double y = 0;
  double width = 0;  // FillRect, Clip
  double height = 0;
  double radius = 0;     // Circle
  double lineWidth = 0;  // StrokePath, Circle
  double angle = 0;      // Rotate
  std::string text;      // Text
  int pixelSize = 0;     // Text
};

// A canvas that draws nothing and keeps every call, so that tests can check what a
// pass draws without looking at pixels. Text is measured as `kAdvance` times the
// pixel size per character (code point).
class RecordingCanvas : public Canvas {
 public:
  static constexpr double kAdvance = 0.5;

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

  const std::vector<CanvasCall>& calls() const { return calls_; }
  void reset() { calls_.clear(); }

 private:
  void push(CanvasCall::Kind kind);
  std::vector<CanvasCall> calls_;
};

}  // namespace pelta
