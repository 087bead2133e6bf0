/*
 * Implements the recording canvas. Each drawing or state call appends one CanvasCall holding its
 * kind and only the fields that kind uses, with the rest left at their defaults, so tests can
 * compare the calls in the order they were made. measureText records nothing and returns a width
 * computed from a character count rather than from a font.
 */
#include "view/recording_canvas.h"

namespace pelta {

void RecordingCanvas::clear(const Colour& background) {
  CanvasCall call;
  call.kind = CanvasCall::Kind::Clear;
  call.colour = background;
  // The local call is not used again, so it is moved into the list.
  calls_.push_back(std::move(call));
}

void RecordingCanvas::fillPath(const Path& path, const Colour& fill) {
  CanvasCall call;
  call.kind = CanvasCall::Kind::FillPath;
  call.path = path;
  call.colour = fill;
  calls_.push_back(std::move(call));
}

void RecordingCanvas::strokePath(const Path& path, const Colour& outline, double lineWidth) {
  CanvasCall call;
  call.kind = CanvasCall::Kind::StrokePath;
  call.path = path;
  call.colour = outline;
  call.lineWidth = lineWidth;
  calls_.push_back(std::move(call));
}

void RecordingCanvas::fillRect(double x, double y, double width, double height,
                               const Colour& fill) {
  CanvasCall call;
  call.kind = CanvasCall::Kind::FillRect;
  call.x = x;
  call.y = y;
  call.width = width;
  call.height = height;
  call.colour = fill;
  calls_.push_back(std::move(call));
}

void RecordingCanvas::drawCircle(double x, double y, double radius,
                                 const std::optional<Colour>& fill,
                                 const std::optional<Colour>& outline, double lineWidth) {
  CanvasCall call;
  call.kind = CanvasCall::Kind::Circle;
  call.x = x;
  call.y = y;
  call.radius = radius;
  call.fill = fill;
  call.outline = outline;
  call.lineWidth = lineWidth;
  calls_.push_back(std::move(call));
}

void RecordingCanvas::fillText(double x, double y, std::string_view text, int pixelSize,
                               const Colour& colour) {
  CanvasCall call;
  call.kind = CanvasCall::Kind::Text;
  call.x = x;
  call.y = y;
  // The view is copied into a std::string because the text it points to may not outlive the call.
  call.text = std::string(text);
  call.pixelSize = pixelSize;
  call.colour = colour;
  calls_.push_back(std::move(call));
}

// This records the calls that take no arguments, Save and Restore, by their kind alone.
void RecordingCanvas::push(CanvasCall::Kind kind) {
  CanvasCall call;
  call.kind = kind;
  calls_.push_back(std::move(call));
}

double RecordingCanvas::measureText(std::string_view text, int pixelSize) {
  std::size_t codePoints = 0;
  for (char c : text) {
    // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) are counted, which gives code
    // points. For example, "0°-5°" is 7 bytes and 5 code points, so at 14 pixels it measures
    // 0.5·14·5 = 35.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++codePoints;
  }
  return kAdvance * pixelSize * static_cast<double>(codePoints);
}

void RecordingCanvas::save() { push(CanvasCall::Kind::Save); }

void RecordingCanvas::translate(double dx, double dy) {
  CanvasCall call;
  call.kind = CanvasCall::Kind::Translate;
  // Translate reuses the x and y fields for its offsets.
  call.x = dx;
  call.y = dy;
  calls_.push_back(std::move(call));
}

void RecordingCanvas::rotate(double radians) {
  CanvasCall call;
  call.kind = CanvasCall::Kind::Rotate;
  // The angle is recorded in radians, as the call received it.
  call.angle = radians;
  calls_.push_back(std::move(call));
}

void RecordingCanvas::restore() { push(CanvasCall::Kind::Restore); }

void RecordingCanvas::clipRect(double x, double y, double width, double height) {
  CanvasCall call;
  call.kind = CanvasCall::Kind::Clip;
  call.x = x;
  call.y = y;
  call.width = width;
  call.height = height;
  calls_.push_back(std::move(call));
}

}  // namespace pelta
