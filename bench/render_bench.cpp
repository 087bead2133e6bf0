// The plan view render pass through the QPainter canvas on a 1060 by 792 image,
// antialiased as the window draws, each against a plain QPainter loop in the same
// binary:
//   (a) 10,000 holes in view with hole IDs, ties and start-hole houses, against one
//       antialiased drawEllipse and one drawText per hole;
//   (b) 250,000 holes of which about 2,000 are in view, against the pass over the
//       holes in view alone;
//   (c) 10,000 holes with every per-hole label on, against the baseline of (a);
//   (d) the pass of (b) halfway through the playback, 125,000 holes highlighted,
//       against (b): the set of fired holes is built on every tick;
//   (e) the window's redraw of (b), the scene made from the state and then the pass,
//       with the burden-relief map on against the same redraw with it off: the map's
//       triangles are kept between redraws, only those near the view are drawn, and
//       the picture under the holes is kept while the view stays. For reference, pan
//       steps (the map drawn again each time) with the map on and off, and the redraw
//       triangulating the collars on every pass.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/surface_triangles.h"
#include "app/plan_scene.h"
#include "app/time_refresh.h"
#include "bench_data.h"
#include "formats/hole_csv.h"
#include "model/tie_sources.h"
#include "render/qpainter_canvas.h"
#include "timing/firing_times.h"
#include "view/recording_canvas.h"
#include "view/render_pass.h"

namespace pelta::bench {
namespace {

constexpr int kWidth = 1060;
constexpr int kHeight = 792;

HoleList readHoles(int rows, int holesPerRow) {
  HoleList points;
  readHoleCSV(makeFourteenColumnFile(rows, holesPerRow), "", points);
  calculateTimes(points, nullptr);
  return points;
}

// 80 rows of 125 holes: 10,000 holes, all in view. Hole adjust 4 gives the 115 mm
// holes a collar circle of 1 pixel at the scale that fits them.
struct TenThousand {
  HoleList points = readHoles(80, 125);
  ViewState view = viewFitting(points, kWidth, kHeight);
};

const TenThousand& tenThousand() {
  static const TenThousand data;
  return data;
}

constexpr double kHoleScale = 4;

Scene sceneFor(const HoleList& points, const ViewState& view) {
  Scene scene;
  scene.points = points;
  scene.view = view;
  scene.sliders.holeScale = kHoleScale;
  return scene;
}

QImage surface() { return QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied); }

// Baseline: one antialiased circle (the collar glyph's size and colours) and one text
// (the hole ID) per hole.
void BM_Baseline_EllipseAndTextPerHole_10000(benchmark::State& state) {
  ensureApplication();
  installLabelFont();
  const TenThousand& data = tenThousand();
  const double radius = std::trunc(0.115 * kHoleScale * data.view.currentScale);
  QImage image = surface();
  QFont font("Arial");
  font.setPixelSize(8);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(image.rect(), Qt::white);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(211, 211, 211));
    for (const BlastHole& hole : data.points) {
      const SurfacePoint p = worldToSurface(data.view, hole.startXLocation, hole.startYLocation);
      painter.drawEllipse(QPointF(p.x, p.y), radius, radius);
      painter.drawText(
          QPointF(p.x + radius, p.y - radius),
          QString::fromUtf8(hole.holeID.data(), static_cast<qsizetype>(hole.holeID.size())));
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(data.points.size()));
}
BENCHMARK(BM_Baseline_EllipseAndTextPerHole_10000)->Unit(benchmark::kMillisecond);

void runPass(benchmark::State& state, Scene scene, std::size_t holes) {
  QImage image = surface();
  // Kept between passes, as the window keeps its circles and the hole store the tie
  // sources.
  CircleStamps stamps;
  TieSources sources;
  sources.resolve(scene.points);
  scene.tieSources = &sources;
  std::size_t drawn = 0;
  for (auto _ : state) {
    QPainter painter(&image);
    QPainterCanvas canvas(painter, &stamps);
    drawn = drawData(canvas, scene).holesDrawn;
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["drawn"] = static_cast<double>(drawn);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(holes));
}

// (a) Hole IDs, ties and start-hole houses (every row starts with one).
void BM_Pass_IdsAndTies_10000(benchmark::State& state) {
  ensureApplication();
  const TenThousand& data = tenThousand();
  Scene scene = sceneFor(data.points, data.view);
  scene.display[DisplayOption::display5A] = true;
  runPass(state, scene, data.points.size());
}
BENCHMARK(BM_Pass_IdsAndTies_10000)->Unit(benchmark::kMillisecond);

// (c) Every per-hole label, with the ties and their delays.
void BM_Pass_EveryLabel_10000(benchmark::State& state) {
  ensureApplication();
  const TenThousand& data = tenThousand();
  Scene scene = sceneFor(data.points, data.view);
  for (const DisplayOptionInfo& info : displayOptionTable()) {
    if (!info.id.starts_with("display8")) scene.display[info.option] = true;
  }
  runPass(state, scene, data.points.size());
}
BENCHMARK(BM_Pass_EveryLabel_10000)->Unit(benchmark::kMillisecond);

// 1000 rows of 250 holes, looked at in the middle at 6.5 pixels per metre: about
// 2,000 collars on the surface, and a few hundred more holes whose labels or ties
// reach onto it from outside.
struct QuarterMillion {
  HoleList points = readHoles(1000, 250);
  HoleList inView;                   // the holes whose collars are on the surface
  HoleList drawnIds, drawnWithTies;  // the holes a pass over all of them draws
  ViewState view;
  QuarterMillion() {
    double sumX = 0, sumY = 0;
    for (const BlastHole& hole : points) {
      sumX += hole.startXLocation;
      sumY += hole.startYLocation;
    }
    view.surfaceWidth = kWidth;
    view.surfaceHeight = kHeight;
    view.centroidX = sumX / static_cast<double>(points.size());
    view.centroidY = sumY / static_cast<double>(points.size());
    view.currentScale = 6.5;
    for (const BlastHole& hole : points) {
      const SurfacePoint p = worldToSurface(view, hole.startXLocation, hole.startYLocation);
      if (p.x >= 0 && p.x <= kWidth && p.y >= 0 && p.y <= kHeight) inView.push_back(hole);
    }
    drawnIds = drawnHoles(false);
    drawnWithTies = drawnHoles(true);
  }

  HoleList drawnHoles(bool ties) const {
    Scene scene = sceneFor(points, view);
    scene.display[DisplayOption::display5A] = ties;
    RecordingCanvas canvas;
    std::vector<std::size_t> drawn;
    drawData(canvas, scene, {.drawnHoles = &drawn});
    HoleList holes;
    for (const std::size_t i : drawn) holes.push_back(points[i]);
    return holes;
  }
};

const QuarterMillion& quarterMillion() {
  static const QuarterMillion data;
  return data;
}

// (b) with the start display (hole IDs): the pass over all 250,000 holes against
// the same pass over the holes it draws alone, and over the holes whose collars are
// on the surface alone.
void BM_Pass_Ids_250000(benchmark::State& state) {
  ensureApplication();
  const QuarterMillion& data = quarterMillion();
  runPass(state, sceneFor(data.points, data.view), data.points.size());
}
BENCHMARK(BM_Pass_Ids_250000)->Unit(benchmark::kMillisecond);

void BM_Pass_Ids_HolesDrawnAlone(benchmark::State& state) {
  ensureApplication();
  const QuarterMillion& data = quarterMillion();
  runPass(state, sceneFor(data.drawnIds, data.view), data.drawnIds.size());
}
BENCHMARK(BM_Pass_Ids_HolesDrawnAlone)->Unit(benchmark::kMillisecond);

void BM_Pass_Ids_CollarsInViewAlone(benchmark::State& state) {
  ensureApplication();
  const QuarterMillion& data = quarterMillion();
  runPass(state, sceneFor(data.inView, data.view), data.inView.size());
}
BENCHMARK(BM_Pass_Ids_CollarsInViewAlone)->Unit(benchmark::kMillisecond);

// (b) with hole IDs and ties: the tie sources are the ones the hole store keeps, so a
// pass reads no hole's names or tie to check them.
Scene withTies(Scene scene) {
  scene.display[DisplayOption::display5A] = true;
  return scene;
}

void BM_Pass_IdsAndTies_250000(benchmark::State& state) {
  ensureApplication();
  const QuarterMillion& data = quarterMillion();
  runPass(state, withTies(sceneFor(data.points, data.view)), data.points.size());
}
BENCHMARK(BM_Pass_IdsAndTies_250000)->Unit(benchmark::kMillisecond);

void BM_Pass_IdsAndTies_HolesDrawnAlone(benchmark::State& state) {
  ensureApplication();
  const QuarterMillion& data = quarterMillion();
  runPass(state, withTies(sceneFor(data.drawnWithTies, data.view)), data.drawnWithTies.size());
}
BENCHMARK(BM_Pass_IdsAndTies_HolesDrawnAlone)->Unit(benchmark::kMillisecond);

void BM_Pass_IdsAndTies_CollarsInViewAlone(benchmark::State& state) {
  ensureApplication();
  const QuarterMillion& data = quarterMillion();
  runPass(state, withTies(sceneFor(data.inView, data.view)), data.inView.size());
}
BENCHMARK(BM_Pass_IdsAndTies_CollarsInViewAlone)->Unit(benchmark::kMillisecond);

// (d) Every other hole fired.
void BM_Pass_Ids_PlaybackHalfway_250000(benchmark::State& state) {
  ensureApplication();
  const QuarterMillion& data = quarterMillion();
  static const std::vector<HoleName> fired = [&] {
    std::vector<HoleName> names;
    for (std::size_t i = 0; i < data.points.size(); i += 2) {
      names.push_back({data.points[i].entityName, data.points[i].holeID});
    }
    return names;
  }();
  Scene scene = sceneFor(data.points, data.view);
  scene.isPlaying = true;
  scene.timingWindowHolesSelected = fired;
  runPass(state, scene, data.points.size());
}
BENCHMARK(BM_Pass_Ids_PlaybackHalfway_250000)->Unit(benchmark::kMillisecond);

// (e) The state of (b), timed and refreshed, looked at as (b) is.
AppState& quarterMillionState() {
  static AppState state = [] {
    const QuarterMillion& data = quarterMillion();
    AppState s;
    holesOf(s).appendAll(data.points);
    QuietUi ui;
    recalculateContours(s, ui);
    s.view = data.view;
    s.settings.holeScale = kHoleScale;
    return s;
  }();
  return state;
}

// How a redraw makes the maps' triangles, and whether the view moves between redraws.
enum class MapSource { Kept, TriangulatedEveryPass };
enum class ViewMoves { No, PanStep };

void runRedraw(benchmark::State& state, bool relief, MapSource source = MapSource::Kept,
               ViewMoves moves = ViewMoves::No) {
  ensureApplication();
  AppState& app = quarterMillionState();
  app.display[DisplayOption::display8B] = relief;
  const ViewState view = app.view;
  QImage image = surface();
  // Kept between redraws, as the window keeps them.
  CircleStamps stamps;
  LayerCache layers;
  int step = 0;
  const auto redraw = [&] {
    if (moves == ViewMoves::PanStep) app.view.centroidX = view.centroidX + (++step % 2);
    QPainter painter(&image);
    QPainterCanvas canvas(painter, &stamps, &layers);
    const PlanScene plan(app);
    if (source == MapSource::TriangulatedEveryPass) {
      const SurfaceMaps maps =
          surfaceMapsOf(delaunayTriangles(app.points, AppState::maxEdgeLength));
      Scene scene = plan.scene();
      scene.surfaceMaps = &maps;
      drawData(canvas, scene);
    } else {
      drawData(canvas, plan.scene());
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  };
  redraw();  // the first redraw after the refresh works the maps out
  const StageComputations before = app.stages.computations();
  for (auto _ : state) redraw();
  state.counters["triangulations"] =
      static_cast<double>(app.stages.computations().collarSurface - before.collarSurface);
  app.display[DisplayOption::display8B] = false;
  app.view = view;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(app.points.size()));
}

void BM_Redraw_ReliefOff_250000(benchmark::State& state) { runRedraw(state, false); }
BENCHMARK(BM_Redraw_ReliefOff_250000)->Unit(benchmark::kMillisecond);

void BM_Redraw_ReliefOn_250000(benchmark::State& state) { runRedraw(state, true); }
BENCHMARK(BM_Redraw_ReliefOn_250000)->Unit(benchmark::kMillisecond);

// A pan step moves the view by a metre each redraw: the map is drawn again.
void BM_PanStep_ReliefOff_250000(benchmark::State& state) {
  runRedraw(state, false, MapSource::Kept, ViewMoves::PanStep);
}
BENCHMARK(BM_PanStep_ReliefOff_250000)->Unit(benchmark::kMillisecond);

void BM_PanStep_ReliefOn_250000(benchmark::State& state) {
  runRedraw(state, true, MapSource::Kept, ViewMoves::PanStep);
}
BENCHMARK(BM_PanStep_ReliefOn_250000)->Unit(benchmark::kMillisecond);

void BM_Redraw_ReliefOn_TriangulatedEveryPass_250000(benchmark::State& state) {
  runRedraw(state, true, MapSource::TriangulatedEveryPass);
}
BENCHMARK(BM_Redraw_ReliefOn_TriangulatedEveryPass_250000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
