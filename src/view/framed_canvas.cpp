#include "view/framed_canvas.h"

namespace pelta {

FramedCanvas::FramedCanvas(Canvas& target, double x, double y, double width, double height)
    : target_(target), width_(width), height_(height) {
  target_.save();
  target_.translate(x, y);
  target_.clipRect(0, 0, width, height);
}

FramedCanvas::~FramedCanvas() {
  // A pass stopped halfway may leave saves open: the target gets its state back whole.
  for (; saved_ > 0; --saved_) target_.restore();
  target_.restore();
}

void FramedCanvas::clear(const Colour& background) {
  // A pass clears before it moves its frame, so the rectangle is where it started.
  target_.fillRect(0, 0, width_, height_, background);
}

void FramedCanvas::fillPath(const Path& path, const Colour& fill) { target_.fillPath(path, fill); }

void FramedCanvas::strokePath(const Path& path, const Colour& outline, double lineWidth) {
  target_.strokePath(path, outline, lineWidth);
}

void FramedCanvas::fillRect(double x, double y, double width, double height, const Colour& fill) {
  target_.fillRect(x, y, width, height, fill);
}

void FramedCanvas::drawCircle(double x, double y, double radius, const std::optional<Colour>& fill,
                              const std::optional<Colour>& outline, double lineWidth) {
  target_.drawCircle(x, y, radius, fill, outline, lineWidth);
}

void FramedCanvas::fillText(double x, double y, std::string_view text, int pixelSize,
                            const Colour& colour) {
  target_.fillText(x, y, text, pixelSize, colour);
}

double FramedCanvas::measureText(std::string_view text, int pixelSize) {
  return target_.measureText(text, pixelSize);
}

void FramedCanvas::save() {
  target_.save();
  ++saved_;
}

void FramedCanvas::translate(double dx, double dy) { target_.translate(dx, dy); }

void FramedCanvas::rotate(double radians) { target_.rotate(radians); }

void FramedCanvas::restore() {
  // An unmatched restore must not undo the frame itself.
  if (saved_ == 0) return;
  target_.restore();
  --saved_;
}

void FramedCanvas::clipRect(double x, double y, double width, double height) {
  target_.clipRect(x, y, width, height);
}

}  // namespace pelta
