/*
 * Drives the main window the way a user does: buttons, switches, sliders, folding sections, clicks
 * and keys on the plan view, and modal dialogs. Results are checked in the controller's state, the
 * key-value store and the saved files. A modal dialog blocks the call that opens it, so each test
 * queues a QTimer callback before that call; the callback finds QApplication::activeModalWidget,
 * inspects the dialog and closes it. DialogAnswers and acceptSaveDialogs repeat this across
 * several dialogs in a row. openTwoHolesAndSections, clickPlanAt and answerNextDialog set up the
 * common two-hole editing case.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <cmath>
#include <functional>

#include "design/measurements.h"
#include "drawing/calculation.h"
#include "pelta_version.h"
#include "support/display_toggles.h"
#include "support/temp_dir.h"
#include "support/test_window.h"
#include "ui/application.h"
#include "ui/dark_look.h"
#include "ui/main_window.h"
#include "ui/plan_view.h"
#include "ui/side_panel.h"
#include "ui/widgets.h"

namespace pelta {
namespace {

// The test window, which can load one hole.
struct Window : testing::TestWindow {
  // Loads one hole of blast N through the file chooser's path.
  void openOneHole() {
    // The temporary folder goes away when this returns, after the window has read the file. A
    // later test relies on that folder being gone.
    testing::TempDir dir;
    window->openFile(QString::fromStdString(
        dir.write("shot.csv", "N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n")));
  }
};

// Processes events in 20 ms waits until done returns true or 3000 ms pass. Callers assert
// afterwards, so a timeout shows up as a failed expectation rather than a hang.
void waitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 3000) QTest::qWait(20);
}

// The plan view starts at 1060 by 792 inside the 1100 by 900 window, and the view state's
// surfaceWidth must follow the widget's width.
TEST(MainWindow, OpensTitledAtItsStartSizeWithItsPlanView) {
  Window w;
  EXPECT_EQ(w.window->windowTitle(), "Pelta 2D");
  EXPECT_EQ(w.window->size(), QSize(1100, 900));
  EXPECT_EQ(w.window->objectName(), "main");
  EXPECT_EQ(w.window->planView()->size(), QSize(1060, 792));
  EXPECT_EQ(w.controller().state().view.surfaceWidth, 1060);
}

// Zoom in raises the scale from 5 to 6, and the back button returns it to 5. The interval slider
// moves in 5 ms steps, so two steps from the starting value give 110 ms, shown in its label.
TEST(MainWindow, DisplayTogglesTopBarAndSlidersReachTheController) {
  Window w;
  auto* ids = w.find<QPushButton>("display1");
  auto* lengths = w.find<QPushButton>("display2");
  EXPECT_TRUE(ids->isChecked());
  EXPECT_EQ(lengths->toolTip(), "Hole Length");
  lengths->click();
  EXPECT_TRUE(w.controller().state().isShown(DisplayOption::display2));

  w.find<QPushButton>("zoomInButton")->click();
  EXPECT_EQ(w.controller().state().view.currentScale, 6);
  w.find<QPushButton>("buttonGoBack")->click();
  EXPECT_EQ(w.controller().state().view.currentScale, 5);

  auto* interval = w.find<QSlider>("intervalSlider");
  interval->setValue(interval->value() + 2);  // two steps of 5 ms
  EXPECT_EQ(w.controller().state().intervalAmount, 110);
  EXPECT_EQ(w.find<QLabel>("intervalSliderLabel")->text(), "Interval : 110ms");
}

// Each toggle under the plan view carries the control id of what its tool tip names,
// starts as the bar starts, and switches that option and no other.
TEST(MainWindow, EachDisplayToggleSwitchesTheOptionItsToolTipNames) {
  Window w;
  // Only the push buttons of the bar's layout are kept, in layout order, so other layout items are
  // skipped. That order must match kExpectedToggles entry for entry.
  QLayout* bar = w.find<QWidget>("displayBar")->layout();
  std::vector<QPushButton*> toggles;
  for (int i = 0; i < bar->count(); ++i) {
    if (auto* button = qobject_cast<QPushButton*>(bar->itemAt(i)->widget())) {
      toggles.push_back(button);
    }
  }
  ASSERT_EQ(toggles.size(), std::size(testing::kExpectedToggles));
  const AppState& state = w.controller().state();
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    const testing::ExpectedToggle& expected = testing::kExpectedToggles[i];
    QPushButton* toggle = toggles[i];
    SCOPED_TRACE(std::string(expected.toolTip));
    EXPECT_EQ(toggle->toolTip().toStdString(), expected.toolTip);
    EXPECT_EQ(toggle->objectName().toStdString(), expected.id);
    EXPECT_EQ(toggle->text().toStdString(), expected.symbol);
    EXPECT_EQ(toggle->isChecked(), expected.onAtStart);
    // The control id leads to the option it switches. The whole DisplayOptions set is compared, so
    // a toggle that also changes any other option fails.
    const DisplayOptionInfo* row = findDisplayOption(expected.id);
    ASSERT_NE(row, nullptr);
    const DisplayOptions before = state.display;
    DisplayOptions switched = before;
    switched[row->option] = !before[row->option];
    toggle->click();
    EXPECT_TRUE(state.display == switched);
    // A second click must restore exactly the set from before the first.
    toggle->click();
    EXPECT_TRUE(state.display == before);
  }
}

// The first window lives only in the inner scope. A new window built on a store holding darkMode
// "true" must then start with the theme switch checked.
TEST(MainWindow, TheThemeToggleIsRememberedAndRestoredAtStart) {
  {
    Window w;
    w.find<ToggleSwitch>("dark-mode-toggle")->click();
    EXPECT_TRUE(w.controller().state().darkMode);
    EXPECT_EQ(w.store->get("darkMode"), "true");
  }
  auto store = std::make_unique<MemoryKeyValueStore>();
  store->set("darkMode", "true");
  MainWindow dark(std::move(store));
  dark.show();
  // The short wait lets the shown window handle its pending events before the switch is read.
  QTest::qWait(50);
  EXPECT_TRUE(dark.findChild<ToggleSwitch*>("dark-mode-toggle")->isChecked());
}

// Section titles and signs keep the same colours in both themes. Only the logo's text colour
// changes, from black to 206 grey, and its painted pixels must follow.
TEST(MainWindow, TheLogoAndSectionHeadersTakeTheThemeColours) {
  Window w;
  auto* logo = w.find<QWidget>("logo");
  const auto expectHeaders = [&w] {
    for (QLabel* title : w.window->findChildren<QLabel*>("sectionTitle")) {
      EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(26, 26, 26))
          << title->text().toStdString();
    }
    for (QLabel* sign : w.window->findChildren<QLabel*>("sectionSign")) {
      EXPECT_EQ(sign->palette().color(QPalette::WindowText), QColor(102, 0, 0));
    }
  };
  EXPECT_EQ(logo->palette().color(QPalette::WindowText), QColor(Qt::black));
  expectHeaders();
  w.find<ToggleSwitch>("dark-mode-toggle")->click();
  EXPECT_EQ(logo->palette().color(QPalette::WindowText), QColor(206, 206, 206));
  expectHeaders();
  // The drawing itself is in that colour.
  const QImage drawn = logo->grab().toImage();
  // A pixel counts as light when its red channel is above 150; the dark-theme logo colour has 206
  // in each channel.
  bool light = false;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) light = light || drawn.pixelColor(x, y).red() > 150;
  }
  EXPECT_TRUE(light);
}

// Where a widget lies in the window.
QRect inWindow(const QWidget* widget) {
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The window may refuse a small size: its width must stay at least 769, and its height at least
// the smaller of the request and 520. At each size the top bar, plan frame and display bar must
// stack top to bottom without overlapping. The view state's surfaceHeight must also track the plan
// view's height.
TEST(MainWindow, SmallWindowsKeepTheBarsClearOfThePlanView) {
  Window w;
  for (const QSize size : {QSize(800, 600), QSize(600, 450)}) {
    w.window->resize(size);
    QTest::qWait(50);
    const QSize shown = w.window->size();
    EXPECT_GE(shown.width(), 769);
    EXPECT_GE(shown.height(), std::min(size.height(), 520));
    const QRect top = inWindow(w.find<QWidget>("topBar"));
    const QRect plan = inWindow(w.find<QWidget>("planFrame"));
    const QRect toggles = inWindow(w.find<QWidget>("displayBar"));
    EXPECT_LE(top.bottom(), plan.top()) << shown.width() << "x" << shown.height();
    EXPECT_LE(plan.bottom(), toggles.top()) << shown.width() << "x" << shown.height();
    EXPECT_LE(toggles.bottom(), shown.height());
    EXPECT_EQ(w.window->planView()->height(), w.controller().state().view.surfaceHeight);
    // Neither bar's items overlap or leave the window.
    for (const char* bar : {"topBar", "displayBar"}) {
      std::vector<QRect> items;
      for (QWidget* item :
           w.find<QWidget>(bar)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (item->isVisible()) items.push_back(inWindow(item));
      }
      for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(QRect(QPoint(0, 0), shown).contains(items[i])) << bar << " " << i;
        for (std::size_t j = i + 1; j < items.size(); ++j) {
          EXPECT_FALSE(items[i].intersects(items[j])) << bar << " " << i << " " << j;
        }
      }
    }
  }
}

// The right panel starts at width 0 and animates open, so its width is polled until it reaches
// 305. Dragging its handle to 500 px from the window's right edge must leave it 500 wide. Closing
// animates it back to 0.
TEST(MainWindow, SidePanelsSlideOpenAndFollowTheirHandles) {
  Window w;
  auto* right = w.find<SidePanel>("sidenavRight");
  EXPECT_EQ(right->width(), 0);
  w.find<QPushButton>("openNavRight")->click();
  waitFor([&] { return right->panelWidth() == 305; });
  EXPECT_EQ(right->panelWidth(), 305);

  auto* handle = w.find<QWidget>("resizeHandleRight");
  const QPoint target(w.window->width() - 500, 300);
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 10));
  // The move is sent as a raw event with LeftButton held in its buttons. Its local and global
  // positions both come from the same window point, so the handle sees the drag reach that point.
  QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(w.window->mapToGlobal(target)),
                   w.window->mapToGlobal(target), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(handle, &move);
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(2, 10));
  EXPECT_EQ(right->panelWidth(), 500);

  w.find<QPushButton>("closeNavRight")->click();
  waitFor([&] { return right->panelWidth() == 0; });
  EXPECT_EQ(right->panelWidth(), 0);
}

// Sections start closed and fold independently; a second click on a header closes its section
// again.
TEST(MainWindow, SectionsFoldOpenAndClosed) {
  Window w;
  auto* view = w.find<Section>("viewControlsSection");
  auto* outputs = w.find<Section>("outputFilesSection");
  EXPECT_FALSE(view->isOpen());
  view->header()->click();
  outputs->header()->click();
  EXPECT_TRUE(view->isOpen());
  EXPECT_TRUE(outputs->isOpen());
  view->header()->click();
  EXPECT_FALSE(view->isOpen());
}

// The third line has the easting "east", so it is skipped. The two holes left centre the view on
// 102, the mean of eastings 100 and 104.
TEST(MainWindow, OpeningAHoleFileLoadsAndCentresTheView) {
  testing::TempDir dir;
  const std::string path = dir.write("shot.csv",
                                     "N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n"
                                     "N,hole,2,104,200,50,104,200,40,115,P,N:::1,25,red\n"
                                     "N,hole,3,east,200,50,104,200,40,115,P,N:::1,25,red\n");
  Window w;
  auto* status = w.find<QLabel>("statusText");
  EXPECT_FALSE(status->isVisible());  // until there is something to say
  w.window->openFile(QString::fromStdString(path));
  ASSERT_EQ(w.controller().state().points.size(), 2U);
  EXPECT_EQ(w.controller().state().view.centroidX, 102);
  EXPECT_EQ(w.controller().state().points[1].holeTime, 25);
  // The label shows the file name alone, not the folder.
  EXPECT_EQ(w.find<QLabel>("chosenFile")->text(), "shot.csv");
  // The line that was not a hole is told in the status line, under the plan view.
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->text(),
            "shot.csv: 2 holes read, 1 line skipped: 1 line has a coordinate that is not a "
            "number.");
  // The plan view gave it room: it ends above the line.
  const QWidget* plan = w.window->planView();
  EXPECT_GE(status->mapTo(w.window.get(), QPoint(0, 0)).y(),
            plan->mapTo(w.window.get(), QPoint(0, 0)).y() + plan->height());
  // The status line takes its height from the plan view, which becomes shorter than its starting
  // 792. The view state's surfaceHeight follows the new height.
  EXPECT_LT(plan->height(), 792);
  EXPECT_EQ(w.controller().state().view.surfaceHeight, plan->height());
}

TEST(MainWindow, FitByButtonAndKeyShowsEveryHoleAndHoverReadsAHoleOut) {
  testing::TempDir dir;
  const std::string path = dir.write("wide.csv",
                                     "N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n"
                                     "N,hole,2,900,200,50,900,200,40,115,P,N:::1,25,red\n"
                                     "N,hole,3,500,260,50,500,260,40,115,P,N:::2,17,red\n");
  Window w;
  w.window->openFile(QString::fromStdString(path));
  PlanView* view = w.window->planView();
  // True when every collar maps to a pixel inside the plan view at the current view.
  const auto everyHoleShows = [&] {
    const ViewState& v = w.controller().state().view;
    for (const BlastHole& hole : w.controller().state().points) {
      const SurfacePoint p = worldToSurface(v, hole.startXLocation, hole.startYLocation);
      if (p.x < 0 || p.x > view->width() || p.y < 0 || p.y > view->height()) return false;
    }
    return true;
  };
  ASSERT_FALSE(everyHoleShows());  // 800 m at 5 pixels per metre
  auto* fit = w.find<QPushButton>("fitViewButton");
  EXPECT_EQ(fit->text(), "Fit");
  EXPECT_EQ(fit->toolTip(), "Fit every hole and drawing in view");
  fit->click();
  EXPECT_TRUE(everyHoleShows());
  // The fitted scale is kept so the F key can be checked against it.
  const double fitted = w.controller().state().view.currentScale;

  // The F key fits from the window, but not while a field takes typing.
  w.find<QPushButton>("resetZoomButton")->click();
  EXPECT_EQ(w.controller().state().view.currentScale, 5);
  // Keys reach the focused widget only in an active window, so activation is awaited first.
  w.window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
  auto* field = w.find<QLineEdit>("drawingRadius");
  field->setFocus();
  // The F goes into the focused text field as a character and leaves the scale unchanged.
  QTest::keyClick(field, Qt::Key_F);
  EXPECT_TRUE(field->text().endsWith("f"));
  EXPECT_EQ(w.controller().state().view.currentScale, 5);
  view->setFocus();
  QTest::keyClick(view, Qt::Key_F);
  EXPECT_EQ(w.controller().state().view.currentScale, fitted);
  EXPECT_TRUE(everyHoleShows());

  // Hovering over hole 3 asks for its read-out.
  const BlastHole& third = w.controller().state().points[2];
  const SurfacePoint at =
      worldToSurface(w.controller().state().view, third.startXLocation, third.startYLocation);
  const QPoint local(static_cast<int>(at.x), static_cast<int>(at.y));
  // A ToolTip help event at the hole's pixel is what a hover produces; it is delivered straight to
  // the view.
  QHelpEvent help(QEvent::ToolTip, local, view->mapToGlobal(local));
  QApplication::sendEvent(view, &help);
  EXPECT_EQ(QToolTip::text().toStdString(),
            "N:::3\nType: P\nCollar: X 500.000 m, Y 260.000 m, Z 50.000 m\n"
            "Toe: X 500.000 m, Y 260.000 m, Z 40.000 m\nDiameter: 115.0 mm\nLength: 10.000 m\n"
            "Angle: 0.00 deg\nBearing: 90.00 deg\nFiring time: 42 ms\nTie: from N:::2, 17 ms");
  // Hidden so the tip does not stay up into later tests.
  QToolTip::hideText();
}

// Answers the dialogs that come up with the named button and keeps their titles.
struct DialogAnswers {
  // Window title of each dialog answered, in the order they came.
  std::vector<QString> titles;
  QTimer timer;
  explicit DialogAnswers(const char* button) {
    // Every 50 ms, for as long as the object lives, any modal dialog that is open is recorded and
    // closed with the named button. Each dialog caught must have that button. The timer stops when
    // the object goes out of scope.
    QObject::connect(&timer, &QTimer::timeout, [this, button] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) return;
      titles.push_back(dialog->windowTitle());
      dialog->findChild<QPushButton*>(button)->click();
    });
    timer.start(50);
  }
};

// A file that loads no hole leaves the label at "No file chosen", whether the blast-name prompt
// was cancelled or no line held a valid hole. Only a load that reads holes names the file.
TEST(MainWindow, TheFileLabelNamesOnlyAFileWhoseHolesWereLoaded) {
  testing::TempDir dir;
  Window w;
  auto* label = w.find<QLabel>("chosenFile");
  {
    DialogAnswers cancel("cancelButton");  // the blast-name prompt
    // This nine-value line brings up the blast-name prompt, and cancelling it loads nothing.
    w.window->openFile(QString::fromStdString(dir.write("nine.csv", "1,1,2,3,1,2,-7,89,P\n")));
    EXPECT_EQ(cancel.titles.size(), 1U);
  }
  EXPECT_EQ(label->text(), "No file chosen");
  {
    DialogAnswers ok("confirmButton");  // the message that no hole was read
    // The coordinates x, y and z are not numbers, so no hole is read and one message says so.
    w.window->openFile(QString::fromStdString(
        dir.write("header.csv", "N,hole,1,x,y,z,1,2,-7,115,P,N:::1,0,red\n")));
    EXPECT_EQ(ok.titles, std::vector<QString>{"No Holes Read"});
  }
  EXPECT_EQ(label->text(), "No file chosen");
  EXPECT_TRUE(w.controller().state().points.empty());
  w.openOneHole();
  EXPECT_EQ(label->text(), "shot.csv");
}

// The open chooser starts in an existing folder with an empty name field. After openOneHole that
// file's folder is deleted. The save chooser must still start in a folder that exists, and must
// offer CSV before All Files.
TEST(MainWindow, FileDialogsStartInAFolderAndOfferEachOutputItsType) {
  Window w;
  QString folder;
  QString fileName = "unset";
  QTimer::singleShot(100, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    folder = dialog->directory().absolutePath();
    fileName = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
    dialog->reject();
  });
  w.find<QPushButton>("fileInput")->click();
  EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  EXPECT_EQ(fileName, "");

  w.openOneHole();  // its folder is gone afterwards: the dialog falls back to a real one
  QStringList filters;
  QTimer::singleShot(100, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    folder = dialog->directory().absolutePath();
    dialog->reject();
  });
  w.find<QPushButton>("saveHoles")->click();
  EXPECT_EQ(filters, (QStringList{"CSV Files (*.csv)", "All Files (*)"}));
  EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
}

// With the dark theme on, every visible label with text in each of the three file choosers must
// reach a contrast of 4.5 against its window colour. Each chooser must also show at least three
// such labels, so a chooser that never opens fails as well.
TEST(MainWindow, EveryFileDialogReadsPlainlyInTheDarkTheme) {
  Window w;
  w.openOneHole();
  w.controller().setDarkMode(true);
  w.find<Section>("timeWindowSection")->setOpen(true);
  // Pairs a name for the trace with the action that opens that chooser.
  const struct {
    const char* button;
    std::function<void()> press;
  } dialogs[] = {
      {"Choose File", [&] { w.find<QPushButton>("fileInput")->click(); }},
      {"Save Holes", [&] { w.find<QPushButton>("saveHoles")->click(); }},
      {"the chart's save", [&] { w.find<QToolButton>("saveImage")->click(); }},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.button);
    int labels = 0;
    // Queued before each press, because the chooser blocks until rejected; labels is reset for
    // each chooser.
    QTimer::singleShot(100, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        ++labels;
        const QPalette& p = label->palette();
        EXPECT_GE(contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)), 4.5)
            << label->text().toStdString() << ": "
            << p.color(QPalette::WindowText).name().toStdString() << " on "
            << p.color(QPalette::Window).name().toStdString();
      }
      dialog->reject();
    });
    d.press();
    EXPECT_GE(labels, 3);
  }
}

// Loads three holes, one with a very large firing time, sets the interval, moves the
// first-movement slider and turns the contour display on. After the repaint, exactly one "Contours
// Left Out" message must appear in the dark look, and no contour lines may be kept.
TEST(MainWindow, ContoursLeftOutAreToldOnceInTheDarkLook) {
  testing::TempDir dir;
  const std::string path = dir.write("long.csv",
                                     "S,hole,1,0,0,0,0,0,-9,89,P,S:::1,0,red\n"
                                     "S,hole,2,10,0,0,10,0,-9,89,P,S:::1,25000000,red\n"
                                     "S,hole,3,0,10,0,0,10,-9,89,P,S:::3,0,red\n");
  Window w;
  w.controller().moveSlider(SliderControl::intervalSlider, 5);
  // Answers every dialog that comes up, and keeps its title.
  std::vector<QString> titles;
  QTimer answer;
  // Records and confirms every modal dialog for as long as the timer runs. Each dialog must have
  // the dark look; the cancel button is not checked.
  QObject::connect(&answer, &QTimer::timeout, [&titles] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    titles.push_back(dialog->windowTitle());
    expectDarkLook(*dialog, false);
    dialog->findChild<QPushButton*>("confirmButton")->click();
  });
  answer.start(50);
  w.window->openFile(QString::fromStdString(path));
  w.controller().moveSlider(SliderControl::firstMovementSlider, 3);
  w.controller().setDisplayOption(DisplayOption::display8, true);
  // repaint draws at once, and the wait gives the timer a chance to catch any dialog that comes up
  // afterwards.
  w.window->planView()->repaint();
  QTest::qWait(200);
  // Stopped before the titles are compared, so nothing changes the list during the check.
  answer.stop();
  EXPECT_EQ(titles, std::vector<QString>{"Contours Left Out"});
  EXPECT_EQ(w.controller().state().points.size(), 3U);
  EXPECT_TRUE(w.controller().state().contourLinesArray.empty());
}

// Accepts the next `count` save dialogs, one after the other, with the names they
// suggest; records the paths.
void acceptSaveDialogs(int count, std::vector<QString>& paths) {
  // Each callback queues the next one before accepting. Accepting returns control to code that may
  // open the next chooser at once, and the queued timer then fires inside that chooser's loop.
  // With count 2 there are two chained callbacks and two paths; the path is the chooser's first
  // selected file, or empty if there is none.
  if (count == 0) return;
  QTimer::singleShot(100, [count, &paths] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    paths.push_back(dialog->selectedFiles().value(0));
    acceptSaveDialogs(count - 1, paths);
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

// The four vertices have x values 0, 10, 10 and 5, so the centroid is 25 / 4 = 6.25. The text
// holds an encoded comma, which is kept encoded in both saved files and read back as "Wet, 5.0 t".
TEST(MainWindow, DrawingFilesOpenAndSaveAsBothFilesThatOpenInAFreshStart) {
  testing::TempDir dir;
  const std::string drawing =
      "Pit,poly,1,0,0,300,2,#FF0000\n"
      "Pit,poly,2,10,0,300,2,#FF0000\n"
      "Pit,poly,3,10,10,300,2,#FF0000\n"
      "Note,text,1,5,5,300,Wet&#44; 5.0 t,#000000\n";
  Window w;
  // Opening the file makes its folder the one the save dialogs offer.
  w.window->openFile(QString::fromStdString(dir.write("plan.pdw", drawing)));
  const AppState& state = w.controller().state();
  EXPECT_EQ(state.drawings.vertexCount(), 4U);
  EXPECT_EQ(state.view.centroidX, 25.0 / 4);
  auto* save = w.find<QPushButton>("savePDW");
  // After a drawing loads, the save button carries the "green" look property.
  EXPECT_EQ(save->property("look").toString(), "green");
  std::vector<QString> paths;
  acceptSaveDialogs(2, paths);
  save->click();
  ASSERT_EQ(paths.size(), 2U);
  const QFileInfo pdw(paths[0]);
  const QFileInfo txt(paths[1]);
  EXPECT_TRUE(pdw.fileName().startsWith("PDW_EXPORT") && pdw.fileName().endsWith(".pdw"));
  EXPECT_TRUE(txt.fileName().startsWith("TXT_EXPORT") && txt.fileName().endsWith(".txt"));
  // The suggested drawing file lies in the folder of the file opened above.
  EXPECT_EQ(pdw.absolutePath(), QFileInfo(QString::fromStdString(dir.file(""))).absolutePath());
  // Both exports must match the opened file byte for byte.
  EXPECT_EQ(testing::TempDir::read(paths[0].toStdString()), drawing);
  EXPECT_EQ(testing::TempDir::read(paths[1].toStdString()), drawing);

  // A fresh window reads the text export and decodes the comma in the note.
  Window fresh;
  fresh.window->openFile(paths[1]);
  const DrawingMap& notes = fresh.controller().state().drawings.pdwTextsMap();
  ASSERT_EQ(notes.size(), 1U);
  EXPECT_EQ(notes.find("Note")->data[0].text, "Wet, 5.0 t");
}

// As a new user would: the drawing tools of the right panel, clicks on the plan view,
// both drawing files saved, and one read back into a fresh start.
TEST(MainWindow, DrawsByClicksSavesBothDrawingFilesAndReadsThemIntoAFreshStart) {
  Window w;
  w.find<QPushButton>("openNavRight")->click();
  auto* tools = w.find<Section>("drawingToolsSection");
  tools->header()->click();
  ASSERT_TRUE(tools->isOpen());
  EXPECT_NE(w.find<QLabel>("drawingTextHelp")->text().indexOf("Math.pow"), -1);
  QWidget* view = w.window->planView();
  // Clicks go to plan-view pixels directly, not to world points.
  const auto clickAt = [view](int x, int y) {
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x, y));
  };
  // Selects all and then types key by key, so the old text is replaced and the field handles each
  // key as it would for a user.
  const auto type = [&w](const char* field, const QString& text) {
    auto* edit = w.find<QLineEdit>(field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  };

  // Three clicks give a polygon of three vertices. The width typed before the line tool is
  // switched on is the one the line takes.
  auto* polygon = w.find<ToggleSwitch>("addPolyDraw");
  polygon->click();
  clickAt(100, 100);
  clickAt(300, 100);
  clickAt(300, 250);
  type("drawingLineWidth", "3");
  w.find<ToggleSwitch>("addLineDraw")->click();
  EXPECT_FALSE(polygon->isChecked());  // one drawing tool at a time
  clickAt(400, 400);
  clickAt(500, 450);

  // A radius that is no length is refused with a message, and nothing is drawn.
  type("drawingRadius", "-2");
  w.find<ToggleSwitch>("addCircleDraw")->click();
  QString refusal;
  // The invalid radius raises a modal message during the click below; its title is kept and it is
  // confirmed.
  QTimer::singleShot(100, [&refusal] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    refusal = dialog->windowTitle();
    dialog->findChild<QPushButton*>("confirmButton")->click();
  });
  clickAt(600, 300);
  EXPECT_EQ(refusal, "Invalid Radius");
  const AppState& state = w.controller().state();
  // The refused click drew nothing. The same click with radius 7.5 then draws circle 1.
  EXPECT_TRUE(state.drawings.pdwCirclesMap().empty());
  type("drawingRadius", "7.5");
  clickAt(600, 300);

  // The text after "=" is an expression evaluated when the note is read. π × 114.5² × 10 × 1.18 /
  // 1000 ≈ 486.006, shown with two decimals as "486.01".
  type("drawingText", "Charge\\n=((Math.PI * Math.pow((229/2), 2)*10 * 1.18) / 1000).toFixed(2)");
  w.find<ToggleSwitch>("addTextDraw")->click();
  clickAt(700, 200);

  EXPECT_EQ(state.drawings.pdwPolygonsMap().find("polyObject1")->data.size(), 3U);
  // The second vertex of the line has the width 3 typed before that tool was chosen.
  EXPECT_EQ(state.drawings.pdwLinesMap().find("lineObject1")->data[1].lineWidth, 3);
  EXPECT_EQ(state.drawings.pdwCirclesMap().find("circleObject1")->data[0].radius, 7.5);
  const DrawingVertex& note = state.drawings.pdwTextsMap().find("textObject1")->data[0];
  EXPECT_EQ(noteLineText(note.text.view().substr(note.text.view().find("=")), systemRandomUnit()),
            "486.01");

  // A picked line goes with "Object".
  auto* removal = w.find<Section>("drawingRemovalSection");
  removal->header()->click();
  w.find<ToggleSwitch>("deleteLineDraw")->click();
  // A click 2 px right and 1 px down from the line's first point still picks the line.
  clickAt(402, 401);
  w.find<QPushButton>("deleteObjectButton")->click();
  EXPECT_TRUE(state.drawings.pdwLinesMap().empty());
  // The polygon's 3 vertices, the circle's 1 and the text's 1 give 5 once the line's two are gone.
  EXPECT_EQ(state.drawings.vertexCount(), 5U);

  std::vector<QString> paths;
  acceptSaveDialogs(2, paths);
  w.find<QPushButton>("savePDW")->click();
  ASSERT_EQ(paths.size(), 2U);
  Window fresh;
  fresh.window->openFile(paths[0]);
  // Each kind of drawing, taken in write order, must read back equal from the first file. Both
  // saved files must also be identical.
  for (const DrawingKind kind : kDrawingWriteOrder) {
    const DrawingMap& drawn = state.drawings.map(kind);
    const DrawingMap& read = fresh.controller().state().drawings.map(kind);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), read.begin(), read.end()))
        << entityTypeOf(kind);
  }
  EXPECT_EQ(testing::TempDir::read(paths[1].toStdString()),
            testing::TempDir::read(paths[0].toStdString()));
  // The files were written at the paths the dialogs suggested, and are removed here once compared.
  for (const QString& path : paths) QFile::remove(path);
}

TEST(MainWindow, TheExportButtonsOpenTheirDialogsInTheDarkLook) {
  Window w;
  w.openOneHole();
  const struct {
    const char* button;
    const char* dialog;
    const char* fileName;
  } exports[] = {{"saveAQM", "saveAQMPopup", "N_AQM"}, {"saveIREDES", "saveIREDESPopup", "N_XML"}};
  for (const auto& e : exports) {
    QString shownFileName;
    QTimer::singleShot(100, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->objectName(), e.dialog);
      shownFileName = dialog->findChild<QLineEdit*>("fileName")->text();
      // Cancelling here must leave no saved export settings in the store.
      expectDarkLook(*dialog);
      dialog->findChild<QPushButton*>("cancelButton")->click();
    });
    w.find<QPushButton>(e.button)->click();
    EXPECT_EQ(shownFileName, e.fileName);
  }
  EXPECT_EQ(w.store->get("savedAQMPopupSettings"), std::nullopt);
}

// Three dialogs follow one another, each answered by a timer that the callback before it sets.
// First the AQM dialog, with the first column set to Ignore and the file name emptied; then the
// error for that name; then the AQM dialog again, still showing Ignore. Cancelling that last
// dialog still leaves settings in the store whose column order begins with Ignore, then Blast.
TEST(MainWindow, TheAQMDialogShowsTheColumnListsAndSavesOnConfirm) {
  Window w;
  w.openOneHole();
  QTimer::singleShot(100, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* first = dialog->findChild<QComboBox*>("column1Dropdown");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->currentText(), "Pattern");
    first->setCurrentText("Ignore");
    dialog->findChild<QLineEdit*>("fileName")->clear();  // refused: asked again
    dialog->findChild<QPushButton*>("confirmButton")->click();
    QTimer::singleShot(100, [] {
      // The error message, in the common look with its one button.
      QWidget* error = QApplication::activeModalWidget();
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(error->windowTitle(), "File Name is Null or Invalid");
      expectDarkLook(*error, false);
      error->findChild<QPushButton*>("confirmButton")->click();
      QTimer::singleShot(100, [] {
        QWidget* again = QApplication::activeModalWidget();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->findChild<QComboBox*>("column1Dropdown")->currentText(), "Ignore");
        again->findChild<QPushButton*>("cancelButton")->click();
      });
    });
  });
  w.find<QPushButton>("saveAQM")->click();
  const std::optional<std::string> stored = w.store->get("savedAQMPopupSettings");
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->find(R"("columnOrderArray":["Ignore","Blast")"), std::string::npos) << *stored;
}

// Loads holes 1 and 2 of blast N (10 m deep, 4 m apart), opens the left panel and
// the sections named, as a user would before editing.
void openTwoHolesAndSections(Window& w, std::initializer_list<const char*> sections) {
  // The folder is removed when this helper returns, after the file has been read.
  testing::TempDir dir;
  w.window->openFile(
      QString::fromStdString(dir.write("shot.csv",
                                       "N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n"
                                       "N,hole,2,104,200,50,104,200,40,115,P,N:::1,25,red\n")));
  w.find<QPushButton>("openNavLeft")->click();
  for (const char* section : sections) w.find<Section>(section)->header()->click();
}

// Clicks the plan view where a world point is drawn.
void clickPlanAt(Window& w, double x, double y) {
  // Rounds each coordinate to the nearest pixel, so a click lands within half a pixel of the world
  // point.
  const SurfacePoint at = worldToSurface(w.controller().state().view, x, y);
  QTest::mouseClick(
      w.window->planView(), Qt::LeftButton, {},
      QPoint(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))));
}

// Answers the dialog that opens next: checks its title, types into a field and confirms.
void answerNextDialog(const QString& title, const char* field, const QString& text,
                      QString* shown = nullptr) {
  // Besides the title, the dialog must have the dark look. When shown is given, it receives the
  // field's text as the dialog offered it, before the new text replaces it.
  QTimer::singleShot(100, [=] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), title);
    expectDarkLook(*dialog);
    auto* edit = dialog->findChild<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr) << field;
    if (shown) *shown = edit->text();
    edit->setText(text);
    dialog->findChild<QPushButton*>("confirmButton")->click();
  });
}

// Type editing turns on the type labels, and a click on hole 2 changes only that hole from P to
// Buffer. The easting slider spans 84 to 124 m in 0.1 m steps, so 104 sits at value 200, and value
// 225 gives 84 + 22.5 = 106.5 m for both collar and toe.
TEST(MainWindow, EditsAHoleWithTheTypeDialogAndTheEastingSlider) {
  Window w;
  openTwoHolesAndSections(w, {"editHolesSection"});
  const AppState& state = w.controller().state();

  w.find<ToggleSwitch>("editHoleTypePopupButton")->click();
  EXPECT_TRUE(state.modes.isTypeEditing);
  EXPECT_TRUE(w.find<QPushButton>("display12")->isChecked());  // the type labels show
  QString shownType;
  answerNextDialog("Edit the Type of hole \"2\" ?", "holeType", "Buffer", &shownType);
  clickPlanAt(w, 104, 200);
  EXPECT_EQ(shownType, "P");
  EXPECT_EQ(state.points[1].holeType, "Buffer");
  EXPECT_EQ(state.points[0].holeType, "P");

  // "Edit(X)" turns the type dialog off; a pick loads the slider around the hole.
  w.find<ToggleSwitch>("editEastingButton")->click();
  EXPECT_FALSE(w.find<ToggleSwitch>("editHoleTypePopupButton")->isChecked());
  clickPlanAt(w, 104, 200);
  auto* label = w.find<QLabel>("holeEastingLabel");
  auto* slider = w.find<QSlider>("holeEastingSlider");
  EXPECT_EQ(label->text(), "Hole Easting (X) : 104.00mE");
  EXPECT_EQ(slider->maximum(), 400);  // 84 to 124 m in steps of 0.1
  EXPECT_EQ(slider->value(), 200);
  slider->setValue(225);
  EXPECT_EQ(label->text(), "Hole Easting (X): 106.50mE");
  EXPECT_EQ(state.points[1].startXLocation, 106.5);
  EXPECT_EQ(state.points[1].endXLocation, 106.5);
  EXPECT_EQ(state.points[1].holeTime, 25);  // refreshed with the move
}

// Undo and redo start greyed out, and their tool tips name the step they would undo or redo.
TEST(MainWindow, UndoAndRedoNameTheirStepAndGreyOutWhenThereIsNone) {
  Window w;
  auto* undo = w.find<QPushButton>("undoButton");
  auto* redo = w.find<QPushButton>("redoButton");
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(undo->toolTip(), "Nothing to undo");
  EXPECT_FALSE(redo->isEnabled());
  openTwoHolesAndSections(w, {"editHolesSection"});
  const AppState& state = w.controller().state();
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->toolTip(), "Undo: load shot.csv");

  // A drag of the knob, press to release, is one step however many moves it makes.
  w.find<ToggleSwitch>("editEastingButton")->click();
  clickPlanAt(w, 104, 200);
  auto* slider = w.find<QSlider>("holeEastingSlider");
  // Holding the slider down brackets the three moves, so they are recorded as a single undo step.
  slider->setSliderDown(true);
  for (const int value : {205, 215, 225}) slider->setValue(value);
  slider->setSliderDown(false);
  EXPECT_EQ(state.points[1].startXLocation, 106.5);
  EXPECT_EQ(undo->toolTip(), "Undo: slide the easting of N:::2");

  w.window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
  QWidget* view = w.window->planView();
  view->setFocus();
  // Ctrl+Z undoes the slide back to 104, and Ctrl+Y redoes it. After another undo, Ctrl+Shift+Z
  // also redoes it, back to 106.5.
  QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(state.points[1].startXLocation, 104);
  EXPECT_EQ(state.points[1].holeTime, 25);
  EXPECT_TRUE(redo->isEnabled());
  EXPECT_EQ(redo->toolTip(), "Redo: slide the easting of N:::2");
  EXPECT_EQ(undo->toolTip(), "Undo: load shot.csv");
  QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(state.points[1].startXLocation, 106.5);
  undo->click();
  QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(state.points[1].startXLocation, 106.5);

  // Undoing the load leaves an empty plan and nothing more to undo.
  undo->click();
  undo->click();
  EXPECT_TRUE(state.points.empty());
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(redo->toolTip(), "Redo: load shot.csv");
}

// The length dialog's field starts at "0". Entering 12 keeps the collar at 50 and moves the toe to
// 38. With multiple selection, both holes show their mean length (12 + 10) / 2 = 11, slider value
// 110, and 150 sets both to 15 m with toes at 35. Their mean easting of 102 sits at the middle of
// an 82–122 m slider; value 210 moves the mean to 103, which shifts each hole by +1, to 101 and
// 105.
TEST(MainWindow, EditsALengthByDialogThenSlidesAMultipleSelection) {
  Window w;
  openTwoHolesAndSections(w, {"editHolesSection"});
  const AppState& state = w.controller().state();

  w.find<ToggleSwitch>("editLengthPopupButton")->click();
  QString shown;
  answerNextDialog("Edit the length of hole. Hole: 1 ?", "length", "12", &shown);
  clickPlanAt(w, 100, 200);
  EXPECT_EQ(shown, "0");
  EXPECT_DOUBLE_EQ(state.points[0].holeLengthCalculated, 12);
  EXPECT_DOUBLE_EQ(state.points[0].endZLocation, 38);  // the collar stays at 50
  EXPECT_DOUBLE_EQ(state.points[1].holeLengthCalculated, 10);

  // "Edit Length" ends the dialog mode; with multiple selection on, both holes picked
  // show their means, and each slider acts on both.
  w.find<ToggleSwitch>("editLengthButton")->click();
  EXPECT_FALSE(w.find<ToggleSwitch>("editLengthPopupButton")->isChecked());
  w.find<ToggleSwitch>("selectionModeButton")->click();
  clickPlanAt(w, 100, 200);
  clickPlanAt(w, 104, 200);
  ASSERT_EQ(state.selectedMultipleHoles.size(), 2u);
  auto* lengthLabel = w.find<QLabel>("holeLengthLabel");
  auto* lengthSlider = w.find<QSlider>("holeLengthSlider");
  EXPECT_EQ(lengthLabel->text(), "Hole Length: 11.0m");
  EXPECT_EQ(lengthSlider->value(), 110);  // 0 to 100 m in steps of 0.1
  lengthSlider->setValue(150);
  EXPECT_EQ(lengthLabel->text(), "Hole Length : 15.0m");
  for (const BlastHole& hole : state.points) {
    EXPECT_DOUBLE_EQ(hole.holeLengthCalculated, 15);
    EXPECT_DOUBLE_EQ(hole.endZLocation, 35);
  }

  auto* eastingLabel = w.find<QLabel>("holeEastingLabel");
  auto* eastingSlider = w.find<QSlider>("holeEastingSlider");
  EXPECT_EQ(eastingLabel->text(), "Hole Easting av(X) : 102.00mE");
  EXPECT_EQ(eastingSlider->value(), 200);  // 82 to 122 m around the mean
  eastingSlider->setValue(210);            // the mean moves to 103
  EXPECT_EQ(eastingLabel->text(), "Hole Easting (X): 103.00mE");
  EXPECT_DOUBLE_EQ(state.points[0].startXLocation, 101);
  EXPECT_DOUBLE_EQ(state.points[0].endXLocation, 101);
  EXPECT_DOUBLE_EQ(state.points[1].startXLocation, 105);
  EXPECT_DOUBLE_EQ(state.points[1].endXLocation, 105);
  EXPECT_EQ(state.points[1].holeTime, 25);  // the times follow the move
}

// A measured length is recorded through the dialog with the current time, and another recording
// switch then replaces the active one.
TEST(MainWindow, RecordsAMeasuredLengthWithItsStamp) {
  Window w;
  openTwoHolesAndSections(w, {"recordActualsSection"});
  w.find<ToggleSwitch>("measuredLengthSwitch")->click();
  EXPECT_TRUE(w.find<QPushButton>("display13")->isChecked());
  QString shown;
  const std::string before = setMeasuredDate(std::chrono::system_clock::now());
  answerNextDialog("Record the measured length of hole. Hole: 1 ?", "measuredLength", "12.5",
                   &shown);
  clickPlanAt(w, 100, 200);
  const std::string after = setMeasuredDate(std::chrono::system_clock::now());
  const BlastHole& recorded = w.controller().state().points[0];
  EXPECT_EQ(shown, "0");
  EXPECT_EQ(recorded.measuredLength, 12.5);
  // The stamp is set during the click, so it must equal the formatted time from just before or
  // just after it.
  EXPECT_TRUE(recorded.measuredLengthTimeStamp == before ||
              recorded.measuredLengthTimeStamp == after)
      << recorded.measuredLengthTimeStamp.str();
  EXPECT_TRUE(w.find<ToggleSwitch>("measuredLengthSwitch")->isChecked());

  // Another recording switch takes over.
  w.find<ToggleSwitch>("measuredMassSwitch")->click();
  EXPECT_FALSE(w.find<ToggleSwitch>("measuredLengthSwitch")->isChecked());
}

// Renaming a blast by click, with applyToAll ticked by default, trims "  North " to "North" on
// both holes and rewrites their tie source N:::1 as North:::1. The saved hole file must read back
// to the same names, ties, positions and times.
TEST(MainWindow, RenamesABlastByClickAndSavesAHoleFileThatReadsBackTheSame) {
  testing::TempDir dir;
  Window w;
  w.window->openFile(
      QString::fromStdString(dir.write("shot.csv",
                                       "N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n"
                                       "N,hole,2,104,200,50,104,200,40,115,P,N:::1,25,red\n")));
  w.find<QPushButton>("openNavLeft")->click();
  w.find<Section>("editHolesSection")->header()->click();
  const AppState& state = w.controller().state();

  auto* blastName = w.find<ToggleSwitch>("editBlastNameButton");
  blastName->click();
  QTimer::singleShot(100, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Edit Blast Name");
    auto* all = dialog->findChild<QCheckBox*>("applyToAll");
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->isChecked());
    auto* name = dialog->findChild<QLineEdit*>("blastName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "N");
    name->setText("  North ");
    dialog->findChild<QPushButton*>("confirmButton")->click();
  });
  clickPlanAt(w, 104, 200);
  // The rename mode lasts for one click and turns itself off.
  EXPECT_FALSE(blastName->isChecked());  // the mode served its one click
  EXPECT_FALSE(state.modes.isBlastNameEditing);
  for (const BlastHole& hole : state.points) {
    EXPECT_EQ(hole.entityName, "North");
    EXPECT_EQ(hole.fromHoleID, "North:::1");
  }

  std::vector<QString> paths;
  acceptSaveDialogs(1, paths);
  w.find<QPushButton>("saveHoles")->click();
  ASSERT_EQ(paths.size(), 1U);
  const std::string saved = testing::TempDir::read(paths[0].toStdString());
  EXPECT_NE(saved.find("North,hole,2,104"), std::string::npos) << saved;

  Window fresh;
  fresh.window->openFile(paths[0]);
  const AppState& read = fresh.controller().state();
  ASSERT_EQ(read.points.size(), 2U);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read.points[i].entityName, "North");
    EXPECT_EQ(read.points[i].fromHoleID, "North:::1");
    EXPECT_EQ(read.points[i].startXLocation, state.points[i].startXLocation);
    EXPECT_EQ(read.points[i].holeTime, state.points[i].holeTime);
  }
  EXPECT_EQ(read.points[1].holeTime, 25);  // the ties still reach hole 2
}

// The design is stored only once a resize has settled, not 50 ms after it. A new window built on
// that store asks whether to pick up where the user left off, and confirming restores the one
// hole.
TEST(MainWindow, TheDesignIsSavedOnceAResizeSettlesAndOfferedBackAtTheNextStart) {
  std::string saved;
  {
    Window w;
    w.openOneHole();
    w.window->resize(900, 700);
    QTest::qWait(50);
    EXPECT_EQ(w.store->get("peltaDataPoints"), std::nullopt);  // the size has not settled
    waitFor([&] { return w.store->get("peltaDataPoints").has_value(); });
    saved = w.store->get("peltaDataPoints").value_or("");
    // rfind from position 0 matches only at the start, so this checks that the stored text begins
    // with the hole line.
    EXPECT_EQ(saved.rfind("N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red,0,", 0), 0U) << saved;
    w.window->close();
  }
  auto store = std::make_unique<MemoryKeyValueStore>();
  store->set("peltaDataPoints", saved);
  QString question;
  QTimer::singleShot(200, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    question = dialog->findChild<QLabel*>("question")->text();
    dialog->findChild<QPushButton*>("confirmButton")->click();
  });
  MainWindow next(std::move(store));
  next.show();
  QElapsedTimer timer;
  timer.start();
  while (next.controller().state().points.empty() && timer.elapsed() < 3000) QTest::qWait(20);
  EXPECT_EQ(question,
            "Do you want to pick up from where you left off?\n\nPress OK to continue "
            "or Cancel to start fresh.");
  ASSERT_EQ(next.controller().state().points.size(), 1U);
  EXPECT_EQ(next.controller().state().points[0].holeID, "1");
  // Closes every other visible top-level window, such as the first test window, so none of them
  // lingers into later tests.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != &next && w->isVisible()) w->close();
  }
}

// Cancelling the start-up question loads nothing and shows a recover button. That button restores
// the stored hole and hides itself again.
TEST(MainWindow, CancelAtTheQuestionOffersThePreviousDesignUntilItIsRecovered) {
  auto store = std::make_unique<MemoryKeyValueStore>();
  store->set("peltaDataPoints", "N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n");
  QTimer::singleShot(200, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>("cancelButton")->click();
  });
  MainWindow window(std::move(store));
  window.show();
  auto* recover = window.findChild<QPushButton*>("recoverPreviousDesign");
  ASSERT_NE(recover, nullptr);
  waitFor([&] { return !recover->isHidden(); });
  ASSERT_FALSE(recover->isHidden());
  EXPECT_EQ(recover->text(), "Recover the previous design");
  EXPECT_TRUE(window.controller().state().points.empty());
  recover->click();
  ASSERT_EQ(window.controller().state().points.size(), 1U);
  EXPECT_EQ(window.controller().state().points[0].holeID, "1");
  EXPECT_TRUE(recover->isHidden());
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != &window && w->isVisible()) w->close();
  }
}

// The running application must carry the name, version and icon sizes checked here, and the manual
// must be among its resources.
TEST(Application, CarriesVersionAndIcons) {
  EXPECT_EQ(QApplication::applicationName(), "Pelta 2D");
  EXPECT_EQ(QApplication::applicationVersion(), "0.1.0");
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
  EXPECT_TRUE(sizes.contains(QSize(128, 128)));
  EXPECT_EQ(QImage(":/icons/pelta2d-32.png").size(), QSize(32, 32));
  EXPECT_EQ(QImage(":/icons/pelta2d-32@2x.png").size(), QSize(64, 64));
  EXPECT_EQ(QImage(":/icons/pelta2d-128.png").size(), QSize(128, 128));
  EXPECT_EQ(QImage(":/icons/pelta2d-128@2x.png").size(), QSize(256, 256));
  QFile manual(":/manual/index.html");
  ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
  EXPECT_TRUE(manual.readAll().contains("Pelta 2D user manual"));
}

// In test mode the data folder ends with the application name exactly once.
TEST(Application, KeepsItsDataInOneFolderNamedAfterIt) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  EXPECT_TRUE(folder.endsWith("/Pelta 2D")) << folder.toStdString();
  EXPECT_FALSE(folder.endsWith("/Pelta 2D/Pelta 2D")) << folder.toStdString();
}

// The built executable's bytes must contain the name and version string.
TEST(Application, TheExecutableCarriesItsVersion) {
  QFile executable(PELTA_APP_PATH);
  ASSERT_TRUE(executable.open(QIODevice::ReadOnly));
  EXPECT_TRUE(executable.readAll().contains("Pelta 2D 0.1.0"));
}

}  // namespace
}  // namespace pelta

// The platform and test-mode paths must be set before the QApplication is created.
// configureApplication runs before any test, since the Application tests read the running
// application's name, version and icons.
int main(int argc, char** argv) {
  // Widget tests never need a display, and never touch the user's own files.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  pelta::configureApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
