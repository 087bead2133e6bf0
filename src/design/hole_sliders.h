#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/hole_store.h"

namespace pelta {

// The seven sliders of "Slider Edit": the collar's easting, northing and elevation
// move the whole hole; diameter, length, angle and bearing keep the collar.
enum class HoleSlider { easting, northing, elevation, diameter, length, angle, bearing };
inline constexpr std::size_t kHoleSliderCount = 7;

struct HoleSliderRow {
  HoleSlider id;
  std::string_view control;  // the slider's control id
  std::string_view label;    // the control id of the text above it
  std::string_view caption;  // the text above it until a hole is picked
  double minimum;            // the range and step it starts with
  double maximum;
  double step;
  double initial;
  int decimals;  // of the value in its texts
};

std::span<const HoleSliderRow> holeSliderTable();
const HoleSliderRow& holeSliderRow(HoleSlider id);
std::optional<HoleSlider> holeSliderForName(std::string_view name);  // "easting", ...
std::string_view holeSliderName(HoleSlider id);

// The sliders that move the collar, and with it the whole hole.
inline bool movesCollar(HoleSlider id) {
  return id == HoleSlider::easting || id == HoleSlider::northing || id == HoleSlider::elevation;
}
// The property the other four set through calculateEndXYZ.
HoleProperty holeSliderProperty(HoleSlider id);

// Where a slider stands and what it spans.
struct HoleSliderState {
  double minimum = 0;
  double maximum = 0;
  double step = 1;
  double value = 0;  // as last set; a pick may leave it outside the range
  bool operator==(const HoleSliderState&) const = default;
};
using HoleSliderPanel = std::array<HoleSliderState, kHoleSliderCount>;

HoleSliderPanel initialHoleSliders();

// A value as the slider holds it: within the range, on the step grid from its minimum.
double snapToSliderGrid(double minimum, double maximum, double step, double value);
double snapToSlider(const HoleSliderState& slider, double value);

// The seven values a slider panel shows, by HoleSlider.
using HoleValues = std::array<double, kHoleSliderCount>;

// Collar X, Y, Z, diameter, length, angle and bearing of one hole.
HoleValues holeValues(const BlastHole& hole);
// The means of the seven values over the holes at `positions` (one pass); nothing
// for no holes.
std::optional<HoleValues> averageHoleValues(const HoleList& points,
                                            std::span<const std::size_t> positions);

// The panel after a pick: the easting, northing and elevation sliders span the
// value +-20 m in steps of 0.1; the other four keep their ranges and take their
// steps again; every slider takes its value.
HoleSliderPanel loadHoleSliders(const HoleSliderPanel& panel, const HoleValues& values);

enum class HoleSliderText {
  Single,    // after a pick of one hole
  Multiple,  // after a pick in multiple selection, of the means
  Moving,    // while the slider moves
};
// The text above a slider, its value with the slider's decimals and unit.
std::string holeSliderText(HoleSlider id, HoleSliderText kind, double value);

// The easting, northing or elevation slider at `value` on one hole: its collar takes
// the value and its toe follows, so length, angle and bearing stay.
void moveHoleCollar(HoleStore& points, std::size_t position, HoleSlider axis, double value);

// The same slider on a multiple selection: every hole moves by the value less the
// mean of their collars on that axis, toes included.
void shiftSelectedCollars(HoleStore& points, std::span<const std::size_t> positions,
                          HoleSlider axis, double value);

// The diameter, length, angle or bearing slider at `value` on the holes at
// `positions`, in order: calculateEndXYZ on each.
void setSelectedProperty(HoleStore& points, std::span<const std::size_t> positions,
                         HoleSlider slider, double value);

}  // namespace pelta
