/*
 * Tests HoleStore, which holds a list of BlastHoles with a HoleHandle for each. A handle follows
 * its hole through removals and insertions and is never given out again. Each mutating call
 * returns a HoleChange, and apply() of that change undoes the call while returning the change that
 * redoes it. Separate revision counters track structure, keys, collars and firing times. The key
 * index must keep giving the first match, and a change that does not fit the list throws
 * std::invalid_argument, leaving the holes, handles and revision unchanged.
 */
#include "model/hole_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>

namespace pelta {

// Lets googletest print a handle by its number in failure messages.
void PrintTo(const HoleHandle& handle, std::ostream* out) { *out << "hole#" << handle.value(); }

namespace {

BlastHole hole(std::string id, double x = 0, std::string blast = "B") {
  BlastHole h;
  h.entityName = blast;
  h.holeID = id;
  h.startXLocation = x;
  // Each hole is tied to its own key.
  h.fromHoleID = blast + ":::" + id;
  return h;
}

// Holes "0" to "n-1" of blast B, one metre apart.
HoleList holes(int n, const std::string& prefix = "") {
  HoleList list;
  for (int i = 0; i < n; ++i) list.push_back(hole(prefix + std::to_string(i), i));
  return list;
}

std::vector<std::string> ids(const HoleStore& store) {
  std::vector<std::string> found;
  for (const BlastHole& h : store) found.push_back(h.holeID.str());
  return found;
}

std::vector<HoleHandle> handlesOf(const HoleStore& store) {
  return {store.handles().begin(), store.handles().end()};
}

// Every handle that was ever in the list still names its own hole, or none once the
// hole has left.
void expectHandlesNameTheirHoles(const HoleStore& store,
                                 const std::vector<std::pair<HoleHandle, std::string>>& known) {
  // Handles whose hole has left are skipped. Every other handle must map to the hole it was
  // recorded with, and that position must map back to the same handle.
  for (const auto& [handle, id] : known) {
    const std::optional<std::size_t> position = store.positionOf(handle);
    if (!position) continue;
    EXPECT_EQ(store[*position].holeID, id);
    EXPECT_EQ(store.handleAt(*position), handle);
  }
}

TEST(HoleStore, HandlesFollowTheirHolesThroughRemovalsInsertionsAndRebuilds) {
  HoleStore store(holes(6));
  std::vector<std::pair<HoleHandle, std::string>> known;
  for (std::size_t i = 0; i < store.size(); ++i)
    known.push_back({store.handleAt(i), ids(store)[i]});
  const HoleHandle second = store.handleAt(2);
  const HoleHandle fifth = store.handleAt(5);

  // removeAll takes positions in any order and ignores the repeat, so it removes holes 1 and 3.
  // apply() of a HoleChange::remove refuses that same input, as the refusal test below shows.
  store.removeAll({3, 1, 3});
  EXPECT_EQ(ids(store), (std::vector<std::string>{"0", "2", "4", "5"}));
  EXPECT_EQ(store.positionOf(second), 1u);
  EXPECT_FALSE(store.positionOf(known[1].first));
  EXPECT_FALSE(store.positionOf(known[3].first));
  expectHandlesNameTheirHoles(store, known);

  store.insert(0, hole("new"));
  // Insert positions are positions in the resulting list: "a" ends at 2 and "b" at 5, which moves
  // hole "5" from 3 to 6.
  store.apply(HoleChange::insert({2, 5}, {hole("a"), hole("b")}));
  EXPECT_EQ(ids(store), (std::vector<std::string>{"new", "0", "a", "2", "4", "b", "5"}));
  EXPECT_EQ(store.positionOf(fifth), 6u);
  for (std::size_t i = 0; i < store.size(); ++i)
    known.push_back({store.handleAt(i), ids(store)[i]});
  expectHandlesNameTheirHoles(store, known);

  // A rebuild from the saved text reads every hole anew: no earlier pick names one.
  store.rebuild(HoleList(store.points()));
  for (const auto& [handle, id] : known) EXPECT_FALSE(store.contains(handle)) << id;
  EXPECT_FALSE(store.contains(HoleHandle()));

  // Handles are never given twice.
  store.appendAll(holes(3, "x"));
  std::set<std::uint64_t> seen;
  for (const auto& [handle, id] : known) seen.insert(handle.value());
  // Handles given after the rebuild must differ from every handle seen before it.
  for (const HoleHandle handle : store.handles()) EXPECT_TRUE(seen.insert(handle.value()).second);
}

TEST(HoleStore, EveryChangeIsUndoneByItsInverseAndRedoneByTheInverseOfThat) {
  struct Case {
    const char* name;
    std::function<HoleChange(HoleStore&)> change;
  };
  const Case cases[] = {
      {"append", [](HoleStore& s) { return s.append(hole("9")); }},
      {"append many", [](HoleStore& s) { return s.appendAll(holes(4, "n")); }},
      {"insert many",
       [](HoleStore& s) {
         // 5 holes plus 3 inserted make 8, so 7 is the last position in the result.
         return s.apply(HoleChange::insert({0, 3, 7}, holes(3, "i")));
       }},
      {"remove", [](HoleStore& s) { return s.remove(2); }},
      {"remove many",
       [](HoleStore& s) {
         return s.removeAll({4, 0, 2});
       }},
      {"remove if",
       [](HoleStore& s) {
         // With holes one metre apart from x = 0, this removes holes 2, 3 and 4.
         return s.removeIf([](const BlastHole& h) { return h.startXLocation > 1; });
       }},
      {"replace", [](HoleStore& s) { return s.replace(1, hole("r", 50)); }},
      {"modify many",
       [](HoleStore& s) {
         return s.modify({3, 1}, [](BlastHole& h) { h.timingDelayMilliseconds = 17; });
       }},
      {"clear", [](HoleStore& s) { return s.clear(); }},
      {"rebuild", [](HoleStore& s) { return s.rebuild(holes(2, "r")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoleStore store(holes(5));
    const HoleList before = store;
    const std::vector<HoleHandle> handlesBefore = handlesOf(store);
    const HoleChange undo = c.change(store);
    const HoleList after = store;
    const std::vector<HoleHandle> handlesAfter = handlesOf(store);
    ASSERT_NE(after, before);

    const HoleChange redo = store.apply(undo);
    EXPECT_EQ(store.points(), before);
    EXPECT_EQ(handlesOf(store), handlesBefore);
    // After an undo, each restored hole has its old handle back at its old position. After a redo,
    // re-added holes regain the handles they had after the first change.
    for (std::size_t i = 0; i < store.size(); ++i) EXPECT_EQ(store.positionOf(handlesBefore[i]), i);

    store.apply(redo);
    EXPECT_EQ(store.points(), after);
    EXPECT_EQ(handlesOf(store), handlesAfter);
  }
}

TEST(HoleStore, RevisionsMoveOnlyWithWhatTheyName) {
  // Bit flags for the counters each case is expected to move.
  enum : unsigned { Rev = 1, Structure = 2, Keys = 4, Collars = 8, Times = 16 };
  struct Case {
    const char* name;
    std::function<void(HoleStore&)> change;
    unsigned moves;
  };
  const auto edit = [](std::function<void(BlastHole&)> f) {
    return [f](HoleStore& s) { s.modify({1, 2}, f); };
  };
  // A structural change moves every counter except firing times, even a rebuild with the same
  // holes.
  const unsigned all = Rev | Structure | Keys | Collars;
  const Case cases[] = {
      {"append", [](HoleStore& s) { s.append(hole("9")); }, all},
      {"insert", [](HoleStore& s) { s.insert(1, hole("9")); }, all},
      {"remove", [](HoleStore& s) { s.remove(0); }, all},
      {"rebuild with the same holes", [](HoleStore& s) { s.rebuild(HoleList(s.points())); }, all},
      {"clear", [](HoleStore& s) { s.clear(); }, all},
      {"a hole ID", edit([](BlastHole& h) { h.holeID = h.holeID.str() + "b"; }), Rev | Keys},
      {"a blast name", edit([](BlastHole& h) { h.entityName = "C"; }), Rev | Keys},
      {"a tie", edit([](BlastHole& h) { h.fromHoleID = "B:::0"; }), Rev | Keys},
      {"a collar east", edit([](BlastHole& h) { h.startXLocation += 1; }), Rev | Collars},
      {"a collar north", edit([](BlastHole& h) { h.startYLocation += 1; }), Rev | Collars},
      {"a collar height", edit([](BlastHole& h) { h.startZLocation += 1; }), Rev},
      {"a toe", edit([](BlastHole& h) { h.endXLocation += 1; }), Rev},
      {"a delay", edit([](BlastHole& h) { h.timingDelayMilliseconds = 9; }), Rev},
      {"nothing", edit([](BlastHole&) {}), 0},
      {"nothing removed", [](HoleStore& s) { s.removeAll({}); }, 0},
      {"nothing appended", [](HoleStore& s) { s.appendAll({}); }, 0},
      {"firing times",
       [](HoleStore& s) {
         s.writeHoleTimes([](HoleList& list) {
           for (BlastHole& h : list) h.holeTime = 5;
         });
       },
       Times},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HoleStore store(holes(4));
    const HoleStore before = store;
    c.change(store);
    EXPECT_EQ(store.revision() != before.revision(), (c.moves & Rev) != 0);
    EXPECT_EQ(store.structureRevision() != before.structureRevision(), (c.moves & Structure) != 0);
    EXPECT_EQ(store.keyRevision() != before.keyRevision(), (c.moves & Keys) != 0);
    EXPECT_EQ(store.collarRevision() != before.collarRevision(), (c.moves & Collars) != 0);
    EXPECT_EQ(store.timesRevision() != before.timesRevision(), (c.moves & Times) != 0);
  }
}

TEST(HoleStore, TheKeyIndexAnswersTheFirstMatchAfterEveryChange) {
  HoleStore store(holes(4));
  // A second hole B:::2 at index 4, with x 40. The steps below run one after another on the same
  // store.
  store.append(hole("2", 40));  // a second copy of hole 2
  const std::vector<std::pair<const char*, std::function<void(HoleStore&)>>> steps = {
      {"loaded", [](HoleStore&) {}},
      {"first copy removed", [](HoleStore& s) { s.remove(2); }},
      {"an earlier copy inserted", [](HoleStore& s) { s.insert(0, hole("2", 99)); }},
      {"renamed away", [](HoleStore& s) { s.modify(0, [](BlastHole& h) { h.holeID = "7"; }); }},
      {"blast renamed",
       [](HoleStore& s) { s.modify(1, [](BlastHole& h) { h.entityName = "C"; }); }},
      {"moved only", [](HoleStore& s) { s.modify(3, [](BlastHole& h) { h.startXLocation = 7; }); }},
      {"rebuilt", [](HoleStore& s) { s.rebuild(holes(3)); }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    step(store);
    for (const char* key : {"B:::0", "B:::1", "B:::2", "B:::3", "B:::7", "C:::0", "B:::9"}) {
      const SplitHoleKey split = splitCombinedHoleID(key);
      EXPECT_EQ(store.keyIndex().findCombined(key),
                findHoleIndex(store, split.entityName, split.holeID))
          << key;
    }
  }
}

TEST(HoleStore, RefusesChangesThatDoNotFitTheListAndKeepsItAsItWas) {
  HoleStore store(holes(3));
  const HoleHandle inUse = store.handleAt(0);
  HoleChange restoreInUse = HoleChange::append(holes(1, "x"));
  // restoreInUse reuses a live handle, neverGiven carries the default handle, and tooFewHandles
  // brings one handle for two holes.
  restoreInUse.handles = {inUse};
  HoleChange neverGiven = HoleChange::append(holes(1, "x"));
  neverGiven.handles = {HoleHandle()};
  HoleChange tooFewHandles = HoleChange::insert({0, 1}, holes(2, "x"));
  tooFewHandles.handles = {store.handleAt(1)};
  // Remove positions must be ascending, distinct and inside the list. Insert and replace need one
  // position for each record, and an insert position may not pass the end of the resulting list: 4
  // is past it for 3 + 1 holes.
  const std::pair<const char*, HoleChange> refused[] = {
      {"remove past the end", HoleChange::remove({3})},
      {"remove out of order", HoleChange::remove({2, 1})},
      {"remove twice", HoleChange::remove({1, 1})},
      {"insert past the end", HoleChange::insert({4}, holes(1))},
      {"insert with too few positions", HoleChange::insert({0}, holes(2))},
      {"replace past the end", HoleChange::replace({3}, holes(1))},
      {"replace with too many records", HoleChange::replace({0}, holes(2))},
      {"a handle in use", restoreInUse},
      {"a handle never given", neverGiven},
      {"too few handles", tooFewHandles},
  };
  for (const auto& [name, change] : refused) {
    SCOPED_TRACE(name);
    const HoleStore before = store;
    EXPECT_THROW(store.apply(change), std::invalid_argument);
    EXPECT_EQ(store.points(), before.points());
    EXPECT_EQ(handlesOf(store), handlesOf(before));
    EXPECT_EQ(store.revision(), before.revision());
  }
}

TEST(HoleStore, ACopyKeepsTheHandlesAndBuildsItsOwnIndex) {
  HoleStore original(holes(3));
  ASSERT_EQ(original.keyIndex().find("B", "1"), 1u);
  HoleStore copy = original;
  copy.modify(1, [](BlastHole& h) { h.holeID = "renamed"; });
  copy.remove(0);
  // The copy carries the original's handle values, so hole 2 is found at 1 after remove(0). Its
  // key index is its own, so the rename leaves the original's lookup of B:::1 at 1.
  EXPECT_EQ(copy.positionOf(original.handleAt(2)), 1u);
  EXPECT_EQ(copy.keyIndex().find("B", "1"), std::nullopt);
  EXPECT_EQ(copy.keyIndex().find("B", "renamed"), 0u);
  EXPECT_EQ(original.keyIndex().find("B", "1"), 1u);

  HoleStore moved = std::move(copy);
  EXPECT_EQ(moved.keyIndex().find("B", "renamed"), 0u);
  EXPECT_EQ(moved.positionOf(original.handleAt(2)), 1u);
}

TEST(CalculateEndXYZ, EditsThroughTheStoreSoTheCollarAndKeysStayCached) {
  HoleStore store(holes(2));
  const std::uint64_t keys = store.keyRevision();
  const std::uint64_t collars = store.collarRevision();
  const std::uint64_t revision = store.revision();
  // Setting a length changes only the length and the toe, so the revision moves while the key and
  // collar counters stay as they were.
  calculateEndXYZ(store, store[1], 12, HoleProperty::Length);
  EXPECT_EQ(store[1].holeLengthCalculated, 12);
  EXPECT_NE(store.revision(), revision);
  EXPECT_EQ(store.keyRevision(), keys);
  EXPECT_EQ(store.collarRevision(), collars);
}

}  // namespace
}  // namespace pelta
