// The "Timing Check" section in the window: its fields, its lines and their rings, and
// the chart's limit of holes per window.

#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "support/temp_dir.h"
#include "support/test_window.h"
#include "ui/side_panel.h"
#include "ui/time_chart_widget.h"
#include "ui/timing_check_section.h"

namespace pelta {
namespace {

void waitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 3000) QTest::qWait(20);
}

// Holes 1 to 4 of blast N fire at 0, 2, 4 and 30 ms, 20 m apart along the X axis.
constexpr const char* kShot =
    "N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n"
    "N,hole,2,120,200,50,120,200,40,115,P,N:::1,2,red\n"
    "N,hole,3,140,200,50,140,200,40,115,P,N:::2,2,red\n"
    "N,hole,4,160,200,50,160,200,40,115,P,N:::3,26,red\n";

struct CheckedWindow : testing::TestWindow {
  CheckedWindow() {
    testing::TempDir dir;
    window->openFile(QString::fromStdString(dir.write("shot.csv", kShot)));
    auto* right = find<SidePanel>("sidenavRight");
    find<QPushButton>("openNavRight")->click();
    waitFor([&] { return right->panelWidth() == 305; });
  }
  TimingCheckSection* section() { return window->timingCheckSection(); }
  QStringList lines() {
    QStringList texts;
    for (const CheckLine* line : section()->lines()) texts.push_back(line->text());
    return texts;
  }
};

TEST(TimingCheckWindow, TheSectionChecksWhileOpenAndItsLinesRingTheirHoles) {
  CheckedWindow w;
  const AppState& state = w.controller().state();
  EXPECT_TRUE(w.lines().isEmpty());
  w.section()->header()->click();
  waitFor([&] { return !w.lines().isEmpty(); });
  ASSERT_FALSE(w.lines().isEmpty());
  EXPECT_EQ(w.lines().front(), "Most holes in a window: 3 from 0 ms (0.0 kg)");

  QLineEdit* charge = w.section()->field(TimingCheckField::chargePerHole);
  charge->selectAll();
  QTest::keyClicks(charge, "25");
  EXPECT_EQ(w.lines().front(), "Most holes in a window: 3 from 0 ms (75.0 kg)");
  QTest::keyClicks(charge, "x");
  EXPECT_EQ(w.lines(), QStringList{"Charge per hole (kg) must be a number, 0 or more."});
  QTest::keyClick(charge, Qt::Key_Backspace);

  QTest::mouseClick(w.section()->lines().front(), Qt::LeftButton);
  EXPECT_EQ(state.timingWindowHolesSelected.size(), 3U);

  // Closed, the section leaves the check alone.
  w.section()->header()->click();
  const std::size_t checks = state.stages.computations().timingCheck;
  QTest::keyClicks(charge, "0");
  EXPECT_EQ(state.stages.computations().timingCheck, checks);
}

TEST(TimingCheckWindow, TheChartDrawsBarsOverTheHoleLimitOrangeUnderItsLine) {
  CheckedWindow w;
  auto* chartSection = w.find<Section>("timeWindowSection");
  chartSection->header()->click();
  TimeChartWidget* chart = w.window->timeChart();
  EXPECT_FALSE(chart->limitLine()->visible());
  EXPECT_EQ(chart->overLimitBars()->dataCount(), 0);

  QLineEdit* limit = w.section()->field(TimingCheckField::maxHolesPerWindow);
  limit->selectAll();
  QTest::keyClicks(limit, "2");
  // Bins of 8 ms hold 3, 0, 0 and 1 holes: the first is over.
  ASSERT_EQ(chart->overLimitBars()->dataCount(), 1);
  EXPECT_EQ(chart->overLimitBars()->data()->at(0)->key, 0);
  EXPECT_TRUE(chart->limitLine()->visible());
  EXPECT_EQ(chart->limitLine()->point1->coords().y(), 2);
  // The axis reaches the line even when every bar is under it.
  limit->selectAll();
  QTest::keyClicks(limit, "7");
  EXPECT_EQ(chart->overLimitBars()->dataCount(), 0);
  EXPECT_GE(chart->plot()->yAxis->range().upper, 7);
}

}  // namespace
}  // namespace pelta
