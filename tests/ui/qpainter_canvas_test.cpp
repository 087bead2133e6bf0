#include "render/qpainter_canvas.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string_view>
#include <vector>

#include "analysis/surface_triangles.h"
#include "render/plan_image.h"
#include "support/hole_builder.h"
#include "view/render_pass.h"

namespace pelta {
namespace {

using testing::hole;

QImage blank(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

// Whether two colours differ by at most `tolerance` in every channel.
bool near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// "E" and a number (built by appending: GCC 12 warns wrongly on "E" + text).
std::string edgeName(std::size_t number) {
  std::string name = std::to_string(number);
  name.insert(name.begin(), 'E');
  return name;
}

TEST(QPainterCanvas, LabelsAreArialOrItsMetricTwinWithArialsWidths) {
  QImage image = blank(10, 10);
  QPainter painter(&image);
  QPainterCanvas canvas(painter);
  const QString family = QFontInfo(QFont("Arial")).family();
  EXPECT_TRUE(family == "Arial" || family == "Liberation Sans") << family.toStdString();
  // Arial's advance widths (units of 1/2048 em) of this text add up to 190.1 pixels at 18.
  EXPECT_NEAR(canvas.measureText("Holes Displayed: 10000", 18), 190.1, 1.0);
  EXPECT_EQ(canvas.measureText("", 18), 0);
  EXPECT_EQ(canvas.measureText("x", 0), 0);
}

TEST(QPainterCanvas, PlainTextDrawsAsQtLaysItOutAndOtherTextStillDraws) {
  const struct {
    const char* text;
    bool samePixels;  // kerned letter pairs may sit a few hundredths of a pixel apart
  } cases[] = {
      {"R012H007", true},
      {"Holes Displayed: 250000", true},
      {"-0.25 359.96 1e-7", true},
      {"AVAWAY To 12.0", false},
  };
  for (const auto& c : cases) {
    QImage canvasImage = blank(220, 30);
    QImage qtImage = blank(220, 30);
    double measured = 0;
    {
      QPainter painter(&canvasImage);
      QPainterCanvas canvas(painter);
      canvas.fillText(5.25, 20, c.text, 14, Colour{0, 0, 0});
      measured = canvas.measureText(c.text, 14);
    }
    QFont font("Arial");
    font.setPixelSize(14);
    {
      QPainter painter(&qtImage);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(QPointF(5.25, 20), QString::fromUtf8(c.text));
    }
    if (c.samePixels) {
      EXPECT_TRUE(canvasImage == qtImage) << c.text;
    }
    EXPECT_NEAR(measured, QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(c.text)), 0.1)
        << c.text;
  }
  QImage image = blank(120, 30);
  double width = 0;
  {
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    canvas.fillText(5, 20, "Ø 115 – Süd", 14, Colour{0, 0, 0});
    width = canvas.measureText("Ø 115 – Süd", 14);
  }
  EXPECT_GT(width, 50);
  int dark = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) dark += qGray(image.pixel(x, y)) < 128;
  }
  EXPECT_GT(dark, 20);
}

TEST(QPainterCanvas, DrawsTheHoleTheCountAndTheBackgroundOfEitherTheme) {
  const HoleList points = {hole("P", "1").at(0, 0, 100).vertical(10).diameter(115)};
  for (const bool dark : {false, true}) {
    Scene scene;
    scene.points = points;
    scene.view.surfaceWidth = 400;
    scene.view.surfaceHeight = 300;
    scene.view.currentScale = 50;  // collar radius 11 pixels, toe radius 25
    scene.dark = dark;
    DrawResult result;
    const QImage image = drawPlanViewImage(scene, nullptr, &result);
    ASSERT_EQ(image.size(), QSize(400, 300));
    const QRgb background = dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    EXPECT_TRUE(near(image.pixel(5, 5), background, 0));
    EXPECT_TRUE(near(image.pixel(200, 150), dark ? qRgb(169, 169, 169) : qRgb(211, 211, 211), 2));
    // The toe circle's translucent fill around the glyph.
    const QRgb toe = dark ? qRgb(0, 38, 77) : qRgb(217, 255, 178);
    EXPECT_TRUE(near(image.pixel(200 + 18, 150), toe, 3)) << std::hex << image.pixel(218, 150);
    // The outline ring of the collar circle.
    EXPECT_TRUE(near(image.pixel(200 + 11, 150), dark ? qRgb(255, 255, 255) : qRgb(0, 0, 0), 60));
    int red = 0;
    for (int y = 262; y < 285; ++y) {
      for (int x = 10; x < 180; ++x) {
        const QRgb p = image.pixel(x, y);
        red += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
      }
    }
    EXPECT_GT(red, 100) << "the hole count in red";
    EXPECT_EQ(result.holesDrawn, 1u);
  }
}

TEST(QPainterCanvas, ArcsTurnClockwiseOnTheScreenAsOnAWebCanvas) {
  QImage image = blank(100, 100);
  {
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    Path half;
    half.arc(50, 50, 20, 0, std::numbers::pi);  // from +x through the bottom to -x
    canvas.strokePath(half, Colour{255, 0, 0}, 2);
    Path nonsense;
    nonsense.moveTo(0, 0).lineTo(std::nan(""), 5);
    canvas.strokePath(nonsense, Colour{0, 0, 255}, 2);
  }
  EXPECT_TRUE(near(image.pixel(50, 70), qRgb(255, 0, 0), 80));
  EXPECT_TRUE(near(image.pixel(50, 30), qRgb(255, 255, 255), 0));
  EXPECT_TRUE(near(image.pixel(2, 2), qRgb(255, 255, 255), 0));
}

TEST(QPainterCanvas, StampedCirclesMatchCirclesDrawnDirectly) {
  for (const double radius : {1.0, 2.5, 11.0}) {
    QImage stamped = blank(60, 60);
    QImage direct = blank(60, 60);
    {
      QPainter painter(&stamped);
      QPainterCanvas canvas(painter);
      canvas.drawCircle(30.25, 29.5, radius, Colour{211, 211, 211}, Colour{0, 0, 0}, 2);
    }
    {
      QPainter painter(&direct);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
      painter.setBrush(QColor(211, 211, 211));
      painter.drawEllipse(QPointF(30.25, 29.5), radius, radius);
    }
    int worst = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 60; ++x) {
        const QRgb a = stamped.pixel(x, y);
        const QRgb b = direct.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))});
      }
    }
    EXPECT_LE(worst, 2) << "radius " << radius;
  }
}

// Holes around and far beyond the edges, with every label and tie: skipping the holes
// whose marks cannot reach the surface leaves every pixel as it was.
TEST(QPainterCanvas, SkippingHolesOffTheSurfaceChangesNoPixel) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> near(-70, 70);
  std::uniform_real_distribution<double> far(-3000, 3000);
  std::uniform_int_distribution<int> pick(0, 299);
  HoleList points;
  for (int i = 0; i < 300; ++i) {
    const bool distant = i % 10 == 0;
    std::string id = "H";
    id += std::to_string(i);
    if (i % 7 == 0) id += "-with-a-long-name";
    const double x = distant ? far(random) : near(random);
    const double y = distant ? far(random) : near(random);
    const double toeX = x + near(random) / 20;
    const double toeY = y + near(random) / 20;
    points.push_back(hole("P", id)
                         .at(x, y, 100)
                         .toe(toeX, toeY, 85)
                         .diameter(i % 5 == 0 ? 311 : 115)
                         .comment(i % 3 == 0 ? "wet hole, redrill" : "ok"));
  }
  // And holes just beyond each edge of the 320 by 240 surface (91.4 by 68.6 m at
  // 3.5 pixels per metre), whose labels may or may not reach in.
  for (int step = 0; step < 80; ++step) {
    const double outside = 0.1 + 0.6 * step;
    const double along = -30 + (step * 7) % 60;
    for (const auto& [x, y] : {std::pair{-45.7 - outside, along / 2},
                               {45.7 + outside, along / 2},
                               {along, 34.3 + outside},
                               {along, -34.3 - outside}}) {
      points.push_back(hole("P", edgeName(points.size()))
                           .at(x, y, 100)
                           .toe(x - 1, y, 85)
                           .diameter(115)
                           .comment("a comment long enough to cross"));
    }
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The holes by the edges are start holes; the others are tied at random.
    const std::size_t source = i < 300 ? static_cast<std::size_t>(pick(random)) : i;
    points[i].fromHoleID = "P:::" + points[source].holeID.str();
    points[i].timingDelayMilliseconds = 17 + static_cast<int>(i);
    if (i % 11 == 0) points[i].colourHexDecimal = "#00BBFF";
  }
  // Every label and the ties; the labels alone; then only a few, row by row.
  const std::vector<std::vector<std::string_view>> shown = {
      {},
      {"display5A", "display6"},
      {"display1", "display15", "display13", "display11", "display5", "display4"},
      {"display1"},
      {"display2", "display11", "display5", "display13"},
      {"display3", "display9"},
      {"display5A"},
      {"display6"},
  };
  for (std::size_t configuration = 0; configuration < shown.size(); ++configuration) {
    const bool dark = configuration == 1;
    Scene scene;
    scene.points = points;
    scene.view.surfaceWidth = 320;
    scene.view.surfaceHeight = 240;
    scene.view.currentScale = 3.5;
    scene.view.currentFontSize = 13;
    scene.dark = dark;
    for (const DisplayOptionInfo& info : displayOptionTable()) {
      const auto& list = shown[configuration];
      const bool listed = std::find(list.begin(), list.end(), info.id) != list.end();
      // The first list shows everything, the second all but ties, the others only those.
      scene.display[info.option] = configuration == 0 || (configuration == 1 ? !listed : listed);
    }
    QImage skipping = blank(320, 240);
    QImage everything = blank(320, 240);
    DrawResult skipped;
    DrawResult all;
    {
      QPainter painter(&skipping);
      QPainterCanvas canvas(painter);
      skipped = drawData(canvas, scene);
    }
    {
      QPainter painter(&everything);
      QPainterCanvas canvas(painter);
      all = drawData(canvas, scene, {.skipHolesOffSurface = false});
    }
    EXPECT_LT(skipped.holesDrawn, all.holesDrawn) << configuration;
    EXPECT_GT(skipped.holesDrawn, 100u) << configuration;
    EXPECT_TRUE(skipping == everything) << configuration;
  }
}

// The slope and relief maps of a jittered grid of holes, with times rising eastwards.
SurfaceMaps gridMaps() {
  HoleList points;
  std::mt19937 random(3);
  std::uniform_real_distribution<double> jitter(-0.4, 0.4);
  for (int row = 0; row < 12; ++row) {
    for (int column = 0; column < 16; ++column) {
      points.push_back(
          hole("B", edgeName(points.size()))
              .at(column * 4 + jitter(random), row * 4 + jitter(random), jitter(random) * 3)
              .time(column * 25 + row * 3)
              .build());
    }
  }
  SurfaceMaps maps = surfaceMapsOf(delaunayTriangles(points, 15));
  maps.version = 1;
  return maps;
}

// A 320 by 240 view of the grid's maps, at 6 pixels per metre.
Scene mapView() {
  Scene scene;
  scene.view.surfaceWidth = 320;
  scene.view.surfaceHeight = 240;
  scene.view.centroidX = 30;
  scene.view.centroidY = 22;
  scene.view.currentScale = 6;
  scene.view.currentFontSize = 12;
  return scene;
}

QImage drawn(const Scene& scene, LayerCache* layers) {
  QImage image = blank(320, 240);
  QPainter painter(&image);
  QPainterCanvas canvas(painter, nullptr, layers);
  drawData(canvas, scene);
  return image;
}

TEST(QPainterCanvas, TheKeptPictureUnderTheHolesShowsTheSamePixels) {
  SurfaceMaps maps = gridMaps();
  Scene scene = mapView();
  scene.display[DisplayOption::display8A] = true;
  scene.display[DisplayOption::display8B] = true;
  scene.surfaceMaps = &maps;
  LayerCache layers;
  const QImage fresh = drawn(scene, nullptr);
  EXPECT_TRUE(drawn(scene, &layers) == fresh) << "drawn into the kept picture";
  EXPECT_TRUE(drawn(scene, &layers) == fresh) << "the kept picture shown again";
  // The picture is shown again for as long as the view and the maps' version stay,
  // whatever became of the maps ...
  const QImage before = fresh;
  for (std::optional<double>& relief : maps.values.reliefs) relief = 3;
  EXPECT_FALSE(drawn(scene, nullptr) == before);
  EXPECT_TRUE(drawn(scene, &layers) == before);
  // ... and drawn anew when either moves.
  maps.version = 2;
  EXPECT_TRUE(drawn(scene, &layers) == drawn(scene, nullptr));
  scene.view.centroidX += 7;
  EXPECT_TRUE(drawn(scene, &layers) == drawn(scene, nullptr));
  scene.dark = true;
  EXPECT_TRUE(drawn(scene, &layers) == drawn(scene, nullptr));
}

// A pass stopped inside a map leaves nothing in the kept picture: the next pass with
// the same key draws the layer whole.
TEST(QPainterCanvas, AMapStoppedHalfwayIsNotKept) {
  class StopAt : public PassCheckpoint {
   public:
    explicit StopAt(int ask) : ask_(ask) {}
    bool proceed() override { return ++asked_ < ask_; }
    int asked() const { return asked_; }

   private:
    int ask_;
    int asked_ = 0;
  };
  SurfaceMaps maps = gridMaps();
  ASSERT_GT(maps.triangles.resultTriangles.size(), 256u);
  Scene scene = mapView();
  scene.display[DisplayOption::display8A] = true;
  scene.surfaceMaps = &maps;
  const QImage fresh = drawn(scene, nullptr);

  // Asked at the start, then at the slope map's first and 257th triangle.
  LayerCache layers;
  StopAt stop(3);
  QImage image = blank(320, 240);
  QPainter painter(&image);
  QPainterCanvas canvas(painter, nullptr, &layers);
  EXPECT_TRUE(drawData(canvas, scene, {.checkpoint = &stop}).cancelled);
  EXPECT_EQ(stop.asked(), 3);
  EXPECT_TRUE(drawn(scene, &layers) == fresh);
}

}  // namespace
}  // namespace pelta
