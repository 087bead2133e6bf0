#pragma once

#include "view/canvas.h"

namespace pelta {

// A rectangle of another canvas used as a canvas of its own: its frame starts at the
// rectangle's top-left corner, nothing shows outside the rectangle, and a clear paints
// the rectangle alone (in the frame as it was made: passes clear before they move it). A sheet
// draws its plan through one, so that the render pass's clear does not wipe the page around it.
class FramedCanvas : public Canvas {
 public:
  // Saves the target's state; the destructor restores it.
  FramedCanvas(Canvas& target, double x, double y, double width, double height);
  ~FramedCanvas() override;
  FramedCanvas(const FramedCanvas&) = delete;
  FramedCanvas& operator=(const FramedCanvas&) = delete;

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

 private:
  Canvas& target_;
  double width_;
  double height_;
  int saved_ = 0;  // saves of the framed canvas not yet restored
};

}  // namespace pelta
