#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/blast_hole.h"
#include "support/hole_builder.h"
#include "view/recording_canvas.h"
#include "view/render_pass.h"

namespace pelta {

inline void PrintTo(const Colour& colour, std::ostream* out) {
  *out << "rgba(" << int(colour.red) << ", " << int(colour.green) << ", " << int(colour.blue)
       << ", " << colour.alpha << ")";
}

inline void PrintTo(const PathStep& step, std::ostream* out) {
  const char* kinds[] = {"move", "line", "arc", "close"};
  *out << kinds[static_cast<int>(step.kind)] << "(" << step.x << ", " << step.y << ")";
}

}  // namespace pelta

namespace pelta::testing {

// A hole from collar and toe, with its geometry derived as the readers do.
inline BlastHole makeHole(std::string id, double x, double y, double z, double toeX, double toeY,
                          double toeZ, double diameter, std::string blast = "P") {
  return hole(blast, id).at(x, y, z).toe(toeX, toeY, toeZ).diameter(diameter);
}

// A vertical 10 m hole of 115 mm.
inline BlastHole verticalHole(std::string id, double x, double y, std::string blast = "P") {
  return hole(blast, id).at(x, y, 100).vertical(10).diameter(115);
}

// A view of a surface of this size, of which this part shows (all of it by default),
// looking at (0, 0) at the start scale.
inline ViewState viewOfSize(double width, double height,
                            std::optional<SurfaceRect> visible = std::nullopt) {
  ViewState view;
  view.surfaceWidth = width;
  view.surfaceHeight = height;
  view.visibleArea = visible;
  return view;
}

// A 1000 by 800 surface looking at (0, 0) at the start scale, nothing shown.
inline Scene sceneOf(const HoleList& points) {
  Scene scene;
  scene.points = points;
  scene.view.surfaceWidth = 1000;
  scene.view.surfaceHeight = 800;
  scene.display = DisplayOptions::none();
  return scene;
}

inline std::vector<CanvasCall> callsOfKind(const RecordingCanvas& canvas, CanvasCall::Kind kind) {
  std::vector<CanvasCall> found;
  for (const CanvasCall& call : canvas.calls()) {
    if (call.kind == kind) found.push_back(call);
  }
  return found;
}

inline std::vector<std::string> texts(const RecordingCanvas& canvas) {
  std::vector<std::string> found;
  for (const CanvasCall& call : canvas.calls()) {
    if (call.kind == CanvasCall::Kind::Text) found.push_back(call.text);
  }
  return found;
}

// The first text call with this text; fails the test when there is none.
inline CanvasCall textCall(const RecordingCanvas& canvas, const std::string& text) {
  for (const CanvasCall& call : canvas.calls()) {
    if (call.kind == CanvasCall::Kind::Text && call.text == text) return call;
  }
  ADD_FAILURE() << "no text \"" << text << "\"";
  return {};
}

// Index of the first call matching `match`, or -1.
template <typename Match>
long firstCall(const RecordingCanvas& canvas, Match match) {
  const auto& calls = canvas.calls();
  const auto it = std::find_if(calls.begin(), calls.end(), match);
  return it == calls.end() ? -1 : static_cast<long>(it - calls.begin());
}

inline std::vector<PathStep> lines(std::initializer_list<std::pair<double, double>> points,
                                   bool closed = false) {
  std::vector<PathStep> steps;
  bool first = true;
  for (const auto& [x, y] : points) {
    steps.push_back({first ? PathStep::Kind::MoveTo : PathStep::Kind::LineTo, x, y});
    first = false;
  }
  if (closed) steps.push_back({PathStep::Kind::Close});
  return steps;
}

}  // namespace pelta::testing
