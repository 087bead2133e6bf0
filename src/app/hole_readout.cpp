/*
 * Builds the text of a hole read-out, with the hole's key first and then one labelled item per
 * line. The read-out is offered for a plan-view position only while no click-taking tool is
 * active. Numbers use fixedDecimals with the fixed decimal counts below, and times and delays use
 * appendIntegerText.
 */
#include "app/hole_readout.h"

#include <string_view>

#include "app/modes.h"
#include "app/picking.h"
#include "model/number_text.h"

namespace pelta {

namespace {

// Millimetres in metres, a tenth of a millimetre in the diameter, and hundredths of a
// degree: finer than any rig sets out or a survey measures, and no binary fractions.
constexpr int kLengthDecimals = 3;
constexpr int kDiameterDecimals = 1;
constexpr int kAngleDecimals = 2;

// True when any mode in activation order takes clicks. An empty activation order gives false, so
// read-outs show.
bool anyClickToolOn(const AppState& state) {
  for (const ModeSwitch mode : state.activationOrder) {
    if (modeRow(mode).onClick) return true;
  }
  return false;
}

}  // namespace

std::string holeReadoutText(const BlastHole& hole) {
  const std::string key = combinedHoleID(hole);
  std::string text = key;
  // Each item starts with a newline, so the key stays on the first line and the text never ends in
  // a newline.
  const auto line = [&text](std::string_view label, std::string_view value,
                            std::string_view unit = {}) {
    text += '\n';
    text += label;
    text += value;
    text += unit;
  };
  const auto metres = [](double value) { return fixedDecimals(value, kLengthDecimals) + " m"; };
  const auto position = [&metres](double x, double y, double z) {
    return "X " + metres(x) + ", Y " + metres(y) + ", Z " + metres(z);
  };
  line("Type: ", hole.holeType.view());
  line("Collar: ", position(hole.startXLocation, hole.startYLocation, hole.startZLocation));
  line("Toe: ", position(hole.endXLocation, hole.endYLocation, hole.endZLocation));
  line("Diameter: ", fixedDecimals(hole.holeDiameter, kDiameterDecimals), " mm");
  line("Length: ", metres(hole.holeLengthCalculated));
  line("Angle: ", fixedDecimals(hole.holeAngle, kAngleDecimals), " deg");
  line("Bearing: ", fixedDecimals(hole.holeBearing, kAngleDecimals), " deg");
  // A hole without a firing time reads "none". One with a time of 25 reads "25 ms".
  std::string time = "none";
  if (hole.holeTime) {
    time.clear();
    appendIntegerText(time, *hole.holeTime);
    time += " ms";
  }
  line("Firing time: ", time);
  // A hole whose fromHoleID equals its own key starts its tie chain and reads "start hole, "
  // followed by its delay.
  std::string tie = hole.fromHoleID == key ? "start hole, "
                                           : "from " + std::string(hole.fromHoleID.view()) + ", ";
  appendIntegerText(tie, hole.timingDelayMilliseconds);
  line("Tie: ", tie, " ms");
  return text;
}

std::optional<std::string> holeReadoutAt(const AppState& state, double x, double y) {
  // Tested first, so no hole lookup is done while such a tool is on.
  if (anyClickToolOn(state)) return std::nullopt;
  const std::optional<std::size_t> index = holeIndexAt(state, x, y);
  if (!index) return std::nullopt;
  return holeReadoutText(state.points[*index]);
}

}  // namespace pelta
