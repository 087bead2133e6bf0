#include "model/tie_sources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/hole_store.h"

namespace pelta {
namespace {

BlastHole tied(std::string id, std::string from) {
  BlastHole hole;
  hole.entityName = "P";
  hole.holeID = id;
  hole.fromHoleID = "P:::" + from;
  return hole;
}

// Six holes, each tied from the one before; hole 4 from a hole that is not loaded.
HoleList chain() {
  HoleList points;
  for (int i = 0; i < 6; ++i)
    points.push_back(tied(std::to_string(i), std::to_string(i ? i - 1 : 0)));
  points[4].fromHoleID = "P:::9";
  return points;
}

// What a scan from the list's start finds for every hole.
std::vector<std::optional<std::size_t>> scanned(const HoleList& points) {
  std::vector<std::optional<std::size_t>> sources;
  for (const BlastHole& hole : points) {
    const SplitHoleKey key = splitCombinedHoleID(hole.fromHoleID);
    sources.push_back(findHoleIndex(points, key.entityName, key.holeID));
  }
  return sources;
}

std::vector<std::optional<std::size_t>> resolved(const TieSources& sources) {
  std::vector<std::optional<std::size_t>> found;
  for (std::size_t i = 0; i < sources.size(); ++i) found.push_back(sources.sourceOf(i));
  return found;
}

TEST(TieSources, ResolveAsAScanFromTheStart) {
  HoleList points = chain();
  points.push_back(tied("1", "3"));  // a second hole named 1: ties from 1 keep the first
  TieSources sources;
  sources.resolve(points);
  EXPECT_EQ(resolved(sources), scanned(points));
}

// The store's sources follow every change of a name, a tie or the list's structure,
// and are kept (not resolved again) while holes only move.
TEST(TieSources, TheStoreResolvesThemAgainExactlyWhenNamesTiesOrStructureChange) {
  struct Change {
    const char* name;
    std::function<void(HoleStore&)> apply;
    bool keysMayChange;
  };
  const auto rename = [](std::size_t i, const char* id) {
    return [i, id](HoleStore& s) { s.modify(i, [id](BlastHole& h) { h.holeID = id; }); };
  };
  const Change changes[] = {
      {"a hole renamed", rename(2, "20"), true},
      {"an earlier hole takes a name", rename(0, "3"), true},
      {"a blast renamed",
       [](HoleStore& s) { s.modify(3, [](BlastHole& h) { h.entityName = "Q"; }); }, true},
      {"a tie changed",
       [](HoleStore& s) { s.modify(5, [](BlastHole& h) { h.fromHoleID = "P:::1"; }); }, true},
      {"a hole removed", [](HoleStore& s) { s.remove(1); }, true},
      {"a hole inserted", [](HoleStore& s) { s.insert(0, tied("2", "2")); }, true},
      {"the missing source loaded", [](HoleStore& s) { s.append(tied("9", "9")); }, true},
      {"the list rebuilt", [](HoleStore& s) { s.rebuild(HoleList(s.points())); }, true},
      {"a hole moved",
       [](HoleStore& s) { s.modify(1, [](BlastHole& h) { h.startXLocation += 100; }); }, false},
      {"a delay changed",
       [](HoleStore& s) { s.modify(1, [](BlastHole& h) { h.timingDelayMilliseconds = 42; }); },
       false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    HoleStore store(chain());
    const TieSources* before = &store.tieSources();
    const std::uint64_t keyRevision = store.keyRevision();
    change.apply(store);
    EXPECT_EQ(store.keyRevision() != keyRevision, change.keysMayChange);
    EXPECT_EQ(resolved(store.tieSources()), scanned(store.points()));
    if (!change.keysMayChange) {
      EXPECT_EQ(&store.tieSources(), before);
    }
  }
}

}  // namespace
}  // namespace pelta
