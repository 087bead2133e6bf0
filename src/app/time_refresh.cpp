#include "app/time_refresh.h"

namespace pelta {

std::optional<std::string> recalculateContours(AppState& state, UiPort& ui) {
  std::optional<HoleTimes> times =
      calculateTimes(state.points, [&ui](std::string_view line) { ui.writeDiagnostic(line); });
  if (!times) return "the firing times could not be calculated";
  state.holeTimes = std::move(times);
  return std::nullopt;
}

}  // namespace pelta
