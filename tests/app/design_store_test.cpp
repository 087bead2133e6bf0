/*
 * Tests keeping the design across runs in a key-value store: holes, drawings and monitoring points
 * each go under their own key and are read back at the next start. Program runs a Controller over
 * a ScriptedStore, which can refuse reads or writes with a given message and records each written
 * key. Its restart shuts one run down and starts the next on the same store, so one test can play
 * out several sessions. At start-up OK restores the stored design, while Cancel sets it aside
 * under the previous-design keys for an undoable recovery. Further tests cover closing with a
 * refused store, unattended recovery files, read-back of the hole list and when saves happen.
 */
#include "app/design_store.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "app/controller.h"
#include "app/design_close.h"
#include "app/stored_design.h"
#include "app/user_store.h"
#include "formats/drawing_file.h"
#include "formats/hole_csv.h"
#include "formats/monitor_text.h"
#include "support/design_access.h"
#include "support/fake_ui.h"
#include "support/hole_builder.h"
#include "support/scripted_store.h"

namespace pelta {
namespace {

using testing::FakeUi;
using testing::hole;
using testing::ScriptedStore;

// Hole 1 at (100, 200) and hole 2 at (104, 210), tied from B:::1 with 25, which tests read back as
// hole 2's holeTime. Their mean is (102, 205).
HoleList twoHoles() {
  return {hole("B", "1").at(100, 200, 50).vertical(10).startHole(0),
          hole("B", "2").at(104, 210, 50).vertical(10).tiedFrom("B:::1", 25)};
}

// IDs 0 to count - 1 on a grid 50 holes wide at 3 m spacing, so a thousand holes fill 20 rows.
HoleList holes(std::size_t count) {
  HoleList points;
  for (std::size_t i = 0; i < count; ++i) {
    points.push_back(hole("B", std::to_string(i)).at(3.0 * (i % 50), 3.0 * (i / 50), 0));
  }
  return points;
}

// A program started on a store that may hold a design, with the start-up question
// answered by `answers`.
struct Program {
  FakeUi ui;
  ScriptedStore store;
  std::unique_ptr<Controller> controller;

  // The answers go to the start-up confirm question, and a new Controller is built over the same
  // store each time.
  void start(std::deque<bool> answers = {}) {
    ui.confirmAnswers = std::move(answers);
    controller = std::make_unique<Controller>(ui, store);
    controller->startUp(1100, 900);
  }
  AppState& state() { return stateOf(*controller); }
  // Closes this run and starts the next on the same store.
  void restart(std::deque<bool> answers = {}) {
    controller->shutDown();
    ui = FakeUi{};
    store.writtenKeys.clear();
    start(std::move(answers));
  }
  std::size_t writesOf(std::string_view key) const {
    return static_cast<std::size_t>(
        std::count(store.writtenKeys.begin(), store.writtenKeys.end(), key));
  }
};

// With nothing stored nothing is asked, and shutting down an empty design writes empty text for
// holes and drawings, which the next start also does not offer.
TEST(StartUpRestore, AnEmptyStoreAsksNothingAndAnEmptyDesignIsStoredEmpty) {
  Program p;
  p.start();
  EXPECT_TRUE(p.ui.questions.empty());
  p.restart();
  // The qualified call uses MemoryKeyValueStore's own get, bypassing anything ScriptedStore
  // declares.
  EXPECT_EQ(p.store.MemoryKeyValueStore::get(kHolesStoreKey), "");
  EXPECT_EQ(p.store.MemoryKeyValueStore::get(kDrawingsStoreKey), "");
  EXPECT_TRUE(p.ui.questions.empty());
}

// OK restores both holes, times them (hole 2 at 25), centres on their mean (102, 205) and redraws
// last.
TEST(StartUpRestore, OkRestoresTheHolesCentredTimedAndDrawn) {
  Program p;
  p.store.set(kHolesStoreKey, holeListStoreText(twoHoles()));
  p.start({true});
  EXPECT_EQ(p.ui.questions,
            std::vector<std::string>{"Do you want to pick up from where you left off?\n\n"
                                     "Press OK to continue or Cancel to start fresh."});
  ASSERT_EQ(p.state().points.size(), 2U);
  EXPECT_EQ(p.state().points[1].holeID, "2");
  EXPECT_EQ(p.state().points[1].holeTime, 25);
  EXPECT_EQ(p.state().view.centroidX, 102);
  EXPECT_EQ(p.state().view.centroidY, 205);
  EXPECT_EQ(p.ui.events.back(), "redraw");
  EXPECT_TRUE(p.ui.errors.empty());
}

// Cancel removes only the holes key. The drawings text stays in the store but is not loaded, so
// the next shutdown writes both keys empty and the following start asks nothing.
TEST(StartUpRestore, CancelRemovesTheHolesOnlyAndAfterCloseNothingIsAsked) {
  Program p;
  p.store.set(kHolesStoreKey, holeListStoreText(twoHoles()));
  p.store.set(kDrawingsStoreKey, "Pit,poly,1,1,2,3,1,red\n");
  p.start({false});
  EXPECT_EQ(p.ui.questions.size(), 1U);
  EXPECT_TRUE(p.state().points.empty());
  EXPECT_EQ(p.store.get(kHolesStoreKey), std::nullopt);
  EXPECT_EQ(p.store.get(kDrawingsStoreKey), "Pit,poly,1,1,2,3,1,red\n");
  EXPECT_EQ(p.ui.events.back(), "redraw");
  p.restart();
  EXPECT_EQ(p.store.get(kHolesStoreKey), "");
  EXPECT_EQ(p.store.get(kDrawingsStoreKey), "");
  EXPECT_TRUE(p.ui.questions.empty());
}

// Drawings alone are enough to ask. After OK the empty hole list still takes a loaded CSV, and
// both that hole and the drawings survive another restart.
TEST(StartUpRestore, OnlyDrawingsStoredAreOfferedKeptAndTheHoleListStaysUsable) {
  Program p;
  const std::string drawings = "Pit,poly,1,1,2,3,1,red\nPit,poly,2,4,5,6,1,red\n";
  p.store.set(kDrawingsStoreKey, drawings);
  p.start({true});
  EXPECT_EQ(p.ui.questions.size(), 1U);
  EXPECT_TRUE(p.state().points.empty());
  EXPECT_EQ(drawingsStoreText(p.state()), drawings);
  EXPECT_EQ(p.controller->chooseFile("shot.csv", "N,hole,7,10,20,30,10,20,20,89,P,N:::7,0,red\n"),
            LoadOutcome::Loaded);
  EXPECT_EQ(p.state().points.size(), 1U);
  p.restart({true});
  EXPECT_EQ(p.store.get(kDrawingsStoreKey), drawings);
  EXPECT_EQ(p.state().points.size(), 1U);
}

// The note's escaped comma comes back as a comma while its escaped newline stays as written, and
// the store keeps the original text. ResizeSave writes the drawings only after a change: none
// after the restore, then one after the note is removed, leaving the text up to the note's line.
TEST(StartUpRestore, DrawingsComeBackWithTheirNotesAndOnlyAChangeSavesThemAgain) {
  Program p;
  p.start();
  const std::string drawing =
      "Pit,poly,1,0,0,300,2,#FF0000\n"
      "Pit,poly,2,10,0,300,2,#FF0000\n"
      "Note,text,1,20,30,300,Crest\\nRL 200&#44; wet,red\n";
  p.controller->chooseFile("plan.pdw", drawing);
  p.restart({true});
  EXPECT_EQ(p.store.get(kDrawingsStoreKey), drawing);
  const DrawingEntity* note = p.state().drawings.pdwTextsMap().find("Note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->data[0].text, "Crest\\nRL 200, wet");
  EXPECT_EQ(p.state().view.centroidX, 10);  // the mean of the drawing vertices
  // Nothing changed: a settled resize writes no drawings; a removal does.
  p.controller->timerFired(TimerKind::ResizeSave);
  EXPECT_EQ(p.writesOf(kDrawingsStoreKey), 0U);
  drawingsOf(p.state()).removeEntity(DrawingKind::Text, "Note");
  p.controller->timerFired(TimerKind::ResizeSave);
  EXPECT_EQ(p.writesOf(kDrawingsStoreKey), 1U);
  EXPECT_EQ(p.store.get(kDrawingsStoreKey), drawing.substr(0, drawing.find("Note")));
}

// A refused read shows one error and no question. Shutting down with nothing loaded keeps "saved"
// in the store, so an unread design is not replaced by an empty one, but once holes are added,
// shutdown writes them.
TEST(StartUpRestore, ADesignThatCannotBeReadIsReportedAndNotSavedOverByNothing) {
  Program p;
  p.store.set(kHolesStoreKey, "saved");
  p.store.refuseReads = "disk I/O error";
  p.start({true});
  EXPECT_TRUE(p.ui.questions.empty());
  ASSERT_EQ(p.ui.errors.size(), 1U);
  EXPECT_EQ(p.ui.errors[0].rfind("Saved Design Not Read|", 0), 0U) << p.ui.errors[0];
  EXPECT_NE(p.ui.errors[0].find("disk I/O error"), std::string::npos);
  p.store.refuseReads.clear();
  p.controller->shutDown();
  EXPECT_EQ(p.store.get(kHolesStoreKey), "saved");
  // Once there is a design, it is saved as usual.
  holesOf(p.state()).appendAll(twoHoles());
  p.controller->shutDown();
  EXPECT_EQ(p.store.get(kHolesStoreKey), holeListStoreText(p.state().points));
}

// A problem set before startUp is shown once, as a "Settings Not Kept" error with an OK button.
TEST(StartUpRestore, AStoreThatCouldNotBeOpenedIsReportedOnce) {
  Program p;
  p.controller = std::make_unique<Controller>(p.ui, p.store);
  p.controller->setStoreProblem("The settings store could not be opened (junk).");
  p.controller->startUp(1100, 900);
  EXPECT_EQ(p.ui.errors,
            std::vector<std::string>{
                "Settings Not Kept|The settings store could not be opened (junk).|OK"});
}

// Without startUp the stored design is never offered, and resize, its save timer and shutDown
// write no key at all.
TEST(StartUpRestore, NothingIsSavedBeforeTheStoredDesignWasOffered) {
  Program p;
  p.store.set(kHolesStoreKey, "saved");
  p.store.writtenKeys.clear();
  Controller controller(p.ui, p.store);
  controller.resize(800, 600);
  controller.timerFired(TimerKind::ResizeSave);
  controller.shutDown();
  EXPECT_TRUE(p.store.writtenKeys.empty());
}

// A stored design of every part: two holes, a polygon and a monitoring point.
void storeDesign(ScriptedStore& store) {
  store.set(kHolesStoreKey, holeListStoreText(twoHoles()));
  store.set(kDrawingsStoreKey, "Pit,poly,1,1,2,3,1,red\nPit,poly,2,4,5,6,1,red\n");
  store.set(kMonitorsStoreKey, "House,10,5,12.5\n");
}

// A snapshot of all six design keys, current and previous, read through the base store. Absent
// keys are left out, so a removed key and an empty one compare differently.
std::map<std::string, std::string, std::less<>> storeContents(ScriptedStore& store) {
  std::map<std::string, std::string, std::less<>> contents;
  for (const std::string_view key :
       {kHolesStoreKey, kDrawingsStoreKey, kMonitorsStoreKey, kPreviousHolesStoreKey,
        kPreviousDrawingsStoreKey, kPreviousMonitorsStoreKey}) {
    if (const std::optional<std::string> value = store.MemoryKeyValueStore::get(key)) {
      contents[std::string(key)] = *value;
    }
  }
  return contents;
}

// Monitors come back with the design, and a point added during the run is written after the stored
// one at the next shutdown.
TEST(StartUpRestore, TheMonitoringPointsAreSavedAndRestoredWithTheDesign) {
  Program p;
  storeDesign(p.store);
  p.start({true});
  EXPECT_EQ(p.state().points.size(), 2U);
  EXPECT_EQ(drawingsStoreText(p.state()), "Pit,poly,1,1,2,3,1,red\nPit,poly,2,4,5,6,1,red\n");
  ASSERT_EQ(p.state().monitors.size(), 1U);
  EXPECT_EQ(p.state().monitors[0], (MonitorPoint{"House", 10, 5, 12.5}));
  monitorsOf(p.state()).add({"Barn", -3, 4, 5});
  p.restart({true});
  EXPECT_EQ(p.store.get(kMonitorsStoreKey), "House,10,5,12.5\nBarn,-3,4,5\n");
  EXPECT_EQ(p.state().monitors.size(), 2U);
}

// The program ends while the question is open: no design is loaded, closeDesign closes,
// endUnattended writes no file, shutDown writes no key and every key is as before, so the next
// start offers the same design.
TEST(StartUpRestore, EndingTheProgramAtTheQuestionLeavesTheStoreAsItWas) {
  Program p;
  storeDesign(p.store);
  const auto before = storeContents(p.store);
  p.ui.endAtQuestion = true;
  p.store.writtenKeys.clear();
  p.controller = std::make_unique<Controller>(p.ui, p.store);
  p.controller->startUp(1100, 900);
  EXPECT_EQ(p.ui.questions.size(), 1U);
  EXPECT_TRUE(p.state().points.empty());
  EXPECT_EQ(closeDesign(*p.controller), CloseAnswer::Close);
  EXPECT_TRUE(endUnattended(*p.controller, {}).empty());
  p.controller->shutDown();
  EXPECT_TRUE(p.store.writtenKeys.empty());
  EXPECT_EQ(storeContents(p.store), before);
  EXPECT_TRUE(p.ui.formsShown.empty());
  // The next start offers it again.
  p.restart({true});
  EXPECT_EQ(p.state().points.size(), 2U);
}

// Hole 2's ID becomes one stray byte, two junk lines of 2 and 3 fields are added, and the monitor
// name gets a stray byte. One warning counts the junk lines by field count and the two lines with
// bad bytes, which are still read with the bad bytes replaced. The restore writes nothing back.
TEST(StartUpRestore, DamagedLinesAreToldBeforeTheRestoreInTheWordsOfNoHolesRead) {
  Program p;
  const std::string good = holeListStoreText(twoHoles());
  std::string damaged = good;
  damaged.replace(damaged.find("B,hole,2"), 8, "B,hole,\xff");  // the second hole's ID
  damaged += "junk line\n1,2,3\n";
  p.store.set(kHolesStoreKey, damaged);
  p.store.set(kMonitorsStoreKey, "H\xc3ouse,10,5,12.5\n");
  p.store.writtenKeys.clear();
  p.start({true});
  ASSERT_EQ(p.ui.warnings.size(), 1U);
  EXPECT_EQ(p.ui.warnings[0],
            "Saved Design Not Fully Read|2 saved lines are not holes and are left out of the "
            "design:\n2 lines have a number of fields that no hole layout has (4, 7, 9, 12, 14 "
            "or 20 comma-separated fields).\n2 saved lines hold bytes that are not UTF-8 text; "
            "each such sequence is shown as \xEF\xBF\xBD.");
  ASSERT_EQ(p.state().points.size(), 2U);
  EXPECT_EQ(p.state().points[1].holeID, "\xEF\xBF\xBD");
  EXPECT_TRUE(p.state().monitors.find("H\xEF\xBF\xBDouse"));
  // Nothing is written over the stored text by the restore itself.
  EXPECT_TRUE(p.store.writtenKeys.empty());
  EXPECT_EQ(p.store.get(kHolesStoreKey), damaged);
}

// Nothing is told for a readable design or for no texts at all. A bad field count or bad bytes
// each give a message worded in the singular for one line.
TEST(StoredDesignRead, TellsWhatCouldNotBeReadOnlyWhenSomethingCouldNot) {
  const std::string hole = holeListStoreText({twoHoles()[0]});
  struct Case {
    StoredDesignTexts texts;
    std::optional<std::string> told;
  };
  const Case cases[] = {
      {{hole, "Pit,poly,1,1,2,3,1,red\n", "House,1,2,3\n"}, std::nullopt},
      {{std::nullopt, std::nullopt, std::nullopt}, std::nullopt},
      {{hole + "a,b\n", std::nullopt, std::nullopt},
       "1 saved line is not a hole and is left out of the design:\n1 line has a number of "
       "fields that no hole layout has (4, 7, 9, 12, 14 or 20 comma-separated fields)."},
      {{std::nullopt, "P\xfe,poly,1,1,2,3,1,red\n", std::nullopt},
       "1 saved line holds bytes that are not UTF-8 text; each such sequence is shown as "
       "\xEF\xBF\xBD."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(storedLinesNotReadText(readStoredDesign(c.texts)), c.told)
        << c.texts.holes.value_or("") << c.texts.drawings.value_or("");
  }
}

// Cancel copies the three texts to the previous keys and offers recovery, which is still offered
// after a restart. Recovery merges into the current design: 1 + 2 holes, the 2 drawing vertices,
// and the stored House renamed "House (2)", with hole 2's time of 25 kept. Undo removes all of it
// and offers recovery again, and redo reapplies it. The next save empties the copies and ends the
// offer.
TEST(PreviousDesign, CancelSetsTheDesignAsideAndRecoverBringsItBackAsOneStepThatUndoes) {
  Program p;
  storeDesign(p.store);
  const auto stored = storeContents(p.store);
  p.start({false});
  EXPECT_EQ(p.store.get(kHolesStoreKey), std::nullopt);
  EXPECT_EQ(p.store.get(kPreviousHolesStoreKey), stored.at(std::string(kHolesStoreKey)));
  EXPECT_EQ(p.store.get(kPreviousDrawingsStoreKey), stored.at(std::string(kDrawingsStoreKey)));
  EXPECT_EQ(p.store.get(kPreviousMonitorsStoreKey), stored.at(std::string(kMonitorsStoreKey)));
  EXPECT_EQ(p.ui.previousDesignOffered, true);

  // A design of its own first, with a point of the same name.
  ASSERT_EQ(p.controller->chooseFile("shot.csv", "N,hole,7,10,20,30,10,20,20,89,P,N:::7,0,red\n"),
            LoadOutcome::Loaded);
  ASSERT_FALSE(p.controller->execute(AddMonitorCommand{{"House", 1, 1, 5}}).refused);
  // A restart before the recovery offers it still.
  p.restart({true});
  EXPECT_EQ(p.ui.previousDesignOffered, true);
  ASSERT_EQ(p.state().points.size(), 1U);

  p.controller->pressButton(ButtonControl::recoverPreviousDesign);
  EXPECT_EQ(p.state().points.size(), 3U);
  EXPECT_EQ(p.state().drawings.vertexCount(), 2U);
  ASSERT_EQ(p.state().monitors.size(), 2U);
  EXPECT_EQ(p.state().monitors[1], (MonitorPoint{"House (2)", 10, 5, 12.5}));
  EXPECT_EQ(p.state().points[2].holeTime, 25);
  EXPECT_EQ(p.ui.previousDesignOffered, false);

  EXPECT_EQ(p.controller->undo(), std::string(kRecoverDesignLabel));
  EXPECT_EQ(p.state().points.size(), 1U);
  EXPECT_EQ(p.state().drawings.vertexCount(), 0U);
  EXPECT_EQ(p.state().monitors.size(), 1U);
  EXPECT_EQ(p.ui.previousDesignOffered, true);
  EXPECT_TRUE(p.store.get(kPreviousHolesStoreKey));

  EXPECT_EQ(p.controller->redo(), std::string(kRecoverDesignLabel));
  EXPECT_EQ(p.state().points.size(), 3U);
  // Once the design it went into is saved, the copy goes.
  p.restart({true});
  EXPECT_EQ(p.store.get(kPreviousHolesStoreKey), "");
  EXPECT_EQ(p.ui.previousDesignOffered, false);
  EXPECT_EQ(p.state().points.size(), 3U);
  EXPECT_EQ(p.state().monitors.size(), 2U);
}

// A refused copy is reported and recovery is not offered, and after shutdown every key still holds
// what it held before.
TEST(PreviousDesign, ACopyThatCannotBeWrittenKeepsTheSavedDesignWhereItWas) {
  Program p;
  storeDesign(p.store);
  const auto stored = storeContents(p.store);
  p.store.refuseWrites = "attempt to write a readonly database";
  p.start({false});
  ASSERT_EQ(p.ui.errors.size(), 1U);
  EXPECT_NE(p.ui.errors[0].find("could not be set aside (attempt to write a readonly database)"),
            std::string::npos);
  p.store.refuseWrites.clear();
  p.controller->shutDown();
  EXPECT_EQ(storeContents(p.store), stored);
  EXPECT_NE(p.ui.previousDesignOffered, true);
}

// With the copies removed, recovery shows the "No Previous Design" error, loads nothing, stays
// unoffered and leaves no step to undo.
TEST(PreviousDesign, RecoverWithNoCopyLeftSaysSoAndChangesNothing) {
  Program p;
  storeDesign(p.store);
  p.start({false});
  p.store.remove(kPreviousHolesStoreKey);
  p.store.remove(kPreviousDrawingsStoreKey);
  p.store.remove(kPreviousMonitorsStoreKey);
  p.controller->pressButton(ButtonControl::recoverPreviousDesign);
  EXPECT_EQ(p.ui.errors, std::vector<std::string>{"No Previous Design|The store holds no previous "
                                                  "design to recover.|OK"});
  EXPECT_TRUE(p.state().points.empty());
  EXPECT_EQ(p.ui.previousDesignOffered, false);
  EXPECT_EQ(p.controller->undo(), std::nullopt);
}

// A form answer naming only the pressed button.
FormAnswer pressed(std::string_view button) {
  FormAnswer answer;
  answer.setButton(std::string(button));
  return answer;
}

// The design is restored and then writes are refused, so closing must ask on the "Design Not
// Saved" form. A nullopt form answer cancels, and each saves entry answers one save-as dialog,
// with false cancelling it. A cancelled save brings the form back.
TEST(DesignClose, ARefusedStoreAsksAndNothingIsLostWhateverTheAnswer) {
  struct Case {
    const char* what;
    std::deque<std::optional<FormAnswer>> answers;
    std::deque<bool> saves;
    CloseAnswer closes;
    std::size_t filesSaved;
    std::size_t asked;
  };
  const std::vector<Case> cases = {
      {"cancel keeps the window", {std::nullopt}, {}, CloseAnswer::Stay, 0, 1},
      {"closing without saving",
       {pressed(kCloseWithoutSavingButton)},
       {},
       CloseAnswer::Close,
       0,
       1},
      {"every file saved",
       {pressed(kSaveToFilesButton)},
       {true, true, true},
       CloseAnswer::Close,
       3,
       1},
      {"a save cancelled asks again",
       {pressed(kSaveToFilesButton), pressed(kSaveToFilesButton)},
       {true, false, true, true},
       CloseAnswer::Close,
       3,
       2},
      {"a save cancelled, then cancel",
       {pressed(kSaveToFilesButton), std::nullopt},
       {false},
       CloseAnswer::Stay,
       0,
       2},
  };
  for (const Case& c : cases) {
    Program p;
    storeDesign(p.store);
    p.start({true});
    p.store.refuseWrites = "attempt to write a readonly database";
    p.ui.formAnswers = c.answers;
    p.ui.saveAsAnswers = c.saves;
    EXPECT_EQ(closeDesign(*p.controller), c.closes) << c.what;
    ASSERT_EQ(p.ui.formsShown.size(), c.asked) << c.what;
    EXPECT_EQ(p.ui.formsShown[0].title, "Design Not Saved") << c.what;
    EXPECT_TRUE(p.ui.errors.empty()) << c.what;
    ASSERT_EQ(p.ui.savedFiles.size(), c.filesSaved) << c.what;
    // With three files saved, they must give back the holes, a .pdw drawing and the monitor point,
    // in that order.
    if (c.filesSaved == 3) {
      // The files give the design back: the holes as Choose File reads them, all of it.
      HoleList back;
      // The first file is read the way Choose File reads it, into a fresh list compared through
      // holeListStoreText.
      readHoleCSV(p.ui.savedFiles[0].second, "", back);
      EXPECT_EQ(holeListStoreText(back), holeListStoreText(p.state().points)) << c.what;
      EXPECT_TRUE(p.ui.savedFiles[1].first.ends_with(".pdw")) << c.what;
      EXPECT_EQ(readMonitorText(p.ui.savedFiles[2].second),
                (std::vector<MonitorPoint>{{"House", 10, 5, 12.5}}))
          << c.what;
    }
  }
}

// A design the store accepts is written and closes at once. With every hole removed, close still
// asks nothing, even though writes are refused.
TEST(DesignClose, ASavedOrEmptyDesignClosesWithoutAQuestion) {
  Program p;
  p.start();
  holesOf(p.state()).appendAll(twoHoles());
  EXPECT_EQ(closeDesign(*p.controller), CloseAnswer::Close);
  EXPECT_EQ(p.store.get(kHolesStoreKey), holeListStoreText(p.state().points));
  holesOf(p.state()).remove(0);
  holesOf(p.state()).remove(0);
  p.store.refuseWrites = "database is locked";
  EXPECT_EQ(closeDesign(*p.controller), CloseAnswer::Close);
  EXPECT_TRUE(p.ui.formsShown.empty());
}

// When the store could not be opened, the holes on hand count as unsaved, so close stays and shows
// the form once.
TEST(DesignClose, AStoreThatKeepsNothingCountsAsNotSaved) {
  Program p;
  p.controller = std::make_unique<Controller>(p.ui, p.store);
  p.controller->setStoreProblem("The settings store could not be opened (junk).");
  p.controller->startUp(1100, 900);
  holesOf(p.state()).appendAll(twoHoles());
  EXPECT_EQ(closeDesign(*p.controller), CloseAnswer::Stay);
  ASSERT_EQ(p.ui.formsShown.size(), 1U);
}

// The missing folder is passed over and the three files go to the existing one. A header line and
// one line per file are printed and nothing is asked. The process ID keeps the folder apart from
// other runs.
TEST(DesignClose, UnattendedTheDesignIsWrittenBesideTheStoreAndItsPathsPrinted) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("pelta_recovery_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  Program p;
  storeDesign(p.store);
  p.start({true});
  p.store.refuseWrites = "attempt to write a readonly database";
  const std::vector<std::string> folders = {(folder / "missing").string(), folder.string()};
  const std::vector<std::string> written = endUnattended(*p.controller, folders);
  ASSERT_EQ(written.size(), 3U);
  EXPECT_TRUE(p.ui.formsShown.empty());
  ASSERT_EQ(p.ui.diagnostics.size(), 4U);
  EXPECT_EQ(p.ui.diagnostics[0],
            "pelta2d: the design could not be saved in the store (attempt to write a readonly "
            "database); it was written to these recovery files:");
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(fs::path(written[i]).parent_path(), folder);
    EXPECT_EQ(p.ui.diagnostics[i + 1], "pelta2d: " + written[i]);
  }
  std::ifstream holeFile(written[0], std::ios::binary);
  const std::string holeText((std::istreambuf_iterator<char>(holeFile)), {});
  EXPECT_EQ(holeText, holeListStoreText(p.state().points));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
  fs::remove_all(folder);
}

// With the slider at 40, reading back 1001 holes sets its top to 50 and keeps 40, while 1000 holes
// or none set the top to 15 and pull both setting and slider down to it. A later move to 45 is
// held to the new top.
TEST(RefreshPoints, PlaySpeedTopIs50AboveAThousandHolesElse15) {
  const struct {
    std::size_t holes;
    double maximum;
  } cases[] = {{1001, 50}, {1000, 15}, {0, 15}};
  for (const auto& c : cases) {
    Program p;
    p.start();
    p.controller->moveSlider(SliderControl::playSpeed, 40);
    holesOf(p.state()).appendAll(holes(c.holes));
    p.controller->execute(ReadBackCommand{});
    EXPECT_EQ(p.ui.sliderMaximums["playSpeed"], c.maximum) << c.holes;
    EXPECT_EQ(p.state().settings.playSpeed, std::min(40.0, c.maximum));
    EXPECT_EQ(p.state().points.size(), c.holes);
    if (c.maximum < 40) {
      EXPECT_EQ(p.ui.sliders["playSpeed"], c.maximum);
    }
    // The slider cannot be moved past its new top.
    p.controller->moveSlider(SliderControl::playSpeed, 45);
    EXPECT_EQ(p.state().settings.playSpeed, std::min(45.0, c.maximum));
  }
}

// Reading back an empty list stores empty text and draws nothing.
TEST(RefreshPoints, AnEmptyListIsStoredEmptyAndNothingIsDrawn) {
  Program p;
  p.start();
  const int redraws = p.ui.redraws;
  p.controller->execute(ReadBackCommand{});
  EXPECT_EQ(p.store.get(kHolesStoreKey), "");
  EXPECT_TRUE(p.state().points.empty());
  EXPECT_EQ(p.ui.redraws, redraws);
}

// ReadBackCommand stores the list and rebuilds it from that text. The pick survives because the
// first record reads back unchanged, and the holes are timed again.
TEST(RefreshPoints, RebuildsTheListFromTheStoredText) {
  Program p;
  p.start();
  // Placed with angle 0 and bearing 180 but of zero length: collar and toe say 90, 90.
  BlastHole flat = hole("B", "3").at(110, 200, 50);
  flat.holeAngle = 0;
  flat.holeBearing = 180;
  holesOf(p.state()).appendAll(twoHoles());
  holesOf(p.state()).append(flat);
  p.state().selectedHole = p.state().points.handleAt(0);
  p.controller->execute(ReadBackCommand{});
  EXPECT_EQ(p.store.get(kHolesStoreKey), holeListStoreText(p.state().points));
  ASSERT_EQ(p.state().points.size(), 3U);
  EXPECT_EQ(p.state().points[2].holeAngle, 90);
  EXPECT_EQ(p.state().points[2].holeBearing, 90);
  // A record that reads back as it was keeps its handle, and the pick with it.
  EXPECT_TRUE(p.state().points.contains(*p.state().selectedHole));
  ASSERT_TRUE(p.state().holeTimes);
  EXPECT_EQ(p.state().points[1].holeTime, 25);
  EXPECT_EQ(p.ui.events.back(), "redraw");
}

// A refused write gives one error and keeps the list as it was: same size, same first handle, same
// times.
TEST(RefreshPoints, ARefusedSaveKeepsTheListAndSaysSoOnce) {
  Program p;
  p.start();
  holesOf(p.state()).appendAll(twoHoles());
  const HoleHandle first = p.state().points.handleAt(0);
  p.store.refuseWrites = "database or disk is full";
  p.controller->execute(ReadBackCommand{});
  ASSERT_EQ(p.ui.errors.size(), 1U);
  EXPECT_EQ(p.ui.errors[0],
            "Design Not Saved|The design could not be saved for the next start (database or "
            "disk is full). The holes and drawings in the program are unchanged; save them to "
            "files to keep them.|OK");
  EXPECT_EQ(p.state().points.size(), 2U);
  EXPECT_EQ(p.state().points.handleAt(0), first);
  EXPECT_EQ(p.state().points[1].holeTime, 25);
}

// Each resize restarts a 300 ms save timer and writes nothing, and the firing writes only the
// holes key. A further resize or a refresh changes no design, so the next firing writes nothing,
// while a removed hole is written at the next firing and the drawings never are.
TEST(DesignSaves, AResizeSavesOnceSettledAndOnlyWhatChanged) {
  Program p;
  p.start();
  holesOf(p.state()).appendAll(twoHoles());
  p.store.writtenKeys.clear();
  p.controller->resize(1000, 800);
  p.controller->resize(1010, 800);
  EXPECT_EQ(std::count(p.ui.events.begin(), p.ui.events.end(), "start resize save 300"), 2);
  EXPECT_TRUE(p.store.writtenKeys.empty());
  p.controller->timerFired(TimerKind::ResizeSave);
  EXPECT_EQ(p.store.writtenKeys, std::vector<std::string>{std::string(kHolesStoreKey)});
  EXPECT_EQ(p.store.get(kHolesStoreKey), holeListStoreText(p.state().points));
  // Nothing changed since: nothing is written.
  p.controller->resize(1020, 800);
  p.controller->timerFired(TimerKind::ResizeSave);
  EXPECT_EQ(p.store.writtenKeys.size(), 1U);
  // Firing times are results, not changes of the design.
  p.controller->refresh();
  p.controller->timerFired(TimerKind::ResizeSave);
  EXPECT_EQ(p.store.writtenKeys.size(), 1U);
  holesOf(p.state()).remove(0);
  p.controller->timerFired(TimerKind::ResizeSave);
  EXPECT_EQ(p.writesOf(kHolesStoreKey), 2U);
  EXPECT_EQ(p.writesOf(kDrawingsStoreKey), 0U);
}

// Every shutDown writes holes, drawings and monitor points in that order, even with nothing
// changed, and stops the resize save timer. A refused write gives one error and leaves the holes
// in memory.
TEST(DesignSaves, ShutDownAlwaysSavesHolesDrawingsAndPointsAndReportsARefusalOnce) {
  Program p;
  p.start();
  holesOf(p.state()).appendAll(twoHoles());
  p.controller->shutDown();
  p.controller->shutDown();
  EXPECT_EQ(p.store.writtenKeys,
            (std::vector<std::string>{"peltaDataPoints", "pdwData", "peltaMonitorPoints",
                                      "peltaDataPoints", "pdwData", "peltaMonitorPoints"}));
  EXPECT_EQ(p.ui.events.back(), "stop resize save");
  p.store.refuseWrites = "attempt to write a readonly database";
  p.controller->shutDown();
  EXPECT_EQ(p.ui.errors.size(), 1U);
  EXPECT_EQ(p.state().points.size(), 2U);
}

// A refused setting write shows one error, yet dark mode still takes effect in the state.
TEST(SettingsSaves, ARefusedSettingIsReported) {
  Program p;
  p.start();
  p.store.refuseWrites = "database is locked";
  p.controller->setDarkMode(true);
  EXPECT_EQ(p.ui.errors, std::vector<std::string>{
                             "Settings Not Saved|The settings could not be saved for the next "
                             "start (database is locked).|OK"});
  EXPECT_TRUE(p.state().darkMode);
}

}  // namespace
}  // namespace pelta
