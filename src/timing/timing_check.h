#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/hole_store.h"
#include "model/monitor_store.h"

namespace pelta {

// The site constants of the square-root scaling law, for blasting towards a free face.
inline constexpr double kDefaultSiteK = 1140;
inline constexpr double kDefaultSiteB = 1.6;
// Distances from a monitoring point to a hole count as at least this, in metres.
inline constexpr double kNearestDistanceFloor = 1;

// What the timing check holds a blast to.
struct TimingLimits {
  int windowMilliseconds = 8;          // w: each window is [t, t + w)
  std::int64_t maxHolesPerWindow = 0;  // "Max holes per window"; 0: no limit
  double maxKgPerWindow = 0;           // "Max kg per window"; 0: no limit
  double chargePerHole = 0;            // "Charge per hole (kg)" of holes without a measured mass
  double siteK = kDefaultSiteK;        // K of PPV = K (D / sqrt(Q))^-B
  double siteB = kDefaultSiteB;        // B
  bool operator==(const TimingLimits&) const = default;
};

// The charge a hole counts with: its measured mass when one is recorded and above 0,
// else the charge per hole when above 0, else none (the hole counts as 0 kg).
std::optional<double> holeCharge(const BlastHole& hole, double chargePerHole);

// One window [start, start + w) of the sliding check: the holes whose firing time lies
// in it are `holes` holes of the check's `order`, from `first` on.
struct CheckWindow {
  std::int64_t start = 0;
  std::size_t first = 0;
  std::size_t holes = 0;
  double kg = 0;  // the exact sum of the holes' charges, rounded once
  bool operator==(const CheckWindow&) const = default;
};

// The smallest difference between two consecutive distinct firing times, and the
// first hole in list order at each of the two times (positions in the list).
struct SmallestGap {
  std::uint64_t milliseconds = 0;
  std::size_t from = 0;
  std::size_t to = 0;
  bool operator==(const SmallestGap&) const = default;
};

// What a monitoring point is expected to feel: the largest PPV over the windows, in
// mm/s, with the window that gives it (the earliest of equals), the nearest hole of
// that window (a position in the list) and its distance, at least 1 m. No PPV when no
// window has a charge.
struct MonitorPrediction {
  std::optional<double> ppv;
  CheckWindow window;
  std::size_t nearestHole = 0;
  double distance = 0;
  bool over = false;  // the PPV exceeds the point's limit
  bool operator==(const MonitorPrediction&) const = default;
};

// The timing check of a blast. Its windows start at each distinct firing time of the
// timed holes; holes at one time share one window.
struct TimingCheck {
  TimingLimits limits;
  // The holes with a firing time (positions in the list), by time, holes at one time
  // in list order.
  std::vector<std::size_t> order;
  std::size_t windows = 0;
  // The window with the most holes and the one with the most kilograms, the earliest
  // of equals; none without timed holes.
  std::optional<CheckWindow> worstByHoles;
  std::optional<CheckWindow> worstByCharge;
  // Every window over a limit, in time order.
  std::vector<CheckWindow> overloads;
  std::optional<SmallestGap> smallestGap;
  // The timed holes that fire at the same time as another, in `order`'s order.
  std::vector<std::size_t> sharedTimes;
  // The holes the firing time calculation gave no time, one per key, in list order.
  std::vector<std::size_t> untimed;
  // The timed holes without a charge, which count as 0 kg, in list order.
  std::vector<std::size_t> uncharged;
  // One per monitoring point, in the points' order.
  std::vector<MonitorPrediction> monitors;

  // The holes of a window (positions in the list), by time.
  std::span<const std::size_t> holesOf(const CheckWindow& window) const {
    return std::span<const std::size_t>(order).subspan(window.first, window.holes);
  }
  bool operator==(const TimingCheck&) const = default;
};

// Checks the firing times the last calculation wrote into the holes (the first hole of
// each key; see hasWrittenTime) against the limits, and predicts the ground vibration
// at each monitoring point with the square-root scaling law
//
//   PPV = K (D / sqrt(Q))^-B   (mm/s)
//
// where Q is a window's charge in kg and D the plan distance in metres from the point
// to the nearest hole of the window, at least 1 m. A window without charge gives no
// PPV. After the sort by time every window's holes, charge and nearest hole come from
// ends that only move forward, so the check takes linear time in the holes for each
// monitoring point. The window must be at least 1 ms.
TimingCheck checkTiming(const HoleStore& points, std::span<const MonitorPoint> monitors,
                        const TimingLimits& limits);

}  // namespace pelta
