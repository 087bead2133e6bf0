#include "ui/render_worker.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <random>
#include <string>

#include "app/plan_scene.h"
#include "render/plan_image.h"
#include "support/temp_dir.h"
#include "support/test_window.h"
#include "ui/plan_view.h"

namespace pelta {
namespace {

// A hole file of a grid of tied holes of one blast, `columns` wide, moved by `shift` metres.
std::string tiedGrid(int count, int columns, double shift, const std::string& blast = "B") {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const double x = 100 + shift + 4.0 * (i % columns);
    const double y = 200 + 4.0 * (i / columns);
    const std::string id = std::to_string(i + 1);
    const std::string from = i == 0 ? id : std::to_string(i);
    text += blast + ",hole," + id + "," + std::to_string(x) + "," + std::to_string(y) + ",50," +
            std::to_string(x + 1) + "," + std::to_string(y) + ",40,115,P," + blast + ":::" + from +
            ",17,red\n";
  }
  return text;
}

// The plan view as shown, as an image of the same format as the render pass's.
QImage shown(QWidget* view) {
  return view->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage drawnDirectly(const AppState& state) {
  const PlanScene plan(state);
  return drawPlanViewImage(plan.scene());
}

bool waitUntil(const std::function<bool()>& done, int milliseconds = 20000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    QTest::qWait(5);
  }
  return true;
}

struct Window : testing::TestWindow {
  testing::TempDir dir;
  void open(const std::string& name, const std::string& text) {
    window->openFile(QString::fromStdString(dir.write(name, text)));
  }
  // Paints until the plan view shows a frame of the state as it is.
  QImage settled() {
    QWidget* view = window->planView();
    const QImage direct = drawnDirectly(controller().state());
    QImage image;
    waitUntil([&] {
      image = shown(view);
      return image == direct;
    });
    return image;
  }
};

TEST(RenderWorker, AFrameDrawnOnTheWorkerHasThePixelsOfADirectPass) {
  Window w;
  w.open("grid.csv", tiedGrid(400, 20, 0));
  w.controller().setDisplayOption(DisplayOption::display5A, true);
  w.controller().setDisplayOption(DisplayOption::display6, true);
  const AppState& state = w.controller().state();
  ASSERT_EQ(state.points.size(), 400u);

  RenderWorker worker;
  std::vector<PlanFrame> frames;
  QObject::connect(&worker, &RenderWorker::finished,
                   [&frames](const PlanFrame& frame) { frames.push_back(frame); });
  worker.start(std::make_unique<PlanScene>(state), 1, 42);
  ASSERT_TRUE(waitUntil([&] { return !frames.empty(); }));
  EXPECT_EQ(frames[0].generation, 42u);
  EXPECT_EQ(frames[0].view.centroidX, state.view.centroidX);
  const QImage direct = drawnDirectly(state);
  ASSERT_FALSE(direct.isNull());
  EXPECT_TRUE(frames[0].image == direct);

  // The window shows exactly that frame once its worker is done.
  EXPECT_TRUE(w.settled() == direct);
}

TEST(RenderWorker, ACancelledOrReplacedPassHandsNothingBack) {
  Window w;
  w.open("grid.csv", tiedGrid(20000, 200, 0));
  const AppState& state = w.controller().state();
  RenderWorker worker;
  std::vector<std::uint64_t> generations;
  QObject::connect(&worker, &RenderWorker::finished,
                   [&](const PlanFrame& frame) { generations.push_back(frame.generation); });
  worker.start(std::make_unique<PlanScene>(state), 1, 1);
  worker.cancel();
  EXPECT_FALSE(worker.busy());
  worker.start(std::make_unique<PlanScene>(state), 1, 2);
  worker.start(std::make_unique<PlanScene>(state), 1, 3);
  // Held, the pass waits; released, it finishes.
  worker.hold();
  QTest::qWait(20);
  EXPECT_TRUE(worker.busy());
  worker.release();
  ASSERT_TRUE(waitUntil([&] { return !worker.busy() && !generations.empty(); }));
  QTest::qWait(20);
  EXPECT_EQ(generations, std::vector<std::uint64_t>{3});
}

// Edits, loads, pans and zooms come while frames are drawn on the worker: the worker
// never reads the holes while they change (a load frees the old list), and the frame
// shown at the end is that of the last state.
TEST(RenderWorker, EditsWhileFramesAreDrawnLeaveTheLastStateShown) {
  Window w;
  QWidget* view = w.window->planView();
  w.open("a.csv", tiedGrid(8000, 100, 0));
  w.controller().setDisplayOption(DisplayOption::display5A, true);
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    view->repaint();  // asks the worker for a frame of the state as it is
    QTest::qWait(static_cast<int>(random() % 12));
    switch (round % 5) {
      case 0: {
        // A blast of its own each time, so that no load asks whether to load it again.
        std::string blast = "R";
        blast += std::to_string(round);
        w.open("b.csv", tiedGrid(6000 + round * 50, 80, round, blast));
        break;
      }
      case 1:
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(view, QPoint(320, 310));
        QTest::mouseMove(view, QPoint(360, 330));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(360, 330));
        break;
      case 2:
        w.controller().wheel(round % 2 ? 120 : -120, 400, 300);
        break;
      case 3:
        w.controller().setDisplayOption(DisplayOption::display1, round % 2 == 0);
        break;
      default:
        w.controller().pressButton(ButtonControl::resetZoomButton);
        break;
    }
  }
  const QImage last = w.settled();
  EXPECT_TRUE(last == drawnDirectly(w.controller().state()));
}

// A drag of fifty pointer moves over a large design: the window's thread answers
// every move at once, the frame moved, while the worker draws. 50,000 holes keep the
// test steady on two slow shared cores; the benchmark measures 250,000.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers slow every step several times over; a block by a whole pass on the
// window's thread would still take far longer than this.
constexpr qint64 kLongestBlock = 150;
#else
constexpr qint64 kLongestBlock = 50;
#endif

TEST(RenderWorker, ADragOfFiftyMovesNeverBlocksTheWindowForMoreThan50ms) {
  Window w;
  QWidget* view = w.window->planView();
  w.open("big.csv", tiedGrid(50000, 250, 0));
  w.controller().setDisplayOption(DisplayOption::display5A, true);
  for (int i = 0; i < 4; ++i) w.controller().zoomOut();  // every hole in view
  w.settled();
  const ViewState before = w.controller().state().view;

  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 worst = 0;
  QTimer watchdog;
  watchdog.setTimerType(Qt::PreciseTimer);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    worst = std::max(worst, now - last);
    last = now;
  });
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(500, 400));
  QTest::qWait(250);  // a held button pans
  watchdog.start(2);
  last = clock.elapsed();
  for (int i = 1; i <= 50; ++i) {
    QTest::mouseMove(view, QPoint(500 + 4 * i, 400 + 2 * i));
    QTest::qWait(16);
  }
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(700, 500));
  QTest::qWait(10);
  watchdog.stop();

  EXPECT_LE(worst, kLongestBlock)
      << "the longest time the window's thread did not get to its timer";
  EXPECT_NEAR(w.controller().state().view.centroidX, before.centroidX - 200 / before.currentScale,
              1e-6);
  EXPECT_TRUE(w.settled() == drawnDirectly(w.controller().state()));
}

// While the playback runs, a redraw of the plan keeps the frame shown with its rings
// until the worker has drawn the new plan under them: the rings never blink out.
TEST(RenderWorker, APlaybackKeepsItsRingsShownWhileTheWorkerDrawsTheNextPlan) {
  Window w;
  // Hole 1 fires at once; the others, tied from it, only after a long wait, so that the
  // test sees one ring however slowly it runs.
  std::string text;
  for (int i = 0; i < 50000; ++i) {
    const std::string x = std::to_string(100 + 4 * (i % 250));
    const std::string y = std::to_string(200 + 4 * (i / 250));
    text += "B,hole," + std::to_string(i + 1) + "," + x + "," + y + ",50," + x + "," + y +
            ",40,115,P,B:::1," + (i == 0 ? "0" : "10000000") + ",red\n";
  }
  w.open("big.csv", text);
  w.controller().fitToView();
  const QImage before = w.settledPlan();
  w.controller().play();
  const AppState& state = w.controller().state();
  ASSERT_TRUE(waitUntil([&] { return state.timingWindowHolesSelected.size() == 1; }));
  // The playback's clock at the top moves on from frame to frame; the plan under it not.
  const auto underTheClock = [](QImage image) {
    QPainter(&image).fillRect(0, 0, image.width(), 32, Qt::gray);
    return image;
  };
  const QImage ringed = underTheClock(w.settledPlan());
  EXPECT_FALSE(ringed == underTheClock(before));

  w.controller().setDarkMode(false);  // the plan is drawn again, as it was
  EXPECT_TRUE(underTheClock(w.window->planView()->grab().toImage()) == ringed);
  EXPECT_TRUE(underTheClock(w.settledPlan()) == ringed);
  w.controller().stop();
}

}  // namespace
}  // namespace pelta
