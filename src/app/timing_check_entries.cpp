// The controller's entries of the "Timing Check" section.

#include "app/controller.h"
#include "app/time_window_chart.h"
#include "app/timing_check_panel.h"

namespace pelta {

void Controller::setTimingCheckField(TimingCheckField id, std::string text) {
  const StateChange changing(*this);
  setTimingCheckFieldText(state_, id, std::move(text));
  if (id == TimingCheckField::maxHolesPerWindow) reshowTimeChart(state_, ui_);
  followTimingCheck(state_, ui_);
  // The plan shows each monitoring point's prediction.
  if (state_.timingCheck.sectionOpen && !state_.monitors.empty()) redraw();
}

void Controller::showTimingCheckSection(bool open) {
  const StateChange changing(*this);
  TimingCheckPanel& panel = state_.timingCheck;
  if (panel.sectionOpen == open) return;
  panel.sectionOpen = open;
  // A section opened again shows its lines afresh.
  panel.shown.reset();
  followTimingCheck(state_, ui_);
  if (!state_.monitors.empty()) redraw();
}

void Controller::timingCheckLineClicked(std::size_t line) {
  const StateChange changing(*this);
  if (ringTimingCheckLine(state_, ui_, line)) redraw();
}

}  // namespace pelta
