// The two hand-written hash tables on a 250,000-hole blast, each against the same work
// done with std::unordered_map / std::unordered_set and std::hash<std::string_view>:
//   (a) the key index as the tie sources use it: built over the list, then every
//       hole's tie looked up by its combinedHoleID with the hole before as a hint,
//       and the whole tie resolution for scale;
//   (b) the name set as a render pass uses it while the playback runs: built from
//       the 125,000 holes fired halfway through, then asked for the 2,500 holes of a
//       view. The pass itself is in render_bench.cpp.

#include <benchmark/benchmark.h>

#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bench_data.h"
#include "model/hole_key_index.h"
#include "model/tie_sources.h"
#include "view/hole_name_set.h"

namespace pelta::bench {
namespace {

const HoleList& holes() { return quarterMillionHoles(); }

std::int64_t holeCount() { return static_cast<std::int64_t>(holes().size()); }

struct NamePair {
  std::string_view entityName;
  std::string_view holeID;
  bool operator==(const NamePair&) const = default;
};

struct NamePairHash {
  std::size_t operator()(const NamePair& name) const noexcept {
    const std::hash<std::string_view> hash;
    const std::size_t a = hash(name.entityName);
    return a ^ (hash(name.holeID) + 0x9E3779B97F4A7C15ULL + (a << 6) + (a >> 2));
  }
};

bool sameName(const BlastHole& hole, const SplitHoleKey& key) {
  return hole.holeID == key.holeID && hole.entityName == key.entityName;
}

// (a)
void BM_TieLookups_HoleKeyIndex_250000(benchmark::State& state) {
  const HoleList& points = holes();
  for (auto _ : state) {
    const HoleKeyIndex index(points);
    std::size_t hint = SIZE_MAX;
    std::size_t found = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const std::optional<std::size_t> source = index.findCombined(points[i].fromHoleID, hint);
      hint = source ? *source + 1 : i;
      found += source ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * holeCount());
}
BENCHMARK(BM_TieLookups_HoleKeyIndex_250000)->Unit(benchmark::kMillisecond);

// The same answers: the first hole of each name, the hint taken when it is one.
void BM_TieLookups_Baseline_UnorderedMap_250000(benchmark::State& state) {
  const HoleList& points = holes();
  for (auto _ : state) {
    std::unordered_map<NamePair, std::size_t, NamePairHash> index;
    index.reserve(points.size());
    std::vector<bool> firstOfName(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      firstOfName[i] = index.try_emplace({points[i].entityName, points[i].holeID}, i).second;
    }
    std::size_t hint = SIZE_MAX;
    std::size_t found = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const SplitHoleKey key = splitCombinedHoleID(points[i].fromHoleID);
      std::optional<std::size_t> source;
      if (hint < points.size() && firstOfName[hint] && sameName(points[hint], key)) {
        source = hint;
      } else if (const auto it = index.find({key.entityName, key.holeID}); it != index.end()) {
        source = it->second;
      }
      hint = source ? *source + 1 : i;
      found += source ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * holeCount());
}
BENCHMARK(BM_TieLookups_Baseline_UnorderedMap_250000)->Unit(benchmark::kMillisecond);

void BM_TieSourcesResolve_250000(benchmark::State& state) {
  for (auto _ : state) {
    TieSources sources;
    sources.resolve(holes());
    benchmark::DoNotOptimize(sources.size());
  }
  state.SetItemsProcessed(state.iterations() * holeCount());
}
BENCHMARK(BM_TieSourcesResolve_250000)->Unit(benchmark::kMillisecond);

// (b)
const std::vector<HoleName>& firedHalfway() {
  static const std::vector<HoleName> names = [] {
    std::vector<HoleName> out;
    for (std::size_t i = 0; i < holes().size(); i += 2) {
      out.push_back({holes()[i].entityName, holes()[i].holeID});
    }
    return out;
  }();
  return names;
}

constexpr std::size_t kViewStep = 100;  // 2,500 of the 250,000 holes asked for

void BM_PlaybackSet_HoleNameSet_250000(benchmark::State& state) {
  const HoleList& points = holes();
  for (auto _ : state) {
    const HoleNameSet set(firedHalfway());
    std::size_t found = 0;
    for (std::size_t i = 0; i < points.size(); i += kViewStep) found += set.contains(points[i]);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(firedHalfway().size()));
}
BENCHMARK(BM_PlaybackSet_HoleNameSet_250000)->Unit(benchmark::kMillisecond);

void BM_PlaybackSet_Baseline_UnorderedSet_250000(benchmark::State& state) {
  const HoleList& points = holes();
  for (auto _ : state) {
    std::unordered_set<NamePair, NamePairHash> set;
    set.reserve(firedHalfway().size());
    for (const HoleName& name : firedHalfway()) set.insert({name.entityName, name.holeID});
    std::size_t found = 0;
    for (std::size_t i = 0; i < points.size(); i += kViewStep) {
      found += set.contains({points[i].entityName, points[i].holeID});
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(firedHalfway().size()));
}
BENCHMARK(BM_PlaybackSet_Baseline_UnorderedSet_250000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
