/*
 * Tests calculateTimes, which gives each combined key "blast:::id" a firing time by following ties
 * out from start holes, writes those times back into the holes and reports problems through a line
 * callback. The tie and start helpers build holes, run collects the result together with every
 * diagnostic line, and pairs flattens a result into (key, time) pairs in result order. A table of
 * cases comes first, then single behaviours such as write-back, invalid holes, overflow and very
 * long chains. The file ends by comparing the calculation, on random designs, with referenceTimes,
 * a slow model that spells out the rules.
 */
#include "timing/firing_times.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <set>

#include "support/hole_builder.h"

namespace pelta {
namespace {

// The source key `from` is matched exactly against combined keys, so "b:::S" or "B:::S " does not
// reach "B:::S", as the case on exact comparison shows.
BlastHole tie(std::string_view blast, std::string_view id, std::string_view from,
              std::int64_t delay) {
  return testing::hole(blast, id).tiedFrom(from, delay);
}

// A start hole begins a chain and fires at its own delay; the reference model recognises one as a
// hole whose source is its own key.
BlastHole start(std::string_view blast, std::string_view id, std::int64_t delay) {
  return testing::hole(blast, id).startHole(delay);
}

struct TimingOutcome {
  std::optional<HoleTimes> times;
  std::vector<std::string> diagnostics;
};

// times stays empty when calculateTimes returns nullopt, and the lambda keeps each diagnostic, so
// a test can check both the outcome and the messages.
TimingOutcome run(HoleList& points) {
  TimingOutcome r;
  r.times =
      calculateTimes(points, [&r](std::string_view line) { r.diagnostics.emplace_back(line); });
  return r;
}

using Pairs = std::vector<std::pair<std::string, std::optional<std::int64_t>>>;

// Result order follows the first appearance of each key in the list: ties listed before their
// source come out as B:::2, B:::3, B:::1.
Pairs pairs(const HoleTimes& times) {
  Pairs out;
  for (const HoleTime& t : times) out.emplace_back(t.combinedHoleID, t.time);
  return out;
}

TEST(CalculateTimes, TimesChainsOfTies) {
  const struct {
    const char* name;
    HoleList points;
    Pairs expected;
  } cases[] = {
      {"holes without ties all fire at 0",
       {start("B", "1", 0), start("B", "2", 0)},
       {{"B:::1", 0}, {"B:::2", 0}}},
      {"a chain adds the delays",
       {start("B", "S", 0), tie("B", "A", "B:::S", 25), tie("B", "B", "B:::A", 42)},
       {{"B:::S", 0}, {"B:::A", 25}, {"B:::B", 67}}},
      {"a start hole fires at its own delay",
       {start("B", "S", 100), tie("B", "A", "B:::S", 17)},
       {{"B:::S", 100}, {"B:::A", 117}}},
      {"negative delays",
       {start("B", "S", -20), tie("B", "A", "B:::S", 20)},
       {{"B:::S", -20}, {"B:::A", 0}}},
      {"ties listed before their source",
       {tie("B", "2", "B:::1", 9), tie("B", "3", "B:::2", 9), start("B", "1", 5)},
       {{"B:::2", 14}, {"B:::3", 23}, {"B:::1", 5}}},
      {"a dangling source leaves the chain without times",
       {start("B", "S", 0), tie("B", "A", "B:::X", 10), tie("B", "C", "B:::A", 10)},
       {{"B:::S", 0}, {"B:::A", std::nullopt}, {"B:::C", std::nullopt}}},
      {"a cycle without a start hole has no times",
       {tie("B", "A", "B:::B", 5), tie("B", "B", "B:::A", 5)},
       {{"B:::A", std::nullopt}, {"B:::B", std::nullopt}}},
      {"two copies of a start hole take the smaller delay (50 first)",
       {start("B", "S", 50), start("B", "S", 30), tie("B", "A", "B:::S", 10)},
       {{"B:::S", 30}, {"B:::A", 40}}},
      {"two copies of a start hole take the smaller delay (30 first)",
       {start("B", "S", 30), start("B", "S", 50), tie("B", "A", "B:::S", 10)},
       {{"B:::S", 30}, {"B:::A", 40}}},
      {"ties across blasts",
       {start("P1", "1", 0), tie("P2", "1", "P1:::1", 100)},
       {{"P1:::1", 0}, {"P2:::1", 100}}},
      {"keys are compared exactly",
       {start("B", "S", 0), tie("B", "A", "b:::S", 10), tie("B", "C", "B:::S ", 10)},
       {{"B:::S", 0}, {"B:::A", std::nullopt}, {"B:::C", std::nullopt}}},
      {"an empty list", {}, {}},
      {"a lone start hole beyond 2^62",
       {start("B", "S", (std::int64_t{1} << 62) + 1)},
       {{"B:::S", (std::int64_t{1} << 62) + 1}}},
      {"a lone start hole below -2^62",
       {start("B", "S", -(std::int64_t{1} << 62) - 1)},
       {{"B:::S", -(std::int64_t{1} << 62) - 1}}},
  };
  // Each case is taken by copy because run writes holeTime into the list, and the table itself is
  // const.
  for (auto c : cases) {
    const TimingOutcome r = run(c.points);
    // Every case here must succeed without a diagnostic; dangling sources and cycles only leave a
    // key's time as nullopt.
    ASSERT_TRUE(r.times) << c.name;
    EXPECT_EQ(pairs(*r.times), c.expected) << c.name;
    EXPECT_TRUE(r.diagnostics.empty()) << c.name;
  }
}

// B:::A appears twice. Its second tie (delay 20) replaces the first tie's delay 10, so the key
// fires at 0 + 20 = 20, and only the first hole with that key receives the time.
TEST(CalculateTimes, WritesTimesIntoTheFirstHoleOfEachKey) {
  HoleList points{start("B", "S", 0), tie("B", "A", "B:::S", 10), tie("B", "A", "B:::S", 20)};
  points[2].holeTime = 999;
  const TimingOutcome r = run(points);
  ASSERT_TRUE(r.times);
  EXPECT_EQ(points[0].holeTime, 0);
  EXPECT_EQ(points[1].holeTime, 20);   // the later delay replaced the shared tie's delay
  EXPECT_EQ(points[2].holeTime, 999);  // later copies keep what they had
}

// Holes with an empty id or an empty blast are left out of the result and keep their holeTime, and
// each one adds a diagnostic. The start hole "B:::" still passes on its delay, so B:::A fires at
// 40 + 5 = 45.
TEST(CalculateTimes, SkipsInvalidHolesButTimesFromThemWhenTheyStart) {
  HoleList points{start("B", "", 40), tie("B", "A", "B:::", 5), tie("", "C", "B:::A", 1)};
  points[0].holeTime = 7;
  points[2].holeTime = 8;
  const TimingOutcome r = run(points);
  ASSERT_TRUE(r.times);
  EXPECT_EQ(pairs(*r.times), (Pairs{{"B:::A", 45}}));
  EXPECT_EQ(points[0].holeTime, 7);
  EXPECT_EQ(points[2].holeTime, 8);
  ASSERT_EQ(r.diagnostics.size(), 2U);
  EXPECT_TRUE(r.diagnostics[0].starts_with("Invalid point data:"));
}

// A second run must clear a time that no chain supports any longer, rather than keep the time from
// the run before.
TEST(CalculateTimes, ClearsTimesThatNoLongerHold) {
  HoleList points{start("B", "S", 0), tie("B", "A", "B:::S", 10)};
  ASSERT_TRUE(run(points).times);
  EXPECT_EQ(points[1].holeTime, 10);
  points[1].fromHoleID = "B:::gone";
  ASSERT_TRUE(run(points).times);
  EXPECT_EQ(points[1].holeTime, std::nullopt);
}

// The chain is as deep as the list is long. Each tie adds 3, so the last hole fires at 3 × 249,999
// = 749,997.
TEST(CalculateTimes, FollowsAChainAsLongAsTheList) {
  constexpr int kHoles = 250'000;
  HoleList points;
  points.reserve(kHoles);
  points.push_back(start("B", "0", 0));
  for (int i = 1; i < kHoles; ++i) {
    points.push_back(tie("B", std::to_string(i), "B:::" + std::to_string(i - 1), 3));
  }
  const TimingOutcome r = run(points);
  ASSERT_TRUE(r.times);
  ASSERT_EQ(r.times->size(), static_cast<std::size_t>(kHoles));
  EXPECT_EQ(r.times->back().time, 3LL * (kHoles - 1));
  EXPECT_EQ(points.back().holeTime, 3LL * (kHoles - 1));
}

// INT64_MAX + 1 cannot be held, so the whole calculation fails with one diagnostic, and no hole is
// written: points[1] keeps 5.
TEST(CalculateTimes, FailsWhenATimeDoesNotFit) {
  HoleList points{start("B", "S", std::numeric_limits<std::int64_t>::max()),
                  tie("B", "A", "B:::S", 1)};
  points[1].holeTime = 5;
  const TimingOutcome r = run(points);
  EXPECT_FALSE(r.times);
  ASSERT_EQ(r.diagnostics.size(), 1U);
  EXPECT_TRUE(r.diagnostics[0].starts_with("Error in calculateTimes: ")) << r.diagnostics[0];
  EXPECT_EQ(points[1].holeTime, 5);
}

// Keys V1..Vn each tied twice, from V(i-1) through Ai and straight from V(i-1). The
// detour is listed first and costs more by a delay that halves from level to level,
// so a walk that passes on every improvement meets 2^n of them at Vn.
std::string numbered(std::string_view prefix, int number) {
  std::string text(prefix);
  text += std::to_string(number);
  return text;
}

// At level i, Ai = V(i-1) + 2^(levels-i), and Vi is reached both through Ai (one more) and
// straight from V(i-1) with a delay of 1. The direct path always wins, so Vi = i. With levels = 3,
// the detours cost 4, 2 and 1.
HoleList halvingLadder(int levels) {
  HoleList points{start("L", "V0", 0)};
  for (int i = 1; i <= levels; ++i) {
    const std::string previous = numbered("L:::V", i - 1);
    const std::string detour = numbered("A", i);
    points.push_back(tie("L", detour, previous, std::int64_t{1} << (levels - i)));
    // Both of these ties share the key Vi, which gives it two connectors with different sources.
    points.push_back(tie("L", numbered("V", i), combinedHoleID("L", detour), 1));
    points.push_back(tie("L", numbered("V", i), previous, 1));
  }
  return points;
}

TEST(CalculateTimes, TakesTheEarliestArrivalWhereTheWalkWouldNotEnd) {
  constexpr int kLevels = 40;
  HoleList points = halvingLadder(kLevels);
  // A loop through a repeated start key is not gone round, however negative.
  points.push_back(start("L", "X", 0));
  // X is a start at 0 and Y = 5. The tie back to X would give 5 - 100 = -95, yet X must stay at 0.
  points.push_back(tie("L", "Y", "L:::X", 5));
  points.push_back(tie("L", "X", "L:::Y", -100));
  // A start key listed many times over, each copy earlier than the one before.
  constexpr int kCopies = 2000;
  // The copies of F:::S have delays 2000, 1999, …, 1, so the key takes the smallest, 1, and each
  // tie F:::i fires at 1 + i. The last tie, F:::1999, therefore fires at 2000 = kCopies.
  for (int i = 0; i < kCopies; ++i) {
    points.push_back(start("F", "S", kCopies - i));
    points.push_back(tie("F", std::to_string(i), "F:::S", i));
  }

  const TimingOutcome r = run(points);
  ASSERT_TRUE(r.times);
  EXPECT_TRUE(r.diagnostics.empty());
  std::map<std::string, std::optional<std::int64_t>> times;
  // emplace keeps the first entry for each key, matching the first-appearance order of the result.
  for (const HoleTime& t : *r.times) times.emplace(t.combinedHoleID, t.time);
  for (int i = 1; i <= kLevels; ++i) {
    EXPECT_EQ(times[numbered("L:::V", i)], i);
    EXPECT_EQ(times[numbered("L:::A", i)], (i - 1) + (std::int64_t{1} << (kLevels - i)));
  }
  EXPECT_EQ(times["L:::X"], 0);
  EXPECT_EQ(times["L:::Y"], 5);
  EXPECT_EQ(times["F:::S"], 1);
  for (int i = 0; i < kCopies; ++i) EXPECT_EQ(times[numbered("F:::", i)], 1 + i);
  EXPECT_EQ(points.back().holeTime, kCopies);
}

// The rules written out plainly: a connector map keyed by "source>=|=<target" in
// insertion order, scanned whole at every step, and a recursive walk.
Pairs referenceTimes(HoleList& points) {
  const std::string sep = ">=|=<";
  struct Connector {
    std::string key;
    std::int64_t time;
    std::int64_t delay;
  };
  std::vector<Connector> surfaces;
  Pairs working;
  const auto find = [&working](const std::string& key) {
    for (auto& entry : working) {
      if (entry.first == key) return &entry;
    }
    return static_cast<std::pair<std::string, std::optional<std::int64_t>>*>(nullptr);
  };
  for (const BlastHole& h : points) {
    // Invalid holes make no connector and no entry, though they can still start a walk below.
    if (h.entityName.empty() || h.holeID.empty()) continue;
    const std::string k = combinedHoleID(h);
    const std::string key = h.fromHoleID.str() + sep + k;
    bool found = false;
    for (Connector& c : surfaces) {
      if (c.key == key) {
        c = {key, 0, h.timingDelayMilliseconds};
        found = true;
      }
    }
    if (!found) surfaces.push_back({key, 0, h.timingDelayMilliseconds});
    if (auto* entry = find(k)) {
      entry->second.reset();
    } else {
      working.emplace_back(k, std::nullopt);
    }
  }
  std::set<std::string> visited;
  // The walk is depth-first from a key at time t. visited holds only the current path and is
  // erased on return, so a cycle is cut, yet a key can be reached again along another path. A
  // connector stored time of 0 counts as not yet reached, so any arrival replaces it.
  std::function<void(const std::string&, std::int64_t)> propagate = [&](const std::string& k,
                                                                        std::int64_t t) {
    visited.insert(k);
    for (Connector& c : surfaces) {
      const std::size_t at = c.key.find(sep);
      if (c.key.substr(0, at) != k) continue;
      const std::string target = c.key.substr(at + sep.size());
      const std::int64_t a = t + c.delay;
      if (!visited.count(target) && (a < c.time || c.time == 0)) {
        c.time = a;
        // The target always has an entry, because connectors are made only for valid holes.
        find(target)->second = a;
        propagate(target, a);
      }
    }
    visited.erase(k);
  };
  for (const BlastHole& h : points) {
    const std::string k = combinedHoleID(h);
    if (h.fromHoleID != k) continue;
    // A start key keeps the smallest delay among its copies, but the walk runs once for each copy,
    // each with that copy's own delay.
    if (auto* entry = find(k);
        entry && (!entry->second || h.timingDelayMilliseconds < *entry->second)) {
      entry->second = h.timingDelayMilliseconds;
    }
    propagate(k, h.timingDelayMilliseconds);
  }
  // Each key's time goes into the hole findHoleIndex returns; the write-back test expects this to
  // be the first hole with the key.
  for (const auto& [key, time] : working) {
    const SplitHoleKey split = splitCombinedHoleID(key);
    if (const auto index = findHoleIndex(points, split.entityName, split.holeID)) {
      points[*index].holeTime = time;
    }
  }
  return working;
}

TEST(CalculateTimes, AgreesWithThePlainRulesOnMessyDesigns) {
  // Duplicate keys, several sources per key, cycles, dangling and invalid holes and
  // arrivals of exactly 0 are where the traversal order shows.
  std::mt19937 random(2024);
  // Empty blasts and ids give invalid holes. A source is the hole's own key one time in three,
  // which makes a start; otherwise it comes from blast A or B only, since random() % 2 never picks
  // "". Delays run from -3 to 3.
  const std::vector<std::string> blasts{"A", "B", ""};
  const std::vector<std::string> ids{"1", "2", "3", "4", "5", ""};
  for (int round = 0; round < 3000; ++round) {
    HoleList points;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      const std::string& blast = blasts[random() % blasts.size()];
      const std::string& id = ids[random() % ids.size()];
      std::string from = random() % 3 == 0
                             ? combinedHoleID(blast, id)
                             : combinedHoleID(blasts[random() % 2], ids[random() % ids.size()]);
      BlastHole h = tie(blast, id, from, static_cast<std::int64_t>(random() % 7) - 3);
      // A preset time of 1000 + i shows whether a hole was left untouched.
      h.holeTime = 1000 + i;
      points.push_back(h);
    }
    HoleList expectedPoints = points;
    const Pairs expected = referenceTimes(expectedPoints);
    HoleList actualPoints = points;
    // A null callback is accepted when no diagnostics are wanted.
    std::optional<HoleTimes> actual = calculateTimes(actualPoints, nullptr);
    ASSERT_TRUE(actual);
    ASSERT_EQ(pairs(*actual), expected) << "round " << round;
    for (std::size_t i = 0; i < points.size(); ++i) {
      ASSERT_EQ(actualPoints[i].holeTime, expectedPoints[i].holeTime)
          << "round " << round << " hole " << i;
    }
  }
}

}  // namespace
}  // namespace pelta
