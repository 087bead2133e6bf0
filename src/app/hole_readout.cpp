#include "app/hole_readout.h"

#include <string_view>

#include "app/modes.h"
#include "app/picking.h"
#include "model/number_text.h"

namespace pelta {

namespace {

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
  const auto line = [&text](std::string_view label, std::string_view value,
                            std::string_view unit = {}) {
    text += '\n';
    text += label;
    text += value;
    text += unit;
  };
  line("Type: ", hole.holeType.view());
  line("Diameter: ", numberText(hole.holeDiameter), " mm");
  line("Length: ", numberText(hole.holeLengthCalculated), " m");
  line("Angle: ", numberText(hole.holeAngle), " deg");
  line("Bearing: ", numberText(hole.holeBearing), " deg");
  std::string time = "none";
  if (hole.holeTime) {
    time.clear();
    appendIntegerText(time, *hole.holeTime);
    time += " ms";
  }
  line("Firing time: ", time);
  std::string tie = hole.fromHoleID == key ? "start hole, "
                                           : "from " + std::string(hole.fromHoleID.view()) + ", ";
  appendIntegerText(tie, hole.timingDelayMilliseconds);
  line("Tie: ", tie, " ms");
  return text;
}

std::optional<std::string> holeReadoutAt(const AppState& state, double x, double y) {
  if (anyClickToolOn(state)) return std::nullopt;
  const std::optional<std::size_t> index = holeIndexAt(state, x, y);
  if (!index) return std::nullopt;
  return holeReadoutText(state.points[*index]);
}

}  // namespace pelta
