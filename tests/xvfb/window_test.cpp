// The built window under a real X server, driven by real input events: the pointer
// and keys go through the server (xdotool), the program sees them as a user's.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "xvfb/window_driver.h"

namespace pelta::xvfb {
namespace {

const QString kShot = QStringLiteral(PELTA_SOURCE_DIR "/examples/shot12.csv");

class RealWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = DisplayServer::start(); }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    if (!server_)
      GTEST_SKIP() << "no display server for the window tests: "
                   << DisplayServer::problem().toStdString();
    if (const std::optional<QString> missing = missingInputTool())
      GTEST_SKIP() << "no input tool for the window tests: " << missing->toStdString();
    ASSERT_TRUE(folder_.isValid());
    window_ = std::make_unique<WindowUnderTest>(server_->display(), folder_.path());
  }

  void TearDown() override {
    if (window_ && HasFailure()) {
      const QString errors = window_->output();
      if (!errors.isEmpty()) std::printf("pelta2d said:\n%s\n", qPrintable(errors));
    }
  }

  // Starts the program and answers the start-up notice, and before it the question
  // whether to restore the design when one was saved.
  void startAndAnswerNotice(const QStringList& arguments = {}, bool restore = false) {
    window_->start(arguments);
    if (restore) {
      window_->click("questionPopup/confirmButton");
      ASSERT_TRUE(
          window_->waitFor([](const ProbeSnapshot& s) { return !s.find("questionPopup"); }));
    }
    answerNotice();
  }

  void answerNotice() {
    window_->click("darkDialog/confirmButton");
    ASSERT_TRUE(window_->waitFor([](const ProbeSnapshot& s) { return !s.find("darkDialog"); }))
        << "the start-up notice stays open: " << windows();
  }

  int windowCount(const QString& name) const {
    return static_cast<int>(window_->snapshot().order.count(name));
  }

  // The windows on screen, for failure messages.
  std::string windows() const {
    QStringList tops;
    for (const QString& path : window_->snapshot().order)
      if (!path.contains('/')) tops.append(path);
    return tops.join(", ").toStdString();
  }

  int holes() const { return static_cast<int>(window_->snapshot().number("holes")); }

  bool waitForHoles(int count) {
    return window_->waitFor([count](const ProbeSnapshot& s) { return s.number("holes") == count; });
  }

  // Types into the file chooser's name field and presses Return.
  void typeIntoFileChooser(const QString& path) {
    window_->click("QFileDialog/fileNameEdit");
    window_->key("ctrl+a");
    window_->type(path);
    window_->key("Return");
  }

  // Types into the file chooser's name field and confirms it.
  void answerFileChooser(const QString& path) {
    typeIntoFileChooser(path);
    ASSERT_TRUE(window_->waitFor([](const ProbeSnapshot& s) { return !s.find("QFileDialog"); }))
        << "the file chooser stays open: " << windows();
  }

  void openLeftPanelSection(const QString& section) {
    if (!window_->snapshot().find("fileInput")) window_->click("openNavLeft");
    ASSERT_TRUE(window_->settled("fileInput"));
    if (!section.isEmpty()) window_->click(section + "/sectionHeader");
  }

  // Saves the hole file through "Save Holes" and the chooser; returns its bytes.
  QByteArray saveHoles() {
    openLeftPanelSection("outputFilesSection");
    window_->click("saveHoles");
    const QString target = folder_.filePath("saved.csv");
    QFile::remove(target);
    answerFileChooser(target);
    QByteArray bytes;
    window_->waitFor([&](const ProbeSnapshot&) {
      QFile file(target);
      return file.open(QIODevice::ReadOnly) && !(bytes = file.readAll()).isEmpty();
    });
    return bytes;
  }

  // The hole file the batch command writes for the same input.
  QByteArray batchHoles(const QStringList& arguments) {
    QProcess cli;
    const QString target = folder_.filePath("batch.csv");
    cli.start(PELTA_CLI_PATH, QStringList{"--holes", target} + arguments);
    cli.waitForFinished(30000);
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    QFile file(target);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  // A copy of the example shot in the 12-field layout, which names no blast.
  QString shotWithoutBlastName() {
    QFile source(kShot);
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray lines;
    for (const QByteArray& line : source.readAll().split('\n')) {
      if (line.isEmpty()) continue;
      lines += line.split(',').mid(2).join(',').replace("Shot12:::", "North:::") + '\n';
    }
    const QString path = folder_.filePath("twelve.csv");
    QFile target(path);
    EXPECT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(lines);
    return path;
  }

  // The hole whose combined name ends with `suffix` (":::2"), as the probe reports it:
  // its screen position, and the tie's source and delay.
  struct ProbedHole {
    QString name;
    QPoint at;
    QString from;
    int delay = 0;
  };
  static std::optional<ProbedHole> probedHole(const ProbeSnapshot& s, const QString& suffix) {
    for (auto fact = s.facts.begin(); fact != s.facts.end(); ++fact) {
      if (!fact.key().startsWith("hole:") || !fact.key().endsWith(suffix)) continue;
      const QStringList words = fact.value().split(' ');
      if (words.size() != 4) return std::nullopt;
      return ProbedHole{fact.key().mid(5), QPoint(words[0].toInt(), words[1].toInt()), words[2],
                        words[3].toInt()};
    }
    return std::nullopt;
  }

  // Opens or closes a side panel ("Left" or "Right") with its marks and waits for the
  // plan view to settle beside it.
  void showPanel(const QString& edge, bool open) {
    const bool isOpen = window_->snapshot().find("closeNav" + edge).has_value();
    if (open != isOpen) window_->click((open ? "openNav" : "closeNav") + edge);
    ASSERT_TRUE(window_->waitFor([&](const ProbeSnapshot& s) {
      return s.find("closeNav" + edge).has_value() == open;
    })) << edge.toStdString();
    ASSERT_TRUE(window_->settled("canvas"));
  }

  // The screen positions of every hole the probe lists.
  static std::vector<QPoint> holePositions(const ProbeSnapshot& s) {
    std::vector<QPoint> at;
    for (auto fact = s.facts.begin(); fact != s.facts.end(); ++fact) {
      if (!fact.key().startsWith("hole:")) continue;
      const QStringList words = fact.value().split(' ');
      at.emplace_back(words.value(0).toInt(), words.value(1).toInt());
    }
    return at;
  }

  // Replaces the text of a line edit as a user does: a click into it, select all, type.
  void fill(const QString& field, const QString& text) {
    window_->click(field);
    window_->key("ctrl+a");
    window_->type(text);
  }

  // Waits for the dialog titled `title` to take input.
  bool waitForDialog(const QString& title) {
    return window_->waitFor(
        [&title](const ProbeSnapshot& s) { return s.facts.value("dialogTitle") == title; });
  }

  // Answers the refusal titled `title` with its button, and waits for the dialog `form`
  // that asked to take input again.
  void answerRefusal(const QString& title, const QString& form) {
    ASSERT_TRUE(waitForDialog(title))
        << "no refusal: " << windows()
        << ", on top: " << window_->snapshot().facts.value("dialogTitle").toStdString();
    window_->click("darkDialog/confirmButton");
    ASSERT_TRUE(window_->waitFor([](const ProbeSnapshot& s) { return !s.find("darkDialog"); }))
        << windows();
    ASSERT_TRUE(window_->settled(form + "/confirmButton")) << "not asked again: " << windows();
  }

  // A two-blast design in the 14-field layout: North and South, each with A1 and A2.
  QString twoBlasts() {
    const QString path = folder_.filePath("two.csv");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "North,hole,A1,1000,2000,300,1000,2000,290,115,Production,North:::A1,0,red\n"
        "North,hole,A2,1010,2000,300,1010,2000,290,115,Production,North:::A1,25,red\n"
        "South,hole,A1,1000,1980,300,1000,1980,290,115,Production,South:::A1,0,red\n"
        "South,hole,A2,1010,1980,300,1010,1980,290,115,Production,South:::A1,25,red\n"
        "South,hole,A3,1020,1980,300,1020,1980,290,115,Production,South:::A2,150,red\n");
    return path;
  }

  // The user's store of this profile; empty before the program made one.
  QString storePath() const {
    QDirIterator found(folder_.path(), {"pelta2d.sqlite"}, QDir::Files,
                       QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
  }

  static QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Starts on a store that holds the example shot: opened, then saved at the close.
  void storeTheShot() {
    startAndAnswerNotice({kShot});
    ASSERT_TRUE(waitForHoles(112)) << "holes: " << holes();
    ASSERT_EQ(window_->stop(), 0);
    ASSERT_FALSE(storePath().isEmpty());
  }

  static inline std::unique_ptr<DisplayServer> server_;
  QTemporaryDir folder_;
  std::unique_ptr<WindowUnderTest> window_;
};

TEST_F(RealWindow, OpensTheCommandLineFileAndAnswersThePointerButtonsAndTheme) {
  startAndAnswerNotice({kShot});
  ASSERT_TRUE(waitForHoles(112)) << "holes: " << holes();

  // Pan: hold the button for a moment, then drag.
  const QRect plan = *window_->settled("canvas");
  const ProbeSnapshot before = window_->snapshot();
  const double scale = before.number("view", 0);
  const QPoint start = plan.center();
  window_->press(start);
  // A press held for a moment turns into a drag.
  ASSERT_TRUE(
      window_->waitFor([](const ProbeSnapshot& s) { return s.facts.value("dragging") == "1"; }));
  for (int step = 1; step <= 5; ++step) window_->moveTo(start + QPoint(20 * step, 12 * step));
  window_->release();
  ASSERT_TRUE(window_->waitFor([&](const ProbeSnapshot& s) {
    return std::abs(s.number("view", 1) - (before.number("view", 1) - 100 / scale)) < 1e-6 &&
           std::abs(s.number("view", 2) - (before.number("view", 2) + 60 / scale)) < 1e-6;
  })) << "view after the drag: "
      << window_->snapshot().facts.value("view").toStdString();

  // Zoom: the wheel about the pointer, then the top bar's buttons.
  window_->wheel(plan.center(), 3);
  ASSERT_TRUE(window_->waitFor([&](const ProbeSnapshot& s) {
    return std::abs(s.number("view") - scale * std::pow(1.05, 3)) < 1e-9;
  })) << "scale after rolling in: "
      << window_->snapshot().number("view");
  window_->wheel(plan.center(), -1);
  ASSERT_TRUE(window_->waitFor([&](const ProbeSnapshot& s) {
    return std::abs(s.number("view") - scale * std::pow(1.05, 3) * 0.95) < 1e-9;
  }));
  const double rolled = window_->snapshot().number("view");
  window_->click("zoomInButton");
  ASSERT_TRUE(window_->waitFor([&](const ProbeSnapshot& s) { return s.number("view") > rolled; }));
  window_->click("resetZoomButton");
  ASSERT_TRUE(window_->waitFor([](const ProbeSnapshot& s) { return s.number("view") == 5; }))
      << "scale after R: " << window_->snapshot().number("view");

  // A display option on and off again.
  window_->click("displayBar/display2A");
  ASSERT_TRUE(window_->waitFor(
      [](const ProbeSnapshot& s) { return s.facts.value("display").contains("display2A"); }));
  window_->click("displayBar/display2A");
  ASSERT_TRUE(window_->waitFor(
      [](const ProbeSnapshot& s) { return !s.facts.value("display").contains("display2A"); }));

  // The theme switch at the top of the left panel.
  openLeftPanelSection({});
  window_->click("dark-mode-toggle");
  ASSERT_TRUE(
      window_->waitFor([](const ProbeSnapshot& s) { return s.facts.value("dark") == "1"; }));

  EXPECT_EQ(saveHoles(), batchHoles({kShot}));
  EXPECT_EQ(window_->stop(), 0);
}

TEST_F(RealWindow, AsksTheBlastNameAndReportsAnUnreadableFileFromTheCommandLine) {
  const QString missing = folder_.filePath("missing.csv");
  const QString twelve = shotWithoutBlastName();
  window_->start({missing, "notes.doc", twelve});

  // The file that cannot be read is reported as the chooser reports it, over the
  // start-up notice...
  ASSERT_TRUE(window_->waitFor([this](const ProbeSnapshot&) {
    return windowCount("darkDialog") == 2;
  })) << windows();
  window_->click("darkDialog/confirmButton");
  // ...and the next one is still opened, with the blast-name prompt.
  window_->click("blastNamePrompt/blastName");
  window_->key("ctrl+a");
  window_->type("North");
  window_->click("blastNamePrompt/confirmButton");
  ASSERT_TRUE(waitForHoles(112)) << "holes: " << holes();
  answerNotice();
  // A name the chooser would not offer is left out, and said so where it was started.
  EXPECT_TRUE(window_->output().contains(
      "pelta2d: notes.doc is not a hole file (.csv) or a drawing file (.pdw, .txt, .dxf); not "
      "opened"));

  EXPECT_EQ(saveHoles(), batchHoles({"--blast", "North", twelve}));
}

TEST_F(RealWindow, OpensAFileThroughTheChooserAndRestoresItAfterARestart) {
  startAndAnswerNotice();
  openLeftPanelSection({});
  window_->click("fileInput");
  answerFileChooser(kShot);
  ASSERT_TRUE(waitForHoles(112)) << "holes: " << holes();
  EXPECT_EQ(window_->stop(), 0) << "a request to end closes the window";

  // The next start offers the design back.
  startAndAnswerNotice({}, true);
  ASSERT_TRUE(waitForHoles(112)) << "holes after the restore: " << holes();
  EXPECT_EQ(saveHoles(), batchHoles({kShot}));
}

TEST_F(RealWindow, LaysOutAPatternTiesTwoHolesPlaysAndRestoresThemAfterARestart) {
  startAndAnswerNotice();

  // "Add Pattern:", a click on the plan, and the dialog accepted with Enter.
  openLeftPanelSection("holesSection");
  window_->click("addPatternSwitch");
  const QRect plan = *window_->settled("canvas");
  window_->clickAt(plan.center());
  ASSERT_TRUE(window_->settled("addPatternPopup")) << "no pattern dialog: " << windows();
  window_->key("Return");
  ASSERT_TRUE(window_->waitFor([](const ProbeSnapshot& s) { return s.number("holes") > 2; }))
      << "holes after the pattern: " << holes() << ", windows: " << windows();
  const int laidOut = holes();
  window_->click("closeNavLeft");

  // "Tie-in one by one:": the first hole clicked fires the second.
  window_->click("openNavRight");
  ASSERT_TRUE(window_->settled("connectorsSection"));
  window_->click("connectorsSection/sectionHeader");
  window_->click("addConnectorButton");
  const ProbeSnapshot before = window_->snapshot();
  const std::optional<ProbedHole> first = probedHole(before, ":::1");
  const std::optional<ProbedHole> second = probedHole(before, ":::2");
  ASSERT_TRUE(first && second) << "the pattern has no holes 1 and 2";
  ASSERT_TRUE(plan.contains(first->at) && plan.contains(second->at))
      << "holes 1 and 2 are off the plan";
  const QString firstName = first->name;
  ASSERT_NE(second->from, firstName) << "hole 2 is tied to hole 1 before the test ties it";
  window_->clickAt(first->at);
  window_->clickAt(second->at);
  const auto tied = [&firstName](const ProbeSnapshot& s) {
    const std::optional<ProbedHole> hole = probedHole(s, ":::2");
    return hole && hole->from == firstName && hole->delay == 25;
  };
  ASSERT_TRUE(window_->waitFor(tied))
      << "hole 2 after the tie: "
      << window_->snapshot().facts.value("hole:" + second->name).toStdString();

  // PLAY runs the firing to its end.
  window_->click("animateFiringSection/sectionHeader");
  window_->click("play");
  ASSERT_TRUE(window_->waitFor([](const ProbeSnapshot& s) {
    return s.facts.value("playCaption") == "Playing at 1.000x speed" && s.number("playing") == 0;
  })) << "the playback does not end: "
      << window_->snapshot().facts.value("playCaption").toStdString();

  const QByteArray saved = saveHoles();
  EXPECT_TRUE(saved.contains("," + firstName.toUtf8() + ",25,")) << saved.toStdString();
  EXPECT_EQ(window_->stop(), 0);

  // The next start brings the pattern and the tie back.
  startAndAnswerNotice({}, true);
  ASSERT_TRUE(waitForHoles(laidOut)) << "holes after the restore: " << holes();
  EXPECT_TRUE(tied(window_->snapshot()));
  EXPECT_EQ(saveHoles(), saved);
}

TEST_F(RealWindow, FitFillsThePartOfThePlanBesideTheOpenPanels) {
  startAndAnswerNotice({kShot});
  ASSERT_TRUE(waitForHoles(112)) << "holes: " << holes();
  const ProbeSnapshot loaded = window_->snapshot();

  const struct {
    const char* name;
    bool left;
    bool right;
  } layouts[] = {{"left panel", true, false},
                 {"right panel", false, true},
                 {"both", true, true},
                 {"none", false, false}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    showPanel("Left", layout.left);
    showPanel("Right", layout.right);
    const QRect shown = *window_->settled("canvas");  // the part of the plan that shows
    window_->click("fitViewButton");
    // Every hole lies in the part that shows, and the shot spans most of it one way.
    const auto fitted = [&shown](const ProbeSnapshot& s) {
      const std::vector<QPoint> at = holePositions(s);
      if (at.size() != 112) return false;
      QRect box(at.front(), QSize(1, 1));
      for (const QPoint& p : at) {
        if (!shown.adjusted(2, 2, -2, -2).contains(p)) return false;
        box |= QRect(p, QSize(1, 1));
      }
      return box.width() >= 0.8 * shown.width() || box.height() >= 0.8 * shown.height();
    };
    ASSERT_TRUE(window_->waitFor(fitted))
        << "the part that shows: " << shown.x() << " " << shown.y() << " " << shown.width() << " "
        << shown.height() << ", view: " << window_->snapshot().facts.value("view").toStdString();
  }

  // R still goes back to the start scale, centred where loading centred the shot.
  window_->click("resetZoomButton");
  ASSERT_TRUE(window_->waitFor([&](const ProbeSnapshot& s) {
    return s.number("view") == 5 &&
           std::abs(s.number("view", 1) - loaded.number("view", 1)) < 1e-6 &&
           std::abs(s.number("view", 2) - loaded.number("view", 2)) < 1e-6;
  })) << "after R: "
      << window_->snapshot().facts.value("view").toStdString()
      << ", after loading: " << loaded.facts.value("view").toStdString();
}

TEST_F(RealWindow, ZoomingOutStopsAtTheSmallestScaleAndFitKeepsTheFontInTheSlidersRange) {
  startAndAnswerNotice({kShot});
  ASSERT_TRUE(waitForHoles(112)) << "holes: " << holes();
  window_->click("resetZoomButton");
  ASSERT_TRUE(window_->waitFor(
      [](const ProbeSnapshot& s) { return s.number("view") == 5 && s.number("font") == 10; }));
  // Five presses reach the smallest scale: 4, 3, 2, 1, 0.25 pixels per metre.
  const double scales[] = {4, 3, 2, 1, 0.25};
  for (int press = 0; press < 5; ++press) {
    window_->click("zoomOutButton");
    ASSERT_TRUE(window_->waitFor([&](const ProbeSnapshot& s) {
      return s.number("view") == scales[press] && s.number("font") == 9 - press;
    })) << "press "
        << press + 1 << ": " << window_->snapshot().facts.value("view").toStdString() << ", font "
        << window_->snapshot().facts.value("font").toStdString();
  }
  // One more changes nothing, neither the scale nor the font size.
  window_->click("zoomOutButton");
  window_->click("zoomOutButton");
  window_->click("displayBar/display2A");  // a change to wait for after the presses
  ASSERT_TRUE(window_->waitFor(
      [](const ProbeSnapshot& s) { return s.facts.value("display").contains("display2A"); }));
  EXPECT_EQ(window_->snapshot().number("view"), 0.25);
  EXPECT_EQ(window_->snapshot().number("font"), 5);

  // Fit scales the shot up 80-fold or so, the font size only to the top of the slider.
  window_->click("fitViewButton");
  ASSERT_TRUE(window_->waitFor([](const ProbeSnapshot& s) { return s.number("view") > 5; }));
  const ProbeSnapshot fitted = window_->snapshot();
  EXPECT_GE(fitted.number("font"), 1);
  EXPECT_LE(fitted.number("font"), 100);
  openLeftPanelSection("viewControlsSection");
  ASSERT_TRUE(window_->waitFor([](const ProbeSnapshot& s) {
    return s.facts.value("fontCaption") == "Font Size: 100.0px";
  })) << window_->snapshot().facts.value("fontCaption").toStdString();
}

TEST_F(RealWindow, ARenameIntoABlastThatHasTheHoleIDIsRefused) {
  startAndAnswerNotice({twoBlasts()});
  ASSERT_TRUE(waitForHoles(5)) << "holes: " << holes();
  openLeftPanelSection("editHolesSection");
  window_->click("editBlastNameButton");
  showPanel("Left", false);
  const QRect plan = *window_->settled("canvas");
  const std::optional<ProbedHole> moving = probedHole(window_->snapshot(), "North:::A2");
  ASSERT_TRUE(moving && plan.contains(moving->at)) << "North:::A2 is off the plan";

  // "Apply to all" unticked: only North:::A2 would move, into South, which has an A2.
  window_->clickAt(moving->at);
  ASSERT_TRUE(waitForDialog("Edit Blast Name")) << windows();
  fill("editBlastNamePopup/blastName", "South");
  // A box without a caption takes clicks on its mark only, at its left.
  const QRect box = *window_->settled("editBlastNamePopup/applyToAll");
  window_->clickAt(QPoint(box.left() + 8, box.center().y()));
  ASSERT_TRUE(window_->waitFor(
      [](const ProbeSnapshot& s) { return s.facts.value("entry:applyToAll") == "unticked"; }));
  window_->click("editBlastNamePopup/confirmButton");
  answerRefusal("Invalid Blast Name", "editBlastNamePopup");
  // The dialog is back with what was typed; nothing moved, and South:::A3 still fires
  // from its own A2.
  const ProbeSnapshot refused = window_->snapshot();
  EXPECT_EQ(refused.facts.value("entry:blastName"), "South");
  EXPECT_EQ(refused.facts.value("entry:applyToAll"), "unticked");
  EXPECT_TRUE(probedHole(refused, "North:::A2"));
  const std::optional<ProbedHole> tied = probedHole(refused, "South:::A3");
  ASSERT_TRUE(tied);
  EXPECT_EQ(tied->from, "South:::A2");

  // A blast without an A2 takes the hole.
  fill("editBlastNamePopup/blastName", "East");
  window_->click("editBlastNamePopup/confirmButton");
  ASSERT_TRUE(window_->waitFor([](const ProbeSnapshot& s) {
    return probedHole(s, "East:::A2").has_value() && !probedHole(s, "North:::A2");
  })) << windows();
  EXPECT_EQ(holes(), 5);
}

TEST_F(RealWindow, ARefusedTieClearsBothPicksAndTheToolStartsOver) {
  startAndAnswerNotice({kShot});
  ASSERT_TRUE(waitForHoles(112)) << "holes: " << holes();
  window_->click("openNavRight");
  ASSERT_TRUE(window_->settled("connectorsSection"));
  window_->click("connectorsSection/sectionHeader");
  window_->click("addConnectorButton");
  ASSERT_TRUE(window_->settled("delay"));
  fill("delay", "x");
  const QRect plan = *window_->settled("canvas");
  const ProbeSnapshot before = window_->snapshot();
  const std::optional<ProbedHole> a5 = probedHole(before, ":::A5");
  const std::optional<ProbedHole> b5 = probedHole(before, ":::B5");
  ASSERT_TRUE(a5 && b5 && plan.contains(a5->at) && plan.contains(b5->at))
      << "A5 and B5 are off the plan";

  window_->clickAt(a5->at);
  window_->clickAt(b5->at);
  ASSERT_TRUE(waitForDialog("Invalid Delay")) << windows();
  window_->click("darkDialog/confirmButton");
  ASSERT_TRUE(window_->waitFor([](const ProbeSnapshot& s) { return !s.find("darkDialog"); }));

  // With the delay put right, the same two picks tie B5 from A5, and A5 keeps its tie.
  fill("delay", "17");
  window_->clickAt(a5->at);
  window_->clickAt(b5->at);
  const auto tied = [&](const ProbeSnapshot& s) {
    const std::optional<ProbedHole> hole = probedHole(s, ":::B5");
    return hole && hole->from == a5->name && hole->delay == 17;
  };
  ASSERT_TRUE(window_->waitFor(tied))
      << "B5 after the tie: " << window_->snapshot().facts.value("hole:" + b5->name).toStdString();
  const std::optional<ProbedHole> first = probedHole(window_->snapshot(), ":::A5");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->from, a5->from) << "A5 was made a start hole";
  EXPECT_EQ(first->delay, a5->delay);
}

TEST_F(RealWindow, AddHoleAndAddPatternOpenAgainWithWhatWasTypedAfterARefusal) {
  startAndAnswerNotice();
  openLeftPanelSection("holesSection");
  window_->click("addHoleSwitch");
  showPanel("Left", false);
  const QRect plan = *window_->settled("canvas");

  // A diameter with letters after it is refused, not read as 312.
  window_->clickAt(plan.center());
  ASSERT_TRUE(window_->settled("addHolePopup/confirmButton")) << windows();
  fill("addHolePopup/blastName", "North");
  fill("addHolePopup/diameter", "312abc");
  fill("addHolePopup/type", "Buffer");
  window_->click("addHolePopup/confirmButton");
  answerRefusal("Invalid Diameter", "addHolePopup");
  ProbeSnapshot again = window_->snapshot();
  EXPECT_EQ(again.facts.value("entry:blastName"), "North");
  EXPECT_EQ(again.facts.value("entry:diameter"), "312abc");
  EXPECT_EQ(again.facts.value("entry:type"), "Buffer");
  EXPECT_EQ(holes(), 0);
  fill("addHolePopup/diameter", "312");
  window_->click("addHolePopup/confirmButton");
  ASSERT_TRUE(waitForHoles(1)) << windows();
  EXPECT_TRUE(window_->snapshot().facts.keys().join(' ').contains("hole:North:::"));

  // Add Pattern, likewise, rather than the last confirmed pattern.
  openLeftPanelSection({});
  window_->click("addPatternSwitch");
  showPanel("Left", false);
  window_->clickAt(plan.center() + QPoint(0, 150));
  ASSERT_TRUE(window_->settled("addPatternPopup/confirmButton")) << windows();
  fill("addPatternPopup/blastName", "South");
  fill("addPatternPopup/rows", "2");
  fill("addPatternPopup/holesPerRow", "3");
  fill("addPatternPopup/offset", "0.5x");
  window_->click("addPatternPopup/confirmButton");
  answerRefusal("Invalid Offset", "addPatternPopup");
  again = window_->snapshot();
  EXPECT_EQ(again.facts.value("entry:blastName"), "South");
  EXPECT_EQ(again.facts.value("entry:rows"), "2");
  EXPECT_EQ(again.facts.value("entry:holesPerRow"), "3");
  EXPECT_EQ(again.facts.value("entry:offset"), "0.5x");
  fill("addPatternPopup/offset", "0.5");
  window_->click("addPatternPopup/confirmButton");
  ASSERT_TRUE(waitForHoles(7)) << "holes: " << holes() << ", windows: " << windows();
}

TEST_F(RealWindow, EndingTheProgramAtTheRestoreQuestionLeavesTheStoreAsItWas) {
  storeTheShot();
  const QByteArray stored = bytesOf(storePath());
  window_->start();
  ASSERT_TRUE(window_->settled("questionPopup/confirmButton")) << "no question: " << windows();
  EXPECT_EQ(window_->stop(), 0) << "a request to end at the question closes the window";
  EXPECT_EQ(bytesOf(storePath()), stored) << "the store changed";

  // The question comes again, and OK restores the shot.
  startAndAnswerNotice({}, true);
  EXPECT_TRUE(waitForHoles(112)) << "holes after the restore: " << holes();
}

TEST_F(RealWindow, AReadOnlyStoreLosesNothingAtTheCloseButtonNorAtARequestToEnd) {
  storeTheShot();
  const QString store = storePath();
  ASSERT_TRUE(QFile::setPermissions(store, QFile::ReadOwner | QFile::ReadGroup));
  // Root writes to a read-only file all the same: a reader that holds the store as well
  // keeps any write from completing, as another program reading it would.
  QFile reader(store);
  ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
  struct flock shared {};
  shared.l_type = F_RDLCK;
  shared.l_whence = SEEK_SET;
  shared.l_start = 0x40000002;  // SQLite's shared lock range
  shared.l_len = 510;
  ASSERT_EQ(fcntl(reader.handle(), F_SETLK, &shared), 0);
  const QByteArray expected = batchHoles({kShot});

  // The close button: the user is told and saves the holes to a file of their choice.
  startAndAnswerNotice({}, true);
  ASSERT_TRUE(waitForHoles(112)) << "holes after the restore: " << holes();
  window_->click("resetZoomButton");  // the window takes the keys
  window_->key("ctrl+q");
  ASSERT_TRUE(window_->settled("designNotSavedPopup/confirmButton", 20s))
      << "no question at the close: " << windows();
  window_->click("designNotSavedPopup/confirmButton");
  ASSERT_TRUE(window_->settled("QFileDialog/fileNameEdit")) << windows();
  const QString chosen = folder_.filePath("kept.csv");
  // The program ends as the chooser closes, maybe before its probe shows it closed.
  typeIntoFileChooser(chosen);
  ASSERT_EQ(window_->waitForExit(), 0)
      << "the window stays open after the design was saved: " << windows();
  EXPECT_EQ(batchHoles({chosen}), expected);

  // A request to end, which no one can answer: recovery files beside the store.
  startAndAnswerNotice({}, true);
  ASSERT_TRUE(waitForHoles(112)) << "holes after the restore: " << holes();
  EXPECT_EQ(window_->stop(), 0);
  const QStringList recovered =
      QDir(QFileInfo(store).absolutePath()).entryList({"pelta2d-recovery-*.csv"}, QDir::Files);
  ASSERT_EQ(recovered.size(), 1) << window_->output().toStdString();
  const QString recovery = QFileInfo(store).absoluteDir().filePath(recovered[0]);
  EXPECT_TRUE(window_->output().contains(recovery)) << window_->output().toStdString();
  EXPECT_EQ(batchHoles({recovery}), expected);
}

}  // namespace
}  // namespace pelta::xvfb

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
