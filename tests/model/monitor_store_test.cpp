/*
 * Tests MonitorStore's reversible changes: add and apply each return the MonitorChange that undoes
 * them, revision counts the changes that altered the list, and a change that does not fit throws
 * invalid_argument and leaves points and revision untouched. Also checks the messages
 * monitorPointProblem gives for bad points and the names nextMonitorName offers.
 */
#include "model/monitor_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace pelta {
namespace {

using Points = std::vector<MonitorPoint>;

TEST(MonitorStore, EveryChangeReturnsTheChangeThatUndoesIt) {
  MonitorStore store;
  const MonitorPoint house{"House", 100, 200, 5};
  const MonitorPoint shed{"Shed", -3, 4.5, 10};
  // Two changes so far, so the revision below reads 2.
  const MonitorChange undoHouse = store.add(house);
  const MonitorChange undoShed = store.apply(MonitorChange::insert(0, shed));
  EXPECT_EQ(store.points(), (Points{shed, house}));
  EXPECT_EQ(store.revision(), 2U);

  // Undone in the reverse order, each undo's own inverse redoes it.
  const MonitorChange redoShed = store.apply(undoShed);
  EXPECT_EQ(store.points(), (Points{house}));
  const MonitorChange redoHouse = store.apply(undoHouse);
  EXPECT_TRUE(store.empty());
  store.apply(redoHouse);
  store.apply(redoShed);
  EXPECT_EQ(store.points(), (Points{shed, house}));

  // A rebuild replaces the whole list; its inverse restores the two points it replaced.
  const MonitorChange undoRebuild = store.apply(MonitorChange::rebuild({house}));
  EXPECT_EQ(store.points(), (Points{house}));
  store.apply(undoRebuild);
  EXPECT_EQ(store.points(), (Points{shed, house}));
  // find gives the index of a name and matches case exactly, so "house" is not found.
  EXPECT_EQ(store.find("House"), 1U);
  EXPECT_FALSE(store.find("house"));
}

TEST(MonitorStore, RefusesChangesThatDoNotFitAndChangesNothing) {
  MonitorStore store;
  store.add({"A", 0, 0, 10});
  const std::uint64_t revision = store.revision();
  // An insert carrying an extra point, so its point count does not fit the kind of change.
  MonitorChange two = MonitorChange::insert(0, {"B", 0, 0, 10});
  two.points.push_back({"C", 0, 0, 10});
  // With one point, insert is allowed at 0 or 1 and remove only at 0, so index 2 and remove(1) are
  // out of range.
  for (const MonitorChange& bad :
       {MonitorChange::insert(2, {"B", 0, 0, 10}), MonitorChange::remove(1), two}) {
    EXPECT_THROW(store.apply(bad), std::invalid_argument);
  }
  EXPECT_EQ(store.size(), 1U);
  EXPECT_EQ(store.revision(), revision);
  // A rebuild to the same points changes nothing.
  store.apply(MonitorChange::rebuild(store.points()));
  EXPECT_EQ(store.revision(), revision);
}

TEST(MonitorStore, APointNeedsAFreshOneLineNameAPlaceAndALimitAboveZero) {
  MonitorStore store;
  store.add({"M1", 0, 0, 10});
  struct Case {
    MonitorPoint point;
    const char* problem;  // empty: accepted
  };
  // A name of only spaces counts as missing, a limit of 0.5 is accepted while 0 and -3 are not,
  // and NaN and infinite coordinates are refused.
  const Case cases[] = {
      {{"M2", 1, 2, 0.5}, ""},
      {{"  ", 1, 2, 10}, "The monitoring point needs a name."},
      {{"M1", 1, 2, 10}, "There is already a monitoring point named M1."},
      {{"a,b", 1, 2, 10}, "The monitoring point's name cannot contain a comma (\",\")."},
      {{"M2", NAN, 2, 10}, "The monitoring point's X and Y must be numbers."},
      {{"M2", 1, INFINITY, 10}, "The monitoring point's X and Y must be numbers."},
      {{"M2", 1, 2, 0}, "The monitoring point's PPV limit must be a number above 0 mm/s."},
      {{"M2", 1, 2, -3}, "The monitoring point's PPV limit must be a number above 0 mm/s."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(monitorPointProblem(c.point, store).value_or(""), c.problem) << c.point.name;
  }
  // With M1 taken, M2 is offered; after M1 is removed, M1 is offered again although M2 exists.
  EXPECT_EQ(nextMonitorName(store), "M2");
  store.add({"M2", 0, 0, 10});
  store.apply(MonitorChange::remove(0));
  EXPECT_EQ(nextMonitorName(store), "M1");
}

}  // namespace
}  // namespace pelta
