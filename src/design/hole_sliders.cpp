/*
 * Holds a fixed table of the seven edit sliders, each with its range, step, start value and
 * decimals, and turns picks and slider moves into panel state, captions and hole edits. A pick
 * reads one hole's values or the means over a selection. loadHoleSliders then centres the three
 * collar sliders on those values, and holeSliderText writes the caption. A collar slider moves
 * collar and toe together, on one hole or on the selection by the offset from their mean. The
 * other four sliders go through storeHoleProperty, with the toe from toeForProperty, on the first
 * hole of each key.
 */
#include "design/hole_sliders.h"

#include <algorithm>
#include <cmath>

#include "model/number_text.h"

namespace pelta {

namespace {

using enum HoleSlider;

// Rows must stay in HoleSlider order, because holeSliderRow reads row i for enum value i.
constexpr std::array<HoleSliderRow, kHoleSliderCount> kHoleSliders{{
    {easting, "holeEastingSlider", "holeEastingLabel", "X :", -20, 20, 0.1, 0, 2},
    {northing, "holeNorthingSlider", "holeNorthingLabel", "Y :", -20, 20, 0.1, 0, 2},
    {elevation, "holeElevationSlider", "holeElevationLabel", "Z :", -20, 20, 0.1, 0, 2},
    {diameter, "holeDiameterSlider", "holeDiameterLabel", "Diameter :", 0, 500, 1, 200, 0},
    {length, "holeLengthSlider", "holeLengthLabel", "Length :", 0, 100, 0.1, 10, 1},
    {angle, "holeAngleSlider", "holeAngleLabel", "Angle :", 0, 60, 1, 0, 0},
    {bearing, "holeBearingSlider", "holeBearingLabel", "Bearing :", 0, 360, 0.5, 0, 1},
}};

// Also in enum order: holeSliderForName turns a match's position back into a HoleSlider by casting
// it.
constexpr std::array<std::string_view, kHoleSliderCount> kNames{
    "easting", "northing", "elevation", "diameter", "length", "angle", "bearing"};

// The words before the value after a single pick, after a pick in multiple selection
// and while moving, and the unit after it.
struct SliderWords {
  std::string_view single;
  std::string_view multiple;
  std::string_view moving;
  std::string_view unit;
};

// Indexed by enum value like the table above; the unit is appended straight after the number, with
// no space.
constexpr std::array<SliderWords, kHoleSliderCount> kWords{{
    {"Hole Easting (X) : ", "Hole Easting av(X) : ", "Hole Easting (X): ", "mE"},
    {"Hole Northing (Y): ", "Hole Northing av(Y): ", "Hole Northing (Y): ", "mN"},
    {"Hole Elevation (Z) : ", "Hole Elevation av(Z) : ", "Hole Elevation (Z): ", "m"},
    {"Hole Diameter: ", "Hole Diameter: ", "Hole Diameter : ", "mm"},
    {"Hole Length: ", "Hole Length: ", "Hole Length : ", "m"},
    {"Hole Angle: ", "Hole Angle: ", "Hole Angle : ", "\u00B0"},
    {"Hole Bearing: ", "Hole Bearing: ", "Hole Bearing : ", "\u00B0"},
}};

// Relies on the enum's default values 0 to 6, which match the positions in all three arrays.
std::size_t index(HoleSlider id) { return static_cast<std::size_t>(id); }

// The collar and toe coordinates an axis slider moves.
struct AxisFields {
  double BlastHole::*collar;
  double BlastHole::*toe;
};

// Any slider other than northing or elevation gets the X fields, so easting shares the default
// branch.
AxisFields axisFields(HoleSlider axis) {
  switch (axis) {
    case northing:
      return {&BlastHole::startYLocation, &BlastHole::endYLocation};
    case elevation:
      return {&BlastHole::startZLocation, &BlastHole::endZLocation};
    default:
      return {&BlastHole::startXLocation, &BlastHole::endXLocation};
  }
}

}  // namespace

std::span<const HoleSliderRow> holeSliderTable() { return kHoleSliders; }

const HoleSliderRow& holeSliderRow(HoleSlider id) { return kHoleSliders[index(id)]; }

// Exact, case-sensitive match against kNames; "Easting" or an empty name gives nothing.
std::optional<HoleSlider> holeSliderForName(std::string_view name) {
  const auto it = std::find(kNames.begin(), kNames.end(), name);
  if (it == kNames.end()) return std::nullopt;
  return static_cast<HoleSlider>(it - kNames.begin());
}

std::string_view holeSliderName(HoleSlider id) { return kNames[index(id)]; }

// The default covers diameter and also the three collar sliders, so a collar slider passed here
// maps to Diameter.
HoleProperty holeSliderProperty(HoleSlider id) {
  switch (id) {
    case length:
      return HoleProperty::Length;
    case angle:
      return HoleProperty::Angle;
    case bearing:
      return HoleProperty::Bearing;
    default:
      return HoleProperty::Diameter;
  }
}

// Each slider starts at its row's initial value, e.g. diameter 200 within 0 to 500 in steps of 1.
HoleSliderPanel initialHoleSliders() {
  HoleSliderPanel panel;
  for (const HoleSliderRow& row : kHoleSliders) {
    panel[index(row.id)] = {row.minimum, row.maximum, row.step, row.initial};
  }
  return panel;
}

// Example with -20, 20, 0.1 and 3.14: (23.14 / 0.1) rounds to 231 steps, giving -20 + 23.1 = 3.1.
// A NaN value lands on the minimum.
double snapToSliderGrid(double minimum, double maximum, double step, double value) {
  if (std::isnan(value)) return minimum;
  const double steps = std::round((std::clamp(value, minimum, maximum) - minimum) / step);
  double snapped = minimum + steps * step;
  // std::round can carry a half step past the top. With 0 to 1, step 0.4 and value 1, 2.5 steps
  // rounds to 3, which gives 1.2, so the result drops back to 0.8.
  if (snapped > maximum) snapped -= step;
  // Keep the decimals of the grid, so that 80.4 + 221 * 0.1 reads 102.5: nine places
  // where the double holds them, fewer for large coordinates.
  double scale = 1e9;
  while (scale > 1 && std::abs(snapped) * scale > 4e15) scale /= 10;
  // For a collar near 1e7, the scale 1e9 would give 1e16, above 4e15, so it falls to 1e8 and keeps
  // eight places.
  return std::round(snapped * scale) / scale;
}

// Snaps against the slider's current range, which loadHoleSliders may have recentred on a picked
// collar.
double snapToSlider(const HoleSliderState& slider, double value) {
  return snapToSliderGrid(slider.minimum, slider.maximum, slider.step, value);
}

// The order follows HoleSlider; the length comes from holeLengthCalculated.
HoleValues holeValues(const BlastHole& hole) {
  return {hole.startXLocation,       hole.startYLocation, hole.startZLocation, hole.holeDiameter,
          hole.holeLengthCalculated, hole.holeAngle,      hole.holeBearing};
}

// Each position must index into points. A position listed twice counts twice in the means.
std::optional<HoleValues> averageHoleValues(const HoleList& points,
                                            std::span<const std::size_t> positions) {
  if (positions.empty()) return std::nullopt;
  HoleValues sums{};
  for (const std::size_t position : positions) {
    const HoleValues values = holeValues(points[position]);
    for (std::size_t k = 0; k < kHoleSliderCount; ++k) sums[k] += values[k];
  }
  for (double& sum : sums) sum /= static_cast<double>(positions.size());
  return sums;
}

// Example: an easting of 512345.6 gives a range of 512325.6 to 512365.6. The value is not snapped
// or clamped.
HoleSliderPanel loadHoleSliders(const HoleSliderPanel& panel, const HoleValues& values) {
  HoleSliderPanel loaded = panel;
  for (const HoleSliderRow& row : kHoleSliders) {
    HoleSliderState& slider = loaded[index(row.id)];
    const double value = values[index(row.id)];
    if (movesCollar(row.id)) {
      slider.minimum = value - 20;
      slider.maximum = value + 20;
    }
    slider.step = row.step;
    slider.value = value;
  }
  return loaded;
}

// Any kind other than Single or Multiple takes the moving words. Decimals come from the table,
// e.g. 0 for diameter and 1 for length.
std::string holeSliderText(HoleSlider id, HoleSliderText kind, double value) {
  const SliderWords& words = kWords[index(id)];
  std::string text(kind == HoleSliderText::Single     ? words.single
                   : kind == HoleSliderText::Multiple ? words.multiple
                                                      : words.moving);
  text += fixedDecimals(value, holeSliderRow(id).decimals);
  text += words.unit;
  return text;
}

// Example: collar 100 and toe 105, moved to 110, gives toe 115.
void moveHoleCollar(HoleStore& points, std::size_t position, HoleSlider axis, double value) {
  const AxisFields f = axisFields(axis);
  points.modify(position, [&](BlastHole& hole) {
    // The toe must be computed before the collar is overwritten; otherwise the offset would be
    // lost.
    hole.*f.toe = value + (hole.*f.toe - hole.*f.collar);
    hole.*f.collar = value;
  });
}

// Example: collars 100 and 104 at value 103 give a mean of 102 and a shift of 1, so they become
// 101 and 105.
void shiftSelectedCollars(HoleStore& points, std::span<const std::size_t> positions,
                          HoleSlider axis, double value) {
  // Leaving early on an empty selection avoids dividing by a zero count below.
  if (positions.empty()) return;
  const AxisFields f = axisFields(axis);
  double sum = 0;
  for (const std::size_t position : positions) sum += points[position].*f.collar;
  const double shift = value - sum / static_cast<double>(positions.size());
  // Every hole moves in one call to modify, with the same shift read before any change.
  points.modify(std::vector<std::size_t>(positions.begin(), positions.end()), [&](BlastHole& hole) {
    hole.*f.collar += shift;
    hole.*f.toe += shift;
  });
}

void setSelectedProperty(HoleStore& points, std::span<const std::size_t> positions,
                         HoleSlider slider, double value) {
  const HoleProperty property = holeSliderProperty(slider);
  // Each hole's edit goes to the first hole with its key, as calculateEndXYZ's does;
  // setting a property twice to one value gives what setting it once gives, so the
  // holes are edited in one change of the list.
  std::vector<std::size_t> targets;
  targets.reserve(positions.size());
  const HoleKeyIndex& keys = points.keyIndex();
  // A position whose entity name and hole ID are not found in the key index is dropped, so it is
  // not edited.
  for (const std::size_t position : positions) {
    const BlastHole& hole = points[position];
    if (const std::optional<std::size_t> first = keys.find(hole.entityName, hole.holeID)) {
      targets.push_back(*first);
    }
  }
  points.modify(std::move(targets), [&](BlastHole& hole) {
    // The toe is worked out from the hole as it stands before storeHoleProperty stores the new
    // value.
    storeHoleProperty(hole, value, property, toeForProperty(hole, value, property));
  });
}

}  // namespace pelta
