/*
 * Checks that TieSources, once resolved over a hole list, gives each hole the same source index as
 * a plain scan with findHoleIndex. It also checks that matches() reports a mismatch after any
 * change to names, ties or order, but not after a move. A third check is that drawing with kept
 * sources strokes the same tie paths as drawing without them, even after renames and removals.
 */
#include "view/tie_sources.h"

#include <gtest/gtest.h>

#include "support/render_support.h"

namespace pelta {
namespace {

using namespace pelta::testing;

// Six holes 3 m apart along x, each tied to the previous index through a "P:::" name. Hole 0 names
// itself, so the first hole is its own source.
HoleList chain() {
  HoleList points;
  for (int i = 0; i < 6; ++i) {
    points.push_back(verticalHole(std::to_string(i), 3.0 * i, 0));
    points.back().fromHoleID = "P:::" + std::to_string(i == 0 ? 0 : i - 1);
  }
  return points;
}

// What a scan from the list's start finds for every hole.
std::vector<std::optional<std::size_t>> scanned(const HoleList& points) {
  // The reference answer: each hole's tie is split into blast and hole ID and looked up from the
  // start of the list, giving nothing when no hole has that name.
  std::vector<std::optional<std::size_t>> sources;
  for (const BlastHole& hole : points) {
    const SplitHoleKey key = splitCombinedHoleID(hole.fromHoleID);
    sources.push_back(findHoleIndex(points, key.entityName, key.holeID));
  }
  return sources;
}

// Asks the kept sources for indices 0 to count - 1, so the result lines up with scanned().
std::vector<std::optional<std::size_t>> resolved(const TieSources& sources, std::size_t count) {
  std::vector<std::optional<std::size_t>> found;
  for (std::size_t i = 0; i < count; ++i) found.push_back(sources.sourceOf(i));
  return found;
}

TEST(TieSources, ResolveAsAScanFromTheStartAndNoticeEveryChangeOfNameOrTie) {
  HoleList points = chain();
  // A tie to a hole that is not in the list, so one expected entry is empty.
  points[4].fromHoleID = "P:::9";  // not loaded
  TieSources sources;
  sources.resolve(points);
  EXPECT_EQ(resolved(sources, points.size()), scanned(points));

  struct Change {
    const char* name;
    void (*apply)(HoleList&);
  };
  // Each change alters only what a source depends on: a name, a tie or the order. At least one
  // hole must stop matching after each.
  const Change changes[] = {
      {"a hole renamed", [](HoleList& p) { p[2].holeID = "20"; }},
      {"a blast renamed", [](HoleList& p) { p[3].entityName = "Q"; }},
      {"a tie changed", [](HoleList& p) { p[5].fromHoleID = "P:::1"; }},
      {"an earlier hole takes a name", [](HoleList& p) { p[0].holeID = "3"; }},
      {"holes swapped", [](HoleList& p) { std::swap(p[1], p[2]); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    HoleList changed = points;
    change.apply(changed);
    bool allMatch = true;
    // The &= makes allMatch false as soon as any single hole disagrees.
    for (std::size_t i = 0; i < changed.size(); ++i) allMatch &= sources.matches(i, changed[i]);
    EXPECT_FALSE(allMatch);
  }
  // Moving holes changes nothing the sources depend on.
  HoleList moved = points;
  // Only the position changes, which no source depends on, so every hole still matches.
  moved[1].startXLocation += 100;
  for (std::size_t i = 0; i < moved.size(); ++i) EXPECT_TRUE(sources.matches(i, moved[i]));
}

TEST(TieSources, APassKeepingThemDrawsWhatAFreshPassDraws) {
  HoleList points = chain();
  TieSources kept;
  // Draws the list with display5A on and returns every stroked path. A null pointer draws without
  // kept sources and is the fresh reference.
  const auto drawn = [&](TieSources* sources) {
    Scene scene = sceneOf(points);
    scene.display[DisplayOption::display5A] = true;
    scene.tieSources = sources;
    RecordingCanvas canvas;
    drawData(canvas, scene);
    std::vector<std::vector<PathStep>> ties;
    for (const CanvasCall& call : callsOfKind(canvas, CanvasCall::Kind::StrokePath)) {
      ties.push_back(call.path.steps());
    }
    return ties;
  };
  EXPECT_EQ(drawn(&kept), drawn(nullptr));
  // Renaming hole 1 makes hole 2's tie point nowhere; hole 0 taking the name "3"
  // moves hole 4's source; a removed hole shortens the list.
  points[1].holeID = "1b";
  EXPECT_EQ(drawn(&kept), drawn(nullptr));
  points[0].holeID = "3";
  EXPECT_EQ(drawn(&kept), drawn(nullptr));
  points.erase(points.begin() + 2);
  EXPECT_EQ(drawn(&kept), drawn(nullptr));
  // After the erase the kept sources cover one fewer hole, matching the list.
  EXPECT_EQ(kept.size(), points.size());
}

}  // namespace
}  // namespace pelta
