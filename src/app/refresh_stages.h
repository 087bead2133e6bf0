#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/contours.h"
#include "analysis/delaunay.h"
#include "analysis/surface_values.h"
#include "model/hole_store.h"
#include "timing/time_chart_bins.h"
#include "timing/timing_check.h"

namespace pelta {

struct AppState;
class UiPort;

// How often each stage has computed its output: what a change costs.
struct StageComputations {
  std::size_t firingTimes = 0;
  std::size_t contourSurface = 0;
  std::size_t contourLevels = 0;
  std::size_t firstMovementArrows = 0;
  std::size_t collarSurface = 0;
  std::size_t mapValues = 0;
  std::size_t chartBins = 0;
  std::size_t timingCheck = 0;
  bool operator==(const StageComputations&) const = default;
};

// The contour stage declines, rather than fails, when the levels or segments would not
// fit in memory: the contours and arrows are then left out and the user is warned.
inline constexpr std::string_view kContoursDeclinedTitle = "Contours Left Out";
std::string contoursDeclinedText(const std::string& reason);

// The derived results of the hole list, each computed by a stage from its own inputs
// and kept until those change:
//   firing times      <- the keys, ties and delays, or times written by others
//   contour surface   <- the firing times and collars: one triangulation of the timed
//                        holes
//   contour levels    <- the contour surface, `intervalAmount`
//   first movement    <- the contour surface, `firstMovementSize`, whether a level exists
//   collar surface    <- the collars in plan: the edge-limited triangles of all holes
//   map values        <- the collar surface and the holes (elevations, firing times)
//   chart bins        <- the firing times, the time window
//   timing check      <- the holes, their times, the monitoring points, the check's
//                        limits and the time window
// The time refresh runs the first four, in order, and then shows the timing check when
// its section is open; the maps, the bins and the check are made when something reads them (the
// render pass, the chart), so they always follow the current holes and times. The refresh's results
// stay in the state (`holeTimes`, `contourLinesArray`, `directionArrows`) until the next refresh;
// only these stages write them.
//
// The inputs are the revisions of the state's hole store: the list is changed through
// the store, never by putting another store in its place.
class RefreshStages {
 public:
  // The time refresh (see recalculateContours).
  std::optional<std::string> refresh(AppState& state, UiPort& ui);

  // The slope and relief maps of the current holes and times, made here when they are
  // out of date (a triangulation of the collars when these moved).
  const SurfaceMaps& surfaceMaps(const HoleStore& points) const;
  // The same maps only when they are up to date: what a render pass may read without
  // making them.
  const SurfaceMaps* readySurfaceMaps(const HoleStore& points) const;

  // Moves whenever a stage writes the firing times, contours or arrows, and whenever
  // the maps are made again: what a plan drawn from them must be redrawn after.
  std::uint64_t resultsRevision() const { return resultsRevision_; }
  std::uint64_t mapsVersion() const { return maps_.version; }

  // The time chart's windows for the current firing times and time window; nothing
  // before the first time result, or when the windows cannot be formed
  // (chartBinsFailure() says why).
  const std::optional<TimeChartBins>& chartBins(const AppState& state) const;
  const std::string& chartBinsFailure() const { return binsFailure_; }

  // The timing check of the current holes, times and monitoring points against the
  // "Timing Check" section's limits; none before the first time result. Only the open
  // section and what it shows on the plan read it, so it costs nothing while closed.
  const TimingCheck* timingCheck(const AppState& state) const;

  // Why the contour stage declined at its last run; nothing when it did not.
  const std::optional<std::string>& contoursDeclined() const { return declined_; }

  const StageComputations& computations() const { return computations_; }

 private:
  std::optional<std::string> firingTimes(AppState& state, UiPort& ui);
  void contourSurface(const AppState& state, UiPort& ui);
  void contourLevels(AppState& state, UiPort& ui);
  void firstMovementArrows(AppState& state);

  // Firing times: the store's timing revision and times revision just after the last
  // write.
  struct TimesInputs {
    std::uint64_t revision;
    std::uint64_t timesRevision;
    bool operator==(const TimesInputs&) const = default;
  };
  std::optional<TimesInputs> timesInputs_;
  std::optional<std::string> timesFailure_;
  std::uint64_t timesVersion_ = 0;  // counts the computations

  // Contour surface: kept while the contour points stay the same.
  struct SurfaceInputs {
    std::uint64_t times;    // the times version last read
    std::uint64_t collars;  // the store's collar revision
    bool operator==(const SurfaceInputs&) const = default;
  };
  std::optional<SurfaceInputs> surfaceInputs_;
  ContourSurface surface_;
  std::uint64_t surfaceVersion_ = 0;

  struct LevelInputs {
    std::uint64_t surface;
    int interval;
    bool operator==(const LevelInputs&) const = default;
  };
  std::optional<LevelInputs> levelInputs_;
  bool anyLevel_ = false;
  std::optional<std::string> declined_;
  std::uint64_t declinedSurface_ = 0;

  struct ArrowInputs {
    std::uint64_t surface;
    double size;
    bool anyLevel;
    bool operator==(const ArrowInputs&) const = default;
  };
  std::optional<ArrowInputs> arrowInputs_;

  // The maps and bins are made on reading, through a const state.
  mutable std::optional<std::uint64_t> collarInputs_;  // the store's collar revision
  mutable std::vector<TriangleIndices> collarTriangles_;
  mutable std::uint64_t collarVersion_ = 0;
  struct MapInputs {
    std::uint64_t collarVersion;
    std::uint64_t revision;
    std::uint64_t timesRevision;
    bool operator==(const MapInputs&) const = default;
  };
  mutable std::optional<MapInputs> mapInputs_;
  mutable std::uint64_t gridCollarVersion_ = 0;
  mutable SurfaceMaps maps_;

  struct BinInputs {
    std::uint64_t timesVersion;
    int window;
    bool operator==(const BinInputs&) const = default;
  };
  mutable std::optional<BinInputs> binInputs_;
  mutable std::optional<TimeChartBins> bins_;
  mutable std::string binsFailure_;

  struct CheckInputs {
    std::uint64_t revision;
    std::uint64_t timesRevision;
    std::uint64_t monitors;
    TimingLimits limits;
    bool operator==(const CheckInputs&) const = default;
  };
  mutable std::optional<CheckInputs> checkInputs_;
  mutable std::optional<TimingCheck> check_;

  mutable StageComputations computations_;
  std::uint64_t resultsRevision_ = 0;
};

}  // namespace pelta
