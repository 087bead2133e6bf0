// Ties, the time chart and the playback in the window, driven as a user drives them.

#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <functional>
#include <optional>

#include "support/temp_dir.h"
#include "support/test_window.h"
#include "ui/colour_picker.h"
#include "ui/dark_look.h"
#include "ui/plan_view.h"
#include "ui/side_panel.h"
#include "ui/time_chart_widget.h"
#include "ui/widgets.h"

namespace pelta {
namespace {

// Lets the event loop run until `done`, for at most three seconds.
void waitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 3000) QTest::qWait(20);
}

// Holes 1 to 4 of blast N, 20 m apart along the X axis. 1 is a start hole at 0; the
// others hang from a hole that does not exist, unless the text ties them.
std::string fourHoles(const std::string& ties = {}) {
  std::string text;
  for (int i = 1; i <= 4; ++i) {
    const std::string x = std::to_string(100 + 20 * (i - 1));
    text += "N,hole," + std::to_string(i) + "," + x + ",200,50," + x + ",200,40,115,P,";
    text += i == 1 ? "N:::1,0" : "N:::9,0";
    text += ",red\n";
  }
  if (!ties.empty()) text = ties;
  return text;
}

struct TieWindow : testing::TestWindow {
  // Loads a 14-column hole file's text as the file chooser does.
  void openHoles(const std::string& text) {
    testing::TempDir dir;
    window->openFile(QString::fromStdString(dir.write("shot.csv", text)));
  }
  // Opens the right panel and one of its sections.
  void openSection(const char* section) {
    auto* right = find<SidePanel>("sidenavRight");
    find<QPushButton>("openNavRight")->click();
    waitFor([&] { return right->panelWidth() == 305; });
    auto* body = find<Section>(section);
    if (!body->isOpen()) body->header()->click();
    QTest::qWait(20);
  }
  const AppState& state() { return controller().state(); }
  QPoint pixelOf(std::size_t hole) {
    const BlastHole& h = state().points[hole];
    const SurfacePoint at = worldToSurface(state().view, h.startXLocation, h.startYLocation);
    return {static_cast<int>(at.x), static_cast<int>(at.y)};
  }
  void clickHole(std::size_t hole) {
    QTest::mouseClick(window->planView(), Qt::LeftButton, {}, pixelOf(hole));
  }
  QImage plan() { return settledPlan(); }
};

bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
         std::abs(a.blue() - b.blue()) <= 3;
}

// Whether the pixel, or the one above it, has the colour: a 2 pixel line along whole
// pixels covers both rows.
bool lineAt(const QImage& image, QPoint at, const QColor& colour) {
  return image.pixelColor(at) == colour || image.pixelColor(at - QPoint(0, 1)) == colour;
}

TEST(TiesWindow, TyingHolesByClicksDrawsTheTiesAndTimesTheHoles) {
  TieWindow w;
  w.openHoles(fourHoles());
  w.openSection("connectorsSection");
  QTest::mouseClick(w.find<ToggleSwitch>("addConnectorButton"), Qt::LeftButton);
  EXPECT_TRUE(w.state().modes.isAddingConnector);
  EXPECT_TRUE(w.find<QPushButton>("display5A")->isChecked());
  w.find<QPushButton>("display6A")->click();

  auto* delay = w.find<QLineEdit>("delay");
  delay->selectAll();
  QTest::keyClicks(delay, "30");
  // The colour comes from the picker's palette.
  QTimer::singleShot(100, [] {
    auto* picker = qobject_cast<ColourPickerDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(picker, nullptr);
    picker->findChild<QPushButton*>("palette7")->click();  // "#00bbff"
    EXPECT_EQ(picker->findChild<QSpinBox*>("blue")->value(), 255);
    picker->findChild<QPushButton*>("confirmButton")->click();
  });
  w.find<ColourButton>("connectorColour")->click();
  EXPECT_EQ(w.find<ColourButton>("connectorColour")->colour(), "#00BBFF");

  w.clickHole(0);
  // The first hole's green highlight: "rgba(0, 190, 0, .8)" over "rgba(0, 255, 0, 0.2)"
  // on white.
  EXPECT_TRUE(near(w.plan().pixelColor(w.pixelOf(0) - QPoint(11, 0)), QColor(41, 203, 41)))
      << w.plan().pixelColor(w.pixelOf(0) - QPoint(11, 0)).name().toStdString();
  w.clickHole(1);
  w.clickHole(1);
  w.clickHole(2);
  const HoleList& points = w.state().points;
  EXPECT_EQ(points[1].fromHoleID, "N:::1");
  EXPECT_EQ(points[1].timingDelayMilliseconds, 30);
  EXPECT_EQ(points[1].colourHexDecimal, "#00BBFF");
  EXPECT_EQ(points[1].holeTime, 30);
  EXPECT_EQ(points[2].fromHoleID, "N:::2");
  EXPECT_EQ(points[2].holeTime, 60);
  EXPECT_EQ(points[3].holeTime, std::nullopt);

  // Both ties are drawn in the picked colour, a quarter of the way along.
  const QImage plan = w.plan();
  for (const auto& [from, to] : {std::pair{0, 1}, std::pair{1, 2}}) {
    const QPoint quarter = w.pixelOf(from) + (w.pixelOf(to) - w.pixelOf(from)) / 4;
    EXPECT_TRUE(lineAt(plan, quarter, QColor(0, 187, 255))) << from << " to " << to;
  }
  // No tie reaches hole 4.
  const QPoint beyond = w.pixelOf(2) + (w.pixelOf(3) - w.pixelOf(2)) / 4;
  EXPECT_FALSE(lineAt(plan, beyond, QColor(0, 187, 255)));
}

TEST(TiesWindow, ABarClickedOnTheChartRingsItsHolesOnThePlan) {
  TieWindow w;
  // Hole 1 at 0, holes 2 and 3 at 30 ms, hole 4 at 45 ms.
  w.openHoles(
      "N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n"
      "N,hole,2,120,200,50,120,200,40,115,P,N:::1,30,red\n"
      "N,hole,3,140,200,50,140,200,40,115,P,N:::1,30,red\n"
      "N,hole,4,160,200,50,160,200,40,115,P,N:::3,15,red\n");
  w.openSection("timeWindowSection");
  TimeChartWidget* chart = w.window->timeChart();
  EXPECT_EQ(chart->model().counts, (std::vector<int>{1, 0, 0, 2, 0, 1}));
  QCustomPlot* plot = chart->plot();
  const QPoint bar(static_cast<int>(plot->xAxis->coordToPixel(24)),
                   static_cast<int>(plot->yAxis->coordToPixel(1)));
  EXPECT_NE(chart->hoverTextAt(bar).indexOf("N:2, N:3"), -1)
      << chart->hoverTextAt(bar).toStdString();

  QTest::mouseClick(plot, Qt::LeftButton, {}, bar);
  ASSERT_EQ(w.state().timingWindowHolesSelected.size(), 2U);
  EXPECT_EQ(chart->model().barColours[3], kTimeChartSelectedColour);
  QImage plan = w.plan();
  const QColor red(255, 0, 0);
  for (const std::size_t hole : {1, 2}) {
    EXPECT_EQ(plan.pixelColor(w.pixelOf(hole) - QPoint(12, 0)), red) << hole;
  }
  EXPECT_NE(plan.pixelColor(w.pixelOf(3) - QPoint(12, 0)), red);

  // Moving the time window rebuilds the chart all red; the rings stay.
  auto* range = w.find<QSlider>("timeRange");
  range->setValue(range->value() + 2);  // 10 ms
  EXPECT_EQ(chart->model().windowMilliseconds, 10);
  EXPECT_EQ(chart->model().barColours[3], kTimeChartBarColour);
  EXPECT_EQ(w.find<QLabel>("timeRangeLabel")->text(), "Time window :10ms");
  EXPECT_EQ(w.plan().pixelColor(w.pixelOf(1) - QPoint(12, 0)), red);

  // The clear gesture lets them go.
  QTest::mouseDClick(plot, Qt::LeftButton, {}, bar);
  EXPECT_TRUE(w.state().timingWindowHolesSelected.empty());
  EXPECT_NE(w.plan().pixelColor(w.pixelOf(1) - QPoint(12, 0)), red);
}

TEST(TiesWindow, PlayingABlastRingsTheHolesAsTheyFireToTheEnd) {
  TieWindow w;
  w.openHoles(
      "N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n"
      "N,hole,2,120,200,50,120,200,40,115,P,N:::1,20,red\n"
      "N,hole,3,140,200,50,140,200,40,115,P,N:::2,20,red\n");
  w.openSection("animateFiringSection");
  auto* speed = w.find<QSlider>("playSpeed");
  speed->setValue(99);  // 10 times real time
  EXPECT_EQ(w.state().settings.playSpeed, 10);

  auto* play = w.find<QPushButton>("play");
  EXPECT_EQ(play->text(), "PLAY............");
  play->click();
  EXPECT_EQ(play->text(), "Playing at 10.000x speed");
  // The first ticks by hand: the timer keeps to real time, and a slow test could see
  // a later frame first. Hole 1 fires at once, hole 3 only at 40 ms.
  w.window->stopTimer(TimerKind::Playback);
  w.controller().timerFired(TimerKind::Playback);
  ASSERT_EQ(w.state().timingWindowHolesSelected.size(), 1u);
  const QImage early = w.plan();
  // "rgba(255, 150, 0, 0.7)", outline over fill, on white.
  const QColor ring = early.pixelColor(w.pixelOf(0) - QPoint(12, 0));
  EXPECT_TRUE(near(ring, QColor(255, 160, 23))) << ring.name().toStdString();
  EXPECT_EQ(early.pixelColor(w.pixelOf(2) - QPoint(12, 0)), QColor(Qt::white));

  for (int i = 0; i < 4; ++i) w.controller().timerFired(TimerKind::Playback);
  ASSERT_EQ(w.state().timingWindowHolesSelected.size(), 3u);
  EXPECT_EQ(w.plan().pixelColor(w.pixelOf(2) - QPoint(12, 0)), ring);
  // Then the timer again, to the end.
  w.window->startTimer(TimerKind::Playback, 10);
  waitFor([&] { return !w.state().playback.running; });
  EXPECT_FALSE(w.state().playback.running);
  EXPECT_FALSE(w.state().modes.isPlaying);
  EXPECT_TRUE(w.state().timingWindowHolesSelected.empty());
  EXPECT_EQ(play->text(), "Playing at 10.000x speed");
}

TEST(TiesWindow, ThePlaybackShowsItsClockAndAChartCursorAtMostOncePerScreenRefresh) {
  TieWindow w;
  // Holes at 0, 100 and 200 ms.
  w.openHoles(
      "N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n"
      "N,hole,2,120,200,50,120,200,40,115,P,N:::1,100,red\n"
      "N,hole,3,140,200,50,140,200,40,115,P,N:::2,100,red\n");
  w.openSection("timeWindowSection");
  w.openSection("animateFiringSection");
  TimeChartWidget* chart = w.window->timeChart();
  PlanView* plan = w.window->planView();
  int paints = 0;
  struct PaintCounter : QObject {
    int& count;
    explicit PaintCounter(int& c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count;
      return false;
    }
  } counter(paints);
  plan->installEventFilter(&counter);

  w.find<QPushButton>("play")->click();
  // The ticks by hand, as fast as they come, the events handled after each.
  w.window->stopTimer(TimerKind::Playback);
  EXPECT_EQ(chart->playbackCursor(), std::nullopt);
  w.settledPlan();  // the plan under the playback's rings, drawn at Play
  QTest::qWait(20);
  paints = 0;
  QElapsedTimer ticking;
  ticking.start();
  for (int i = 0; i < 50; ++i) {
    w.controller().timerFired(TimerKind::Playback);
    QCoreApplication::processEvents();
  }
  const qint64 took = ticking.elapsed();
  EXPECT_LE(paints, 2 + took / 16) << "in " << took << " ms";
  // The last tick's frame comes within a screen refresh, with the chart's cursor.
  QTest::qWait(40);
  EXPECT_EQ(w.state().playback.clock.lastFrame(), 49);
  EXPECT_EQ(chart->playbackCursor(), 49);

  // The clock in the top right corner of the plan beside the right panel: dark text on
  // the light plan.
  const QImage image = plan->grab().toImage();
  const int right = static_cast<int>(shownArea(w.state().view).right());
  ASSERT_LT(right, image.width());  // the panel hides a part of the plan
  int dark = 0;
  for (int x = right - 260; x < right - 10; ++x) {
    for (int y = 4; y < 26; ++y) dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
  }
  EXPECT_GT(dark, 50);

  w.find<QPushButton>("stop")->click();
  EXPECT_EQ(chart->playbackCursor(), std::nullopt);
  plan->removeEventFilter(&counter);
}

TEST(TiesWindow, ThePlaybackKeepsToRealTimeWhenItsTimerComesLate) {
  TieWindow w;
  // Hole 2 fires at 1000 ms: the playback runs for a second at 1.000x, a tick a millisecond.
  w.openHoles(
      "N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n"
      "N,hole,2,120,200,50,120,200,40,115,P,N:::1,1000,red\n");
  w.openSection("animateFiringSection");
  w.find<QPushButton>("play")->click();
  const PlaybackState& playback = w.state().playback;
  waitFor([&] { return playback.clock.lastFrame().has_value(); });
  // The window is held up for 100 ms: the next timeout brings the ticks due meanwhile,
  // not one.
  QThread::msleep(100);
  const double before = *playback.clock.lastFrame();
  while (*playback.clock.lastFrame() == before) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  EXPECT_GE(*playback.clock.lastFrame() - before, 80);
  w.find<QPushButton>("stop")->click();
}

TEST(TiesWindow, InTheDarkThemeTheChartSavesAnOpaqueImageAndShowsItsBoxPlainly) {
  TieWindow w;
  w.openHoles(fourHoles());
  w.controller().setDarkMode(true);
  w.openSection("timeWindowSection");
  TimeChartWidget* chart = w.window->timeChart();

  // The box being dragged stands out from the dark panel.
  const QColor panel(26, 26, 26);
  const QPen box = chart->plot()->selectionRect()->pen();
  EXPECT_GE(contrast(box.color(), panel), 7) << box.color().name().toStdString();
  EXPECT_GE(box.widthF(), 1.5);

  // The saved picture: white and opaque, with black text, for a white page.
  testing::TempDir dir;
  const QString path = QString::fromStdString(dir.file("chart.png"));
  ASSERT_TRUE(chart->savePngAs(path));
  const QImage image(path);
  ASSERT_FALSE(image.isNull());
  int black = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      ASSERT_EQ(c.alpha(), 255) << x << ", " << y;
      if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++black;
    }
  }
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_GT(black, 200);  // the title, the axes and their numbers
  // The chart on screen keeps the theme's white text.
  EXPECT_EQ(chart->plot()->xAxis->labelColor(), QColor(Qt::white));
}

}  // namespace
}  // namespace pelta
