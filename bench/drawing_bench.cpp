// A drawing of 100,000 line vertices (1,000 lines of 100) and 10,000 text notes,
// each against a baseline in the same binary:
//   reading the drawing file, against a pass that only splits the bytes and reads
//   the numbers (target: at most 3 times as long);
//   drawing it at a scale that shows all of it on a 1060 by 792 image, antialiased
//   as the window draws, against drawing the same vertices as bare polylines with the
//   same pen (target: at most 2 times as long).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_data.h"
#include "formats/drawing_file.h"
#include "render/qpainter_canvas.h"
#include "view/drawing_layer.h"

namespace pelta::bench {
namespace {

constexpr int kWidth = 1060;
constexpr int kHeight = 792;
constexpr int kLines = 1000;
constexpr int kVerticesPerLine = 100;
constexpr int kTexts = 10000;
constexpr double kEast = 476000;
constexpr double kNorth = 6952000;

// Crest and toe lines 0.8 m apart over 1000 m by 800 m of a pit, and a grid of
// elevation notes over the same area, every tenth one calculated.
std::string makeDrawingFile() {
  std::string text;
  text.reserve(static_cast<std::size_t>(kLines * kVerticesPerLine + kTexts) * 60);
  char row[160];
  for (int l = 0; l < kLines; ++l) {
    for (int v = 0; v < kVerticesPerLine; ++v) {
      const double x = kEast + v * 10.1;
      const double y = kNorth + l * 0.8 + ((v * 7 + l) % 13) * 0.05;
      std::snprintf(row, sizeof row, "Crest%d,line,%d,%.3f,%.3f,%.1f,1,%s\n", l + 1, v + 1, x, y,
                    300.0 - l * 0.1, l % 2 ? "#00BBFF" : "#FF0000");
      text += row;
    }
  }
  for (int t = 0; t < kTexts; ++t) {
    const double x = kEast + (t % 100) * 10.0;
    const double y = kNorth + (t / 100) * 8.0;
    const double rl = 300.0 - t * 0.01;
    if (t % 10 == 0) {
      std::snprintf(row, sizeof row,
                    "Notes%d,text,%d,%.3f,%.3f,%.2f,=(%.2f - 12).toFixed(1),black\n", t / 100 + 1,
                    t % 100 + 1, x, y, rl, rl);
    } else {
      std::snprintf(row, sizeof row, "Notes%d,text,%d,%.3f,%.3f,%.2f,RL %.1f,black\n", t / 100 + 1,
                    t % 100 + 1, x, y, rl, rl);
    }
    text += row;
  }
  return text;
}

const std::string& drawingFile() {
  static const std::string text = makeDrawingFile();
  return text;
}

struct PlainVertex {
  double values[4];  // X, Y, Z and the line width (the text rows leave it)
};

// Baseline: split lines and fields, read the numeric fields with std::from_chars.
void BM_DrawingReadBaseline(benchmark::State& state) {
  const std::string& text = drawingFile();
  // The vertices go into memory kept from one pass to the next, so the baseline
  // counts splitting and reading alone, whatever the allocator did before.
  std::vector<PlainVertex> vertices;
  vertices.reserve(kLines * kVerticesPerLine + kTexts);
  for (auto _ : state) {
    vertices.clear();
    splitLinesBare<8>(text, [&](const std::string_view* fields, std::size_t count) {
      if (count != 8) return;
      PlainVertex vertex{};
      const int numbers = fields[1] == "line" ? 4 : 3;
      for (int i = 0; i < numbers; ++i) {
        const std::string_view field = fields[3 + i];
        std::from_chars(field.data(), field.data() + field.size(), vertex.values[i]);
      }
      vertices.push_back(vertex);
    });
    benchmark::DoNotOptimize(vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * (kLines * kVerticesPerLine + kTexts));
}
BENCHMARK(BM_DrawingReadBaseline)->Unit(benchmark::kMillisecond);

void BM_ReadDrawingText(benchmark::State& state) {
  const std::string& text = drawingFile();
  timeMakingOnly(state, [&] {
    auto stores = std::make_unique<DrawingStores>();
    readDrawingText(text, *stores);
    return stores;
  });
  state.SetItemsProcessed(state.iterations() * (kLines * kVerticesPerLine + kTexts));
}
BENCHMARK(BM_ReadDrawingText)->Unit(benchmark::kMillisecond);

struct Drawing {
  DrawingStores stores;
  ViewState view;
  Drawing() {
    readDrawingText(drawingFile(), stores);
    view.surfaceWidth = kWidth;
    view.surfaceHeight = kHeight;
    view.centroidX = kEast + 500;
    view.centroidY = kNorth + 400;
    view.currentScale = std::min((kWidth - 40) / 1000.0, (kHeight - 40) / 800.0);
  }
};

const Drawing& drawing() {
  static const Drawing data;
  return data;
}

QImage surface() { return QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied); }

// Baseline: every line and the text anchors as bare polylines, with the pen the
// canvas strokes with (1 pixel, flat ends, mitred corners).
void BM_DrawingBaseline_Polylines(benchmark::State& state) {
  ensureApplication();
  const Drawing& data = drawing();
  std::vector<std::vector<QPointF>> polylines;
  for (const DrawingKind kind : {DrawingKind::Line, DrawingKind::Text}) {
    for (const DrawingEntity& entity : data.stores.map(kind)) {
      std::vector<QPointF>& points = polylines.emplace_back();
      for (const DrawingVertex& v : entity.data) {
        const SurfacePoint p = worldToSurface(data.view, v.pointXLocation, v.pointYLocation);
        points.emplace_back(p.x, p.y);
      }
    }
  }
  QImage image = surface();
  QPen pen(QColor(255, 0, 0), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(image.rect(), Qt::white);
    painter.setPen(pen);
    for (const std::vector<QPointF>& points : polylines) {
      painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * (kLines * kVerticesPerLine + kTexts));
}
BENCHMARK(BM_DrawingBaseline_Polylines)->Unit(benchmark::kMillisecond);

void BM_DrawDrawings(benchmark::State& state) {
  ensureApplication();
  const Drawing& data = drawing();
  QImage image = surface();
  CircleStamps stamps;
  const RandomUnit random = systemRandomUnit();
  for (auto _ : state) {
    QPainter painter(&image);
    QPainterCanvas canvas(painter, &stamps);
    canvas.clear(Colour{255, 255, 255});
    drawDrawings(canvas, data.stores, std::nullopt, data.view, Colour{}, random);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * (kLines * kVerticesPerLine + kTexts));
}
BENCHMARK(BM_DrawDrawings)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
