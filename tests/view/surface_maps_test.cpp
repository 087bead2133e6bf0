/*
 * Checks how the slope and relief maps are drawn through drawData: each triangle is outlined, then
 * filled with its band colour, and the labels come after all the triangles, followed by the
 * legend. The triangles are built with trianglesOf from one set of corners, so the slope and
 * relief maps share their geometry. The scene only keeps a pointer to the maps, so each
 * SurfaceMaps must outlive the Scene built on it. In the scene from sceneOf, plan (0, 0) lands at
 * pixel (500, 400) and 10 m spans 50 pixels.
 */
#include "view/surface_maps.h"

#include <gtest/gtest.h>

#include "support/render_support.h"
#include "view/render_pass.h"
#include "view/theme.h"

namespace pelta {
namespace {

using namespace pelta::testing;
using Kind = CanvasCall::Kind;

// A triangle with its corners clockwise in plan, carrying elevations and times.
struct Corner {
  double x;
  double y;
  double z;
  std::optional<std::int64_t> time;
};

// Elevations go into the slope triangles and times into the relief triangles, in matching order.
SurfaceTriangles trianglesOf(std::initializer_list<std::array<Corner, 3>> corners) {
  SurfaceTriangles triangles;
  for (const auto& t : corners) {
    triangles.resultTriangles.push_back({SlopeVertex{t[0].x, t[0].y, t[0].z},
                                         SlopeVertex{t[1].x, t[1].y, t[1].z},
                                         SlopeVertex{t[2].x, t[2].y, t[2].z}});
    triangles.reliefTriangles.push_back({ReliefVertex{t[0].x, t[0].y, t[0].time},
                                         ReliefVertex{t[1].x, t[1].y, t[1].time},
                                         ReliefVertex{t[2].x, t[2].y, t[2].time}});
  }
  return triangles;
}

Scene mapScene(const SurfaceMaps& maps) {
  Scene scene = sceneOf({});
  // Only the address is stored, so maps has to outlive the returned scene.
  scene.surfaceMaps = &maps;
  return scene;
}

Colour grey(std::uint8_t level) { return Colour{level, level, level}; }

TEST(SlopeMap, EachTriangleIsOutlinedInItsGreyThenFilledInItsBandAndLabelled) {
  // Clockwise (0, 0), (0, 10), (10, 0): level; then rising 1 m northwards over 10 m
  // (atan(0.1) = 5.7 degrees), then 2 m over 10 m (11.3 degrees).
  const SurfaceMaps maps = surfaceMapsOf(trianglesOf({
      {{{0, 0, 0, 0}, {0, 10, 0, 0}, {10, 0, 0, 0}}},
      {{{20, 0, 0, 0}, {20, 10, 1, 0}, {30, 0, 0, 0}}},
      {{{40, 0, 0, 0}, {40, 10, 2, 0}, {50, 0, 0, 0}}},
  }));
  Scene scene = mapScene(maps);
  scene.display[DisplayOption::display8A] = true;
  RecordingCanvas canvas;
  drawData(canvas, scene);
  const std::vector<CanvasCall>& calls = canvas.calls();
  const struct {
    Colour outline;
    Colour fill;
    const char* label;
  } expected[] = {
      {grey(225), {51, 139, 255}, "0.0"},
      {grey(211), {0, 102, 204}, "5.7"},
      {grey(197), {102, 204, 0}, "11.3"},
  };
  // The first call is skipped, then each triangle gives a stroke and a fill, then three labels
  // follow.
  ASSERT_GE(calls.size(), 1 + 6 + 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const CanvasCall& stroke = calls[1 + 2 * i];
    const CanvasCall& fill = calls[2 + 2 * i];
    EXPECT_EQ(stroke.kind, Kind::StrokePath);
    EXPECT_EQ(stroke.lineWidth, 1);
    EXPECT_EQ(stroke.colour, expected[i].outline) << i;
    EXPECT_EQ(fill.kind, Kind::FillPath);
    EXPECT_EQ(fill.colour, expected[i].fill) << i;
    EXPECT_EQ(fill.path, stroke.path);
    // X = 0, 20 and 40 m land at 500, 600 and 700 pixels; north up turns Y = 10 into pixel 350.
    const double left = 500 + 100.0 * static_cast<double>(i);
    EXPECT_EQ(fill.path.steps(), lines({{left, 400}, {left, 350}, {left + 50, 400}}, true));
    // The labels follow all triangles, at the centroids, in the outline colour.
    const CanvasCall& label = calls[7 + i];
    EXPECT_EQ(label.text, expected[i].label);
    // The label sits at the centroid: a third of the 50-pixel legs in from the corner.
    EXPECT_NEAR(label.x, left + 50.0 / 3, 1e-9);
    EXPECT_NEAR(label.y, 400 - 50.0 / 3, 1e-9);
    EXPECT_EQ(label.pixelSize, 8);
    EXPECT_EQ(label.colour, themeColours(false).strokeColour);
  }
  // Then, over them, the legend.
  EXPECT_EQ(calls[10].kind, Kind::FillRect);
  EXPECT_EQ(textCall(canvas, "Legend Slope").colour, themeColours(false).strokeColour);
}

TEST(ReliefMap, TrianglesWithoutAReliefAreLeftOut) {
  const SurfaceMaps maps = surfaceMapsOf(trianglesOf({
      {{{0, 0, 0, 0}, {0, 10, 0, 100}, {10, 0, 0, 100}}},
      {{{20, 0, 0, 0}, {20, 10, 0, std::nullopt}, {30, 0, 0, 100}}},
      {{{40, 0, 0, 0}, {40, 10, 0, 354}, {50, 0, 0, 0}}},
  }));
  Scene scene = mapScene(maps);
  scene.display[DisplayOption::display8B] = true;
  scene.dark = true;
  RecordingCanvas canvas;
  drawData(canvas, scene);
  const std::vector<CanvasCall> fills = callsOfKind(canvas, Kind::FillPath);
  // The second triangle has a corner without a time, so it gets no fill and no label.
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].colour, (Colour{255, 255, 50}));  // 100 ms over 10 m: 10.0 ms/m
  EXPECT_EQ(fills[1].colour, (Colour{50, 0, 255}));    // 354 ms over 10 m
  const std::vector<CanvasCall> strokes = callsOfKind(canvas, Kind::StrokePath);
  ASSERT_GE(strokes.size(), 2u);  // the triangles', then the legend's
  EXPECT_EQ(strokes[0].colour, themeColours(true).strokeColour);
  // The outline before a fill follows the same path, here the third triangle's.
  EXPECT_EQ(strokes[1].path, fills[1].path);
  const std::vector<std::string> labels = texts(canvas);
  ASSERT_GE(labels.size(), 3u);
  EXPECT_EQ(labels[0], "10.0");
  EXPECT_EQ(labels[1], "35.4");
  EXPECT_EQ(labels[2], "Legend Relief");
}

TEST(SurfaceMaps, TheReliefMapLiesOverTheSlopeMapAndTheirLegendsOverBoth) {
  const SurfaceMaps maps =
      surfaceMapsOf(trianglesOf({{{{0, 0, 0, 0}, {0, 10, 1, 0}, {10, 0, 0, 50}}}}));
  Scene scene = mapScene(maps);
  scene.display[DisplayOption::display8A] = scene.display[DisplayOption::display8B] = true;
  RecordingCanvas canvas;
  drawData(canvas, scene);
  std::vector<std::string> order;
  for (const CanvasCall& call : canvas.calls()) {
    if (call.kind == Kind::FillPath) order.push_back("fill");
    if (call.kind == Kind::Text && call.text.starts_with("Legend")) order.push_back(call.text);
  }
  // Both fills of the one triangle come before either legend, slope first, so the legends lie over
  // the maps.
  EXPECT_EQ(order, (std::vector<std::string>{"fill", "fill", "Legend Slope", "Legend Relief"}));
}

TEST(ReliefMap, OnlyWhatCanReachTheSurfaceIsDrawn) {
  // At scale 5 around (0, 0) the 1000 pixel wide surface shows X from -100 to 100 m.
  // Triangles 10 m wide along Y = 0: the first two and the last lie off the surface;
  // the second one's long label starts left of the surface and reaches onto it.
  std::vector<std::array<Corner, 3>> corners;
  const auto add = [&corners](double west, std::int64_t time) {
    corners.push_back({{{west, 0, 0, 0}, {west, 10, 0, 0}, {west + 10, 0, 0, time}}});
  };
  // Times of 1e10 ms over 10 m give 1e9 ms/m, which makes the label long enough to reach onto the
  // surface from the left.
  add(-132, 10'000'000'000);
  add(-112, 10'000'000'000);
  // Triangles start every 20 m from -100 m to 100 m, that is at pixels 0, 100, ..., 1000.
  for (int k = -5; k <= 5; ++k) add(20.0 * k, 100);
  add(101, 100);
  SurfaceTriangles triangles;
  for (const auto& t : corners) {
    const SurfaceTriangles one = trianglesOf({t});
    triangles.resultTriangles.push_back(one.resultTriangles[0]);
    triangles.reliefTriangles.push_back(one.reliefTriangles[0]);
  }
  const SurfaceMaps maps = surfaceMapsOf(std::move(triangles));
  Scene scene = mapScene(maps);
  scene.display[DisplayOption::display8B] = true;
  RecordingCanvas canvas;
  drawData(canvas, scene);
  const std::vector<CanvasCall> fills = callsOfKind(canvas, Kind::FillPath);
  // The two at -132 and -112 m lie fully left of the surface and the one at 101 m lies fully
  // right, leaving eleven.
  ASSERT_EQ(fills.size(), 11U);
  for (std::size_t i = 0; i < fills.size(); ++i) {
    EXPECT_EQ(fills[i].path.steps().front().x, 100.0 * static_cast<double>(i)) << i;
  }
  // The label of the triangle at the right edge starts right of the surface.
  std::vector<std::string> expected{"1000000000.0"};
  expected.insert(expected.end(), 10, "10.0");
  expected.emplace_back("Legend Relief");
  std::vector<std::string> labels = texts(canvas);
  // Only the leading labels are compared, so texts drawn after the legend title do not count.
  labels.resize(std::min(labels.size(), expected.size()));
  EXPECT_EQ(labels, expected);
}

}  // namespace
}  // namespace pelta
