// Undo and redo of the design: every command kind carried out at random, undone and
// redone, gives back each design exactly; the history keeps inverses within its bound.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/controller.h"
#include "app/edit_list.h"
#include "formats/drawing_file.h"
#include "formats/hole_csv.h"
#include "support/design_access.h"
#include "support/fake_ui.h"
#include "support/hole_builder.h"

namespace pelta {
namespace {

using testing::hole;

// The design as the user's files and store keep it.
struct DesignText {
  std::string holes;
  std::string drawings;
  bool operator==(const DesignText&) const = default;
};

// The holes and drawings as written to the store, so two designs compare equal exactly when their
// saved text does.
DesignText textOf(const AppState& state) {
  return {holeListStoreText(state.points), drawingStoreText(state.drawings)};
}

// A window's core started up, saving to its own store.
struct Program {
  testing::FakeUi ui;
  MemoryKeyValueStore store;
  Controller controller{ui, store};
  AppState& state = stateOf(controller);
  // Each program starts up its window before any edit or check.
  Program() { controller.startUp(1100, 900); }
};

HoleList seedHoles() {
  HoleList holes;
  // Blast A is six holes 3 m apart along x, each tied 25 ms from the one before, and A:::1 names
  // itself as its source. Blast B adds a start hole whose toe is off its collar and a hole tied 17
  // ms from A:::3.
  for (int i = 1; i <= 6; ++i) {
    holes.push_back(hole("A", std::to_string(i))
                        .at(3.0 * i, 0, 50)
                        .vertical(10)
                        .tiedFrom(i == 1 ? "A:::1" : "A:::" + std::to_string(i - 1), 25)
                        .build());
  }
  holes.push_back(hole("B", "1").at(0, 10, 50).toe(1, 12, 40).startHole(0).build());
  holes.push_back(hole("B", "2").at(3, 10, 50).toe(3, 10, 50).tiedFrom("A:::3", 17).build());
  return holes;
}

// Carries out one command of a kind chosen by `rng` on holes and vertices chosen by it;
// some are refused or change nothing, as a user's can be.
class RandomEditor {
 public:
  RandomEditor(Program& program, unsigned seed) : p_(program), rng_(seed) {}

  void step() {
    const HoleStore& points = p_.state.points;
    // Sixteen outcomes: cases 0 to 14, and a read-back for 15. The kinds that need a hole do
    // nothing when the store is empty.
    switch (pick(16)) {
      case 0: {
        AddHoleEntries entries;
        entries.blastName = pick(2) == 0 ? "A" : "C";
        entries.length = pick(12);
        entries.angle = pick(40);
        entries.bearing = pick(360);
        run(AddHoleCommand{entries, {real(-20, 20), real(-20, 20)}});
        return;
      }
      case 1: {
        AddPatternEntries entries;
        entries.blastName = "P" + std::to_string(pick(3));
        entries.x = real(-50, 50);
        entries.y = real(-50, 50);
        entries.rows = 1 + pick(3);
        entries.holesPerRow = 1 + pick(4);
        run(AddPatternCommand{entries});
        return;
      }
      case 2:
        if (!points.empty()) {
          run(EditBlastNameCommand{anyHole(), pick(2) == 0 ? "A" : "D", pick(2) == 0});
        }
        return;
      case 3:
        if (!points.empty()) run(EditLengthCommand{anyHole(), real(0, 30)});
        return;
      case 4:
        if (!points.empty()) run(EditTypeCommand{anyHole(), pick(2) == 0 ? "Buffer" : "Trim"});
        return;
      case 5:
        if (!points.empty()) {
          // The measurement kind is cast from 0, 1 or 2; the fixed date text keeps two runs with
          // the same seed alike.
          run(MeasureCommand{anyHole(), static_cast<Measurement>(pick(3)), real(0, 100),
                             "note " + std::to_string(pick(9)), "1/2/2025 3:4:5"});
        }
        return;
      case 6:
        slideGesture();
        return;
      case 7:
        if (!points.empty()) {
          std::optional<std::int64_t> from;
          // Half the deletes carry a start number, from -5 to 14.
          if (pick(2) == 0) from = static_cast<std::int64_t>(pick(20)) - 5;
          run(DeleteHoleCommand{anyHole(), from});
        }
        return;
      case 8:
        if (!points.empty()) run(DeletePatternCommand{anyHole()});
        return;
      case 9:
        // Delete All runs on one pick in four, which leaves holes in the design for the other
        // kinds most of the time.
        if (pick(4) == 0) run(DeleteAllCommand{});
        return;
      case 10:
        // Source and target are picked separately, so a hole may be tied to itself.
        if (!points.empty()) run(TieCommand{anyHole(), anyHole(), delay(50), "#00FF00"});
        return;
      case 11:
        if (!points.empty()) run(TieLineCommand{anyHole(), anyHole(), 1.5, delay(30), "#0000FF"});
        return;
      case 12: {
        DrawingFields fields;
        fields.colour = pick(2) == 0 ? "#FF0000" : "blue";
        fields.text = "note";
        run(DrawVertexCommand{
            static_cast<DrawingKind>(pick(5)), {real(-9, 9), real(-9, 9)}, fields});
        return;
      }
      case 13:
        removeDrawing();
        return;
      case 14:
        // One load in three is a single hole of blast L; the others read three drawing vertices
        // from text and load them.
        if (pick(3) == 0) {
          run(LoadHolesCommand{{hole("L", std::to_string(pick(5)))
                                    .at(real(0, 9), real(0, 9))
                                    .vertical(4)
                                    .startHole(5)
                                    .build()},
                               "more.csv"});
        } else {
          DrawingStores read;
          readDrawingText(
              "Crest,line,1,0,0,5,1,red\nCrest,line,2,4,4,5,1,red\n"
              "Pit,poly,1,1,1,0,2,#00FF00\n",
              read);
          run(LoadDrawingsCommand{read, "pit.pdw"});
        }
        return;
      default:
        run(ReadBackCommand{});
        return;
    }
  }

 private:
  // Uniform over 0 to count - 1. Callers check that the store is not empty before picking a hole
  // by it.
  std::size_t pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(rng_);
  }
  std::int64_t delay(std::size_t most) { return static_cast<std::int64_t>(pick(most)); }
  // For example, real(-20, 20) gives -20 + k for k from 0 to 40, whole metres only.
  double real(double low, double high) {
    // Coarse values, so that equal records do come up.
    return low + static_cast<double>(pick(41)) * (high - low) / 40;
  }
  HoleHandle anyHole() {
    const HoleStore& points = p_.state.points;
    // A handle to a random record of the current store, which must not be empty.
    return points.handleAt(pick(points.size()));
  }
  void run(const Command& command) { p_.controller.execute(command); }

  // Sets the selection directly, then runs one press, one to four moves and one release of a
  // single slider.
  void slideGesture() {
    AppState& state = p_.state;
    if (state.points.empty()) return;
    // Both selections are cleared so only the one chosen below applies. The multiple selection may
    // name a hole more than once.
    state.selectedHole.reset();
    state.selectedMultipleHoles.clear();
    if (pick(2) == 0) {
      state.selectedHole = anyHole();
    } else {
      for (std::size_t k = 0; k < 3; ++k) state.selectedMultipleHoles.push_back(anyHole());
    }
    const auto slider = static_cast<HoleSlider>(pick(kHoleSliderCount));
    p_.controller.holeSliderPressed();
    for (std::size_t k = 0; k < 1 + pick(4); ++k) {
      p_.controller.moveHoleSlider(slider, real(0, 90), true);
    }
    p_.controller.holeSliderReleased();
  }

  // Removes a random vertex of a random entity of a random kind, with one of three removal kinds.
  // It gives up on an empty kind or an entity with no vertices, where there is no index to pick.
  void removeDrawing() {
    const auto kind = static_cast<DrawingKind>(pick(5));
    const DrawingMap& map = p_.state.drawings.map(kind);
    if (map.empty()) return;
    const std::size_t entity = pick(map.size());
    if (map.entities()[entity].data.empty()) return;
    const DrawingVertexRef vertex =
        p_.state.drawings.refAt(kind, entity, pick(map.entities()[entity].data.size()));
    run(RemoveDrawingCommand{kind, vertex, static_cast<DrawingRemoval>(pick(3))});
  }

  // The program is borrowed, and it must outlive the editor.
  Program& p_;
  std::mt19937 rng_;
};

TEST(History, UndoingEveryStepGivesBackTheFirstDesignAndRedoingThemTheLast) {
  // For each seed, the design is kept after every step that added an undo step, so undoing walks
  // back through them one at a time.
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Program p;
    holesOf(p.state).appendAll(seedHoles());
    // A text drawing is there from the start, so the drawings are not empty before the first step.
    drawingsOf(p.state).appendVertex(DrawingKind::Text, "Label", DrawingVertex{});
    const DesignText first = textOf(p.state);
    RandomEditor editor(p, seed);
    // Each step's design, to compare as the steps are undone.
    std::vector<DesignText> designs{first};
    for (int i = 0; i < 60; ++i) {
      const std::size_t before = p.controller.history().undoCount();
      editor.step();
      if (p.controller.history().undoCount() > before) {
        designs.push_back(textOf(p.state));
      } else {
        // A step that changed nothing leaves no step to undo.
        EXPECT_EQ(textOf(p.state), designs.back());
      }
    }
    const DesignText last = textOf(p.state);
    // At least 11 designs means at least 10 recorded steps, so a seed whose commands were mostly
    // refused fails instead of passing with little undone.
    ASSERT_GT(designs.size(), 10U);
    // k counts down from the last step; undoing step k must give back the design before it,
    // designs[k - 1].
    for (std::size_t k = designs.size() - 1; k > 0; --k) {
      ASSERT_TRUE(p.controller.undo());
      ASSERT_EQ(textOf(p.state), designs[k - 1]) << "after undoing step " << k;
    }
    // With every step undone there is nothing left to undo, and the first design is back.
    EXPECT_FALSE(p.controller.undo());
    EXPECT_EQ(textOf(p.state), first);
    // Redo runs until it reports nothing to redo, which must land on the last design.
    while (p.controller.redo()) {
    }
    EXPECT_EQ(textOf(p.state), last);

    // A new step after an undo drops what could be redone.
    ASSERT_TRUE(p.controller.undo());
    p.controller.execute(DeleteAllCommand{});
    EXPECT_EQ(p.controller.history().redoCount(), 0U);
    EXPECT_FALSE(p.controller.redo());
  }
}

TEST(History, TheTimesContoursAndStoredDesignFollowAnUndo) {
  Program p;
  holesOf(p.state).appendAll(seedHoles());
  p.controller.refresh();
  // A:::3 fires at 75: A:::2's 50 plus 25.
  ASSERT_EQ(p.state.points[2].holeTime, 75);
  p.controller.execute(
      TieCommand{p.state.points.handleAt(1), p.state.points.handleAt(2), 100, "#FF0000"});
  // The new tie from A:::2 with 100 ms makes A:::3 fire at 50 + 100 = 150.
  EXPECT_EQ(p.state.points[2].holeTime, 150);
  p.controller.execute(DeleteHoleCommand{p.state.points.handleAt(0), std::nullopt});
  // Deleting A:::1 leaves seven of the eight holes.
  EXPECT_EQ(p.state.points.size(), 7U);
  EXPECT_FALSE(p.state.points[1].holeTime);  // its source is gone

  // undo returns the label of the step it undid. The times are recomputed at once, so A:::3 is
  // back at 150 with its chain whole.
  ASSERT_EQ(p.controller.undo(), "delete hole A:::1");
  EXPECT_EQ(p.state.points[2].holeTime, 150);
  // The undo also saves the restored holes to the store.
  EXPECT_EQ(p.store.get(kHolesStoreKey), holeListStoreText(p.state.points));
  ASSERT_EQ(p.controller.undo(), "tie A:::2 to A:::3");
  EXPECT_EQ(p.state.points[2].holeTime, 75);
  ASSERT_TRUE(p.state.holeTimes);
  // The last undo state sent to the window has no label left to undo, and the tie's label to redo.
  EXPECT_EQ(p.ui.undoStates.back(),
            std::make_pair(std::optional<std::string>(),
                           std::optional<std::string>("tie A:::2 to A:::3")));
}

TEST(History, PicksOfHolesAndVerticesThatAreGoneAreDropped) {
  Program p;
  holesOf(p.state).appendAll(seedHoles());
  p.controller.execute(AddHoleCommand{AddHoleEntries{}, {100, 100}});
  const HoleHandle added = p.state.points.handleAt(p.state.points.size() - 1);
  p.controller.execute(DrawVertexCommand{DrawingKind::Point, {5, 5}, DrawingFields{}});
  AppState& s = p.state;
  // Every kind of pick names the added hole, and the point pick names the drawn vertex.
  s.selectedHole = added;
  s.fromHoleStore = added;
  s.selectedMultipleHoles = {s.points.handleAt(0), added};
  s.timingWindowHolesSelected = std::vector<HoleHandle>{added};
  s.drawingTools.selectedPoint = s.drawings.refAt(DrawingKind::Point, 0, 0);

  // Undoing the point drops only the vertex pick; the hole picks stay while their hole exists.
  ASSERT_TRUE(p.controller.undo());  // the point
  EXPECT_FALSE(s.drawingTools.selectedPoint);
  EXPECT_EQ(s.selectedHole, added);
  ASSERT_TRUE(p.controller.undo());  // the hole
  EXPECT_FALSE(s.selectedHole);
  EXPECT_FALSE(s.fromHoleStore);
  // Only the gone hole is dropped from the multiple selection; the other pick stays.
  EXPECT_EQ(s.selectedMultipleHoles, std::vector<HoleHandle>{s.points.handleAt(0)});
  EXPECT_TRUE(s.timingWindowHolesSelected.empty());
  // Redone, the hole is itself again: a pick made before still names it.
  ASSERT_TRUE(p.controller.redo());
  EXPECT_TRUE(s.points.contains(added));
}

TEST(History, ASliderGestureIsOneStepThatKeepsOneCopyOfTheRecordsItMoved) {
  Program p;
  holesOf(p.state).appendAll(seedHoles());
  AppState& s = p.state;
  // Four holes are picked, and the angle and multiple-selection modes are on, so the slider acts
  // on all four.
  for (std::size_t i = 0; i < 4; ++i) s.selectedMultipleHoles.push_back(s.points.handleAt(i));
  p.controller.setModeSwitch(ModeSwitch::editAngleButton, true);
  p.controller.setModeSwitch(ModeSwitch::selectionModeButton, true);
  const DesignText before = textOf(s);
  p.controller.holeSliderPressed();
  // Thirty moves within one press and release.
  for (int value = 1; value <= 30; ++value) p.controller.moveHoleSlider(HoleSlider::angle, value);
  p.controller.holeSliderReleased();
  // The whole gesture is one step, labelled with the slider and the count of holes.
  EXPECT_EQ(p.controller.history().undoCount(), 1U);
  EXPECT_EQ(p.controller.history().undoLabel(), "slide the angle of 4 holes");
  // One copy of four records, not thirty.
  EXPECT_LT(p.controller.history().bytes(), 2 * 4 * sizeof(BlastHole));
  ASSERT_TRUE(p.controller.undo());
  EXPECT_EQ(textOf(s), before);
}

TEST(History, TheOldestStepsGoBeyondTheBoundButTheLastStaysWhateverItsSize) {
  // The history keeps at most 1024 bytes of steps.
  DesignHistory history(1024);
  Design design;
  const auto add = [&](const std::string& id) {
    ChangeJournal journal;
    // The revisions before the change and the journal of what changed both go to push. The braces
    // end the recording before the journal is taken.
    const DesignRevisions before = revisionsOf(design);
    {
      DesignRecording recording(design, journal);
      design.points.append(hole("A", id).build());
    }
    history.push(design, before, "add " + id, journal.take());
  };
  for (int i = 0; i < 40; ++i) add(std::to_string(i));
  // Forty one-hole steps exceed the bound, so the oldest are dropped while the newest stays.
  EXPECT_LE(history.bytes(), 1024U);
  EXPECT_LT(history.undoCount(), 40U);
  EXPECT_EQ(history.undoLabel(), "add 39");
  std::size_t undone = 0;
  while (history.undo(design)) ++undone;
  EXPECT_GT(undone, 0U);
  EXPECT_EQ(design.points.size(), 40U - undone);

  // A 1-byte bound is below any step's size, yet the one step pushed is kept and can be undone.
  DesignHistory tight(1);
  ChangeJournal journal;
  const DesignRevisions before = revisionsOf(design);
  {
    DesignRecording recording(design, journal);
    design.points.clear();
  }
  tight.push(design, before, "delete all holes", journal.take());
  EXPECT_EQ(tight.undoCount(), 1U);
  EXPECT_TRUE(tight.undo(design));
  EXPECT_FALSE(design.points.empty());
}

TEST(History, AnUnrecordedChangeEmptiesTheHistoryRatherThanUndoingTheWrongThing) {
  Program p;
  p.controller.execute(AddHoleCommand{AddHoleEntries{}, {0, 0}});
  holesOf(p.state).append(hole("X", "1").build());  // behind the history's back
  // The design no longer matches what the history recorded, so undo refuses and drops every step.
  // Both holes stay.
  EXPECT_FALSE(p.controller.undo());
  EXPECT_EQ(p.state.points.size(), 2U);
  EXPECT_EQ(p.controller.history().undoCount(), 0U);
}

// An edit list followed by k undos writes exactly what its first n - k edits write.
TEST(History, AnEditListUndoneWritesWhatItsFirstEditsWrite) {
  // Later edits name holes by the keys that earlier ones leave; for example, P:::10 and P:::11
  // exist only after the renumbering from 10.
  const std::vector<std::string> edits = {
      R"({"op": "addPattern", "x": 0, "y": 0, "rows": 2, "holesPerRow": 3, "blastName": "P"})",
      R"({"op": "tie", "from": "P:::1", "to": "P:::2", "delay": 42})",
      R"({"op": "addHole", "x": 50, "y": 50, "length": 0, "angle": 30, "bearing": 45})",
      R"({"op": "deleteHole", "hole": "P:::3", "renumber": true, "start": 10})",
      R"({"op": "slide", "slider": "easting", "holes": ["P:::10", "P:::11"], "value": 4})",
      R"({"op": "drawLine", "x": 1, "y": 2})",
      R"({"op": "editBlastName", "hole": "P:::12", "name": "Q", "applyToAll": false})",
      R"({"op": "measure", "hole": "Q:::12", "comment": "wet", "at": "2025-03-05T09:07:03"})",
      R"({"op": "deletePattern", "hole": "P:::10"})",
  };
  // Builds a JSON array of the first n edits, followed by `undos` undo entries.
  const auto list = [&](std::size_t n, std::size_t undos) {
    std::string json = "[";
    for (std::size_t i = 0; i < n; ++i) json += (i > 0 ? "," : "") + edits[i];
    for (std::size_t i = 0; i < undos; ++i) json += R"(,{"op": "undo"})";
    return json + "]";
  };
  const std::size_t n = edits.size();
  // k runs up to n, so undoing all nine must match an empty list.
  for (std::size_t k = 0; k <= n; ++k) {
    SCOPED_TRACE(k);
    Program undone;
    ASSERT_EQ(applyEditList(undone.controller, list(n, k), editOperations()), std::nullopt);
    Program shorter;
    ASSERT_EQ(applyEditList(shorter.controller, k == n ? "[]" : list(n - k, 0), editOperations()),
              std::nullopt);
    EXPECT_EQ(textOf(undone.state), textOf(shorter.state));
    // The CSV of all hole data is compared as well as the store text.
    EXPECT_EQ(convertPointsToAllDataCSV(undone.state.points),
              convertPointsToAllDataCSV(shorter.state.points));
  }
  Program p;
  // One edit and two undos. The second undo, edit 3, finds nothing to undo, and the message names
  // the edit by its 1-based index and its op.
  EXPECT_EQ(applyEditList(p.controller, list(1, 2), editOperations()),
            "edit 3 (undo): there is nothing to undo");
  // An unknown member is refused, here on a redo.
  EXPECT_EQ(applyEditList(p.controller, R"([{"op": "redo", "steps": 2}])", editOperations()),
            "edit 1 (redo): unknown member \"steps\"");
}

}  // namespace
}  // namespace pelta

namespace pelta {
namespace {

// An edit whose result is not a finite number is refused, naming the hole, and changes
// nothing: collars far out slid into overflow.
TEST(Commands, RefuseAnEditWhoseResultIsNotAFiniteNumber) {
  const struct {
    const char* setUp;
    const char* edit;
    const char* hole;
  } cases[] = {
      {R"({"op": "addHole", "x": 1e308, "y": 0, "blastName": "E"},
          {"op": "addHole", "x": 1.5e308, "y": 0, "blastName": "E"})",
       R"({"op": "slide", "slider": "easting", "holes": ["E:::1", "E:::2"], "value": 1.5e308})",
       "E:::1"},
      {R"({"op": "addHole", "x": 0, "y": -1e308, "blastName": "N"},
          {"op": "addHole", "x": 0, "y": -1.6e308, "blastName": "N"},
          {"op": "addHole", "x": 0, "y": 5, "blastName": "N"})",
       R"({"op": "slide", "slider": "northing", "holes": ["N:::1", "N:::2"], "value": 0})",
       "N:::1"},
  };
  // The holes are built in one list, then the sliding edit is applied alone, so its refusal can be
  // checked against the design and undo count from before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    Program p;
    ASSERT_EQ(applyEditList(p.controller, std::string("[") + c.setUp + "]", editOperations()),
              std::nullopt);
    const DesignText before = textOf(p.state);
    const std::size_t steps = p.controller.history().undoCount();
    const std::optional<std::string> refused =
        applyEditList(p.controller, std::string("[") + c.edit + "]", editOperations());
    // The refusal names the first hole whose result would not be finite.
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find(std::string("Invalid Result: The hole ") + c.hole +
                            " would get a coordinate, length, angle or bearing that is not a "
                            "finite number. Nothing was changed."),
              std::string::npos)
        << *refused;
    EXPECT_EQ(textOf(p.state), before);
    // No step is recorded for the refused edit.
    EXPECT_EQ(p.controller.history().undoCount(), steps);
  }
}

}  // namespace
}  // namespace pelta
