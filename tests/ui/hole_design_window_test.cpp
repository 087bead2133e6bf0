// Laying out, correcting and saving a blast in the window as a user does it: the
// switches and buttons of "+ or - Holes", clicks on the plan view and the dialogs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "formats/hole_csv.h"
#include "support/temp_dir.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "ui/plan_view.h"
#include "ui/side_panel.h"
#include "ui/widgets.h"

namespace pelta {
namespace {

// Adds helpers to the shared test window. One reads the controller's state. The others map a world
// point through the current view to a plan-view pixel, rounding each coordinate to the nearest
// pixel, and click there.
struct DesignWindow : testing::TestWindow {
  const AppState& state() { return window->controller().state(); }
  QPoint onPlan(double x, double y) {
    const SurfacePoint at = worldToSurface(state().view, x, y);
    return QPoint(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
  }
  void clickPlan(double x, double y) {
    QTest::mouseClick(window->planView(), Qt::LeftButton, {}, onPlan(x, y));
  }
};

// Answers the next modal dialog: checks its name, types into its fields, ticks its
// boxes and confirms.
void answerNextDialog(const char* name, std::vector<std::pair<const char*, QString>> typed,
                      std::vector<std::pair<const char*, bool>> ticked = {}) {
  // The dialog is modal, so this answer must be queued before the click that opens it; it then
  // runs 100 ms later inside the dialog's event loop. Boxes are ticked before any typing, and each
  // field must be enabled when typed into, so a field that depends on a box fails here if the box
  // did not enable it.
  QTimer::singleShot(100, [=] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->objectName().toStdString(), name);
    for (const auto& [id, state] : ticked) dialog->findChild<QCheckBox*>(id)->setChecked(state);
    for (const auto& [id, text] : typed) {
      auto* field = dialog->findChild<QLineEdit*>(id);
      ASSERT_NE(field, nullptr) << id;
      EXPECT_TRUE(field->isEnabled()) << id;
      field->setText(text);
    }
    dialog->findChild<QPushButton*>("confirmButton")->click();
  });
}

// Lists holes by their combined IDs, such as "North:::10", so that a whole sequence compares in
// one assertion.
std::vector<std::string> keys(const HoleList& points) {
  std::vector<std::string> list;
  for (const BlastHole& h : points) list.push_back(combinedHoleID(h));
  return list;
}

// Follows one design from start to finish: a pattern, one extra hole, a deletion with renumbering,
// a save through the file chooser, and a read-back in a second window.
TEST(HoleDesignWindow, LayOutAPatternAddAHoleDeleteAndRenumberThenSaveAndReadBack) {
  DesignWindow w;
  w.find<QPushButton>("openNavLeft")->click();
  auto* holes = w.find<Section>("holesSection");
  holes->header()->click();
  ASSERT_TRUE(holes->isOpen());

  // A pattern of two rows of three at the click.
  QTest::mouseClick(w.find<ToggleSwitch>("addPatternSwitch"), Qt::LeftButton);
  EXPECT_TRUE(w.state().modes.isAddingPattern);
  // Queued for the dialog that the plan click below opens. Two rows of three give six holes.
  answerNextDialog("addPatternPopup",
                   {{"blastName", "North"}, {"rows", "2"}, {"holesPerRow", "3"}, {"spacing", "4"}});
  w.clickPlan(0, 0);
  ASSERT_EQ(w.state().points.size(), 6U);
  // The pattern switch turns itself off after one placement.
  EXPECT_FALSE(w.find<ToggleSwitch>("addPatternSwitch")->isChecked());

  // One more hole, of another blast, with an ID of its own.
  QTest::mouseClick(w.find<ToggleSwitch>("addHoleSwitch"), Qt::LeftButton);
  // The custom-ID box is ticked before typing, and the helper requires the customHoleID field to
  // be enabled at that point.
  answerNextDialog("addHolePopup", {{"blastName", "South"}, {"customHoleID", "X1"}},
                   {{"useCustomHoleID", true}});
  w.clickPlan(2, -6);
  ASSERT_EQ(keys(w.state().points).back(), "South:::X1");
  // Only within 0.5 m, because the click lands on a pixel rounded from the world point.
  EXPECT_NEAR(w.state().points.back().startYLocation, -6, 0.5);

  // Delete the second hole of the first row and renumber the blast from 10.
  QTest::mouseClick(w.find<ToggleSwitch>("deleteHoleSwitch"), Qt::LeftButton);
  // Turning on delete mode clears the add-hole switch.
  EXPECT_FALSE(w.find<ToggleSwitch>("addHoleSwitch")->isChecked());
  QTest::mouseClick(w.find<ToggleSwitch>("renumberHoles"), Qt::LeftButton);
  auto* start = w.find<QLineEdit>("deleteRenumberStart");
  // The renumber start defaults to 1. With 10, the five North holes that remain become 10 to 14,
  // while South's custom ID X1 is left alone.
  EXPECT_EQ(start->text(), "1");
  start->setText("10");
  // Copied before the deletion, so the position stays valid once the list changes.
  const BlastHole second = w.state().points[1];
  w.clickPlan(second.startXLocation, second.startYLocation);
  w.find<QPushButton>("deleteHoleButton")->click();
  EXPECT_EQ(keys(w.state().points),
            (std::vector<std::string>{"North:::10", "North:::11", "North:::12", "North:::13",
                                      "North:::14", "South:::X1"}));

  // Save the hole file, then read it into a new window.
  testing::TempDir dir;
  const QString path = QString::fromStdString(dir.file("north.csv"));
  // The save chooser is modal, so it is answered on a timer before the click that opens it. The
  // path typed into its name field, followed by Return, accepts it as a user would. The saved
  // bytes must then equal the CSV converter's output for the current holes.
  QTimer::singleShot(200, [&] {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    // Typed into the chooser's name field, as a user saves.
    auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
  });
  w.find<QPushButton>("saveHoles")->click();
  const std::string saved = testing::TempDir::read(path.toStdString());
  EXPECT_EQ(saved, convertPointsTo14ColumnCSV(w.state().points));

  // A second window reads the file back. It must give the same IDs, and its holes must convert to
  // the same CSV text.
  DesignWindow again;
  again.window->openFile(path);
  EXPECT_EQ(keys(again.state().points), keys(w.state().points));
  EXPECT_EQ(convertPointsTo14ColumnCSV(again.state().points), saved);
}

// Loads two blasts of two holes each. A start number that is not a number is refused with an error
// and deletes nothing. The pattern button then removes the picked hole's blast, and the
// all-patterns button empties the list.
TEST(HoleDesignWindow, TheDeleteButtonsRefuseABadStartThenTakeABlastThenEverything) {
  DesignWindow w;
  w.find<QPushButton>("openNavLeft")->click();
  w.find<Section>("holesSection")->header()->click();
  QTest::mouseClick(w.find<ToggleSwitch>("addPatternSwitch"), Qt::LeftButton);
  answerNextDialog("addPatternPopup",
                   {{"blastName", "North"}, {"rows", "1"}, {"holesPerRow", "2"}});
  w.clickPlan(0, 0);
  QTest::mouseClick(w.find<ToggleSwitch>("addPatternSwitch"), Qt::LeftButton);
  answerNextDialog("addPatternPopup",
                   {{"blastName", "South"}, {"rows", "1"}, {"holesPerRow", "2"}});
  w.clickPlan(0, -6);
  ASSERT_EQ(w.state().points.size(), 4U);

  QTest::mouseClick(w.find<ToggleSwitch>("deleteHoleSwitch"), Qt::LeftButton);
  QTest::mouseClick(w.find<ToggleSwitch>("renumberHoles"), Qt::LeftButton);
  // Not a number, so the delete below must be refused.
  w.find<QLineEdit>("deleteRenumberStart")->setText("first");
  const BlastHole north = w.state().points[0];
  w.clickPlan(north.startXLocation, north.startYLocation);
  std::string refusal;
  // The refusal is a modal message; its title is kept, and it is closed with its confirm button.
  QTimer::singleShot(100, [&] {
    QWidget* error = QApplication::activeModalWidget();
    ASSERT_NE(error, nullptr);
    refusal = error->windowTitle().toStdString();
    error->findChild<QPushButton*>("confirmButton")->click();
  });
  w.find<QPushButton>("deleteHoleButton")->click();
  EXPECT_EQ(refusal, "Invalid Start Number");
  // The refusal leaves all four holes in place.
  EXPECT_EQ(w.state().points.size(), 4U);

  w.find<QPushButton>("deletePatternButton")->click();
  // North, the blast of the hole picked earlier, goes; South's two holes remain.
  EXPECT_EQ(keys(w.state().points), (std::vector<std::string>{"South:::3", "South:::4"}));

  const BlastHole south = w.state().points[1];
  // A South hole is picked, then every hole goes with the all-patterns button.
  w.clickPlan(south.startXLocation, south.startYLocation);
  w.find<QPushButton>("deleteAllPatternsButton")->click();
  EXPECT_TRUE(w.state().points.empty());
}

}  // namespace
}  // namespace pelta
