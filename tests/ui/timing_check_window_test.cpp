// The "Timing Check" section in the window: its fields, its lines and their rings, and
// the chart's limit of holes per window.

#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_window.h"
#include "ui/side_panel.h"
#include "ui/time_chart_widget.h"
#include "ui/timing_check_section.h"
#include "ui/widgets.h"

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

// Answers the modal dialogs to come, one step each, in turn: a step gets the dialog,
// checks it and closes it.
void answerDialogs(std::vector<std::function<void(QWidget*)>> steps) {
  if (steps.empty()) return;
  QTimer::singleShot(100, [steps]() mutable {
    const std::function<void(QWidget*)> step = steps.front();
    steps.erase(steps.begin());
    answerDialogs(std::move(steps));
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    step(dialog);
  });
}

// A step that types into the named dialog's fields and presses its button.
std::function<void(QWidget*)> typeInto(const char* name,
                                       std::vector<std::pair<const char*, QString>> typed,
                                       const char* button = "confirmButton") {
  return [=](QWidget* dialog) {
    EXPECT_EQ(dialog->objectName().toStdString(), name);
    for (const auto& [id, text] : typed) {
      auto* field = dialog->findChild<QLineEdit*>(id);
      ASSERT_NE(field, nullptr) << id;
      field->setText(text);
    }
    dialog->findChild<QPushButton*>(button)->click();
  };
}

struct CheckedWindow : testing::TestWindow {
  CheckedWindow() {
    testing::TempDir dir;
    window->openFile(QString::fromStdString(dir.write("shot.csv", kShot)));
    auto* right = find<SidePanel>("sidenavRight");
    find<QPushButton>("openNavRight")->click();
    waitFor([&] { return right->panelWidth() == 305; });
  }
  TimingCheckSection* section() { return window->timingCheckSection(); }
  void clickPlan(double x, double y) {
    const SurfacePoint at = worldToSurface(controller().state().view, x, y);
    QTest::mouseClick(
        window->planView(), Qt::LeftButton, {},
        QPoint(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))));
  }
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

TEST(TimingCheckWindow, TheMonitorToolPlacesAndRemovesPointsAsStepsThatUndo) {
  CheckedWindow w;
  const AppState& state = w.controller().state();
  w.section()->header()->click();
  const auto names = [&] {
    std::vector<std::string> list;
    for (const MonitorPoint& point : state.monitors) list.push_back(point.name);
    return list;
  };

  // A click on the plan opens the dialog there; a refused limit brings it back as typed.
  QTest::mouseClick(w.find<ToggleSwitch>("monitorSwitch"), Qt::LeftButton);
  EXPECT_TRUE(state.modes.isPlacingMonitor);
  QString reopenedLimit;
  answerDialogs({typeInto("monitorPopup", {{"name", "House"}, {"ppvLimit", "-5"}}),
                 [](QWidget* error) {
                   EXPECT_EQ(error->windowTitle(), "Monitoring Point");
                   error->findChild<QPushButton*>("confirmButton")->click();
                 },
                 [&](QWidget* dialog) {
                   reopenedLimit = dialog->findChild<QLineEdit*>("ppvLimit")->text();
                   typeInto("monitorPopup", {{"ppvLimit", "5"}})(dialog);
                 }});
  w.clickPlan(130, 230);
  EXPECT_EQ(reopenedLimit, "-5");
  ASSERT_EQ(names(), std::vector<std::string>{"House"});
  EXPECT_NEAR(state.monitors[0].x, 130, 0.5);
  EXPECT_NEAR(state.monitors[0].y, 230, 0.5);
  EXPECT_EQ(state.monitors[0].ppvLimit, 5);
  EXPECT_TRUE(w.find<ToggleSwitch>("monitorSwitch")->isChecked());
  // The section follows: the holes carry no charge yet.
  EXPECT_EQ(w.lines().back(), "House: no charge fires (limit 5)");

  // The button places one at typed coordinates.
  answerDialogs({typeInto("monitorPopup", {{"x", "476000.5"}, {"y", "6952000.25"}})});
  w.find<QPushButton>("placeMonitorButton")->click();
  EXPECT_EQ(names(), (std::vector<std::string>{"House", "M1"}));
  EXPECT_EQ(state.monitors[1].x, 476000.5);

  // A click on the house's mark asks, and OK removes it.
  answerDialogs({typeInto("questionPopup", {})});
  w.clickPlan(130, 230);
  EXPECT_EQ(names(), std::vector<std::string>{"M1"});

  auto* undo = w.find<QPushButton>("undoButton");
  undo->click();
  EXPECT_EQ(names(), (std::vector<std::string>{"House", "M1"}));
  undo->click();
  EXPECT_EQ(names(), std::vector<std::string>{"House"});
  undo->click();
  EXPECT_TRUE(names().empty());
}

}  // namespace
}  // namespace pelta
