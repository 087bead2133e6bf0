/*
 * Runs the Timing Check section. It reads the five fields into TimingLimits, builds the section's
 * lines from the computed TimingCheck, maps clicked lines back to holes, and makes the
 * monitoring-point form. setTimingCheckFieldText stores each typed text along with either a limit
 * or a problem. followTimingCheck builds the view with timingCheckView and sends it only when it
 * differs from `panel.shown`. ringTimingCheckLine relies on that stored view to know which line
 * was clicked. While any field holds a problem, shownCheck gives no check, so the section lists
 * only the problems and monitor marks carry no prediction.
 */
#include "app/timing_check_panel.h"

#include <cmath>
#include <limits>

#include "app/app_state.h"
#include "app/time_window_chart.h"
#include "app/ui_port.h"
#include "model/number_text.h"
#include "model/utf8_text.h"

namespace pelta {

namespace {

using enum TimingCheckField;
using Kind = TimingCheckLine::Kind;

// Entries are indexed by the enum's value, so each one must sit at its own field's position.
constexpr std::array<TimingCheckFieldSpec, kTimingCheckFieldCount> kFields{{
    {maxHolesPerWindow, "maxHolesPerWindow", "Max holes per window", "0",
     "Holes allowed to fire within any window of the chart's width; 0: no limit"},
    {maxKgPerWindow, "maxKgPerWindow", "Max kg per window", "0",
     "Kilograms of explosive allowed to fire within any window; 0: no limit"},
    {chargePerHole, "chargePerHole", "Charge per hole (kg)", "0",
     "The charge of every hole without a measured mass"},
    {siteK, "siteK", "Site constant K", "1140",
     "K of the square-root scaling law PPV = K (D / sqrt(Q))^-B"},
    {siteB, "siteB", "Site exponent B", "1.6",
     "B of the square-root scaling law PPV = K (D / sqrt(Q))^-B"},
}};

// Holes are limited in whole numbers that fit a count.
constexpr double kLargestHoleLimit = 1e15;

// `position` is an index into the store, as the check's hole lists hold them.
std::string holeName(const HoleStore& points, std::size_t position) {
  return combinedHoleID(points[position]);
}

std::string holesText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " hole" : " holes");
}

std::string kgText(double kg) { return fixedDecimals(kg, 1) + " kg"; }

// Example: a window starting at 120 gives " from 120 ms".
std::string fromText(const CheckWindow& window) {
  std::string text = " from ";
  appendIntegerText(text, window.start);
  return text + " ms";
}

// The holes of the windows, each once, in time order.
std::vector<std::size_t> holesOfWindows(const TimingCheck& check,
                                        std::span<const CheckWindow> windows) {
  std::vector<std::size_t> holes;
  // Windows are runs of `order` starting at `first` with `holes` entries. `next` skips positions
  // an earlier, overlapping window already took. Example: runs [0,3) and [2,5) give positions 0,
  // 1, 2, 3, 4, with position 2 taken once.
  std::size_t next = 0;  // the first hole of `order` not yet taken
  for (const CheckWindow& window : windows) {
    for (std::size_t k = std::max(next, window.first); k < window.first + window.holes; ++k) {
      holes.push_back(check.order[k]);
    }
    next = std::max(next, window.first + window.holes);
  }
  return holes;
}

std::vector<std::size_t> holesOfLine(const TimingCheck& check, const TimingCheckLine& line) {
  // Copies the holes of a single window out of the check.
  const auto inWindow = [&check](const CheckWindow& w) {
    const std::span<const std::size_t> holes = check.holesOf(w);
    return std::vector<std::size_t>(holes.begin(), holes.end());
  };
  switch (line.kind) {
    case Kind::WorstByHoles:
      return check.worstByHoles ? inWindow(*check.worstByHoles) : std::vector<std::size_t>();
    case Kind::WorstByCharge:
      return check.worstByCharge ? inWindow(*check.worstByCharge) : std::vector<std::size_t>();
    case Kind::Overloads:
      return holesOfWindows(check, check.overloads);
    case Kind::SmallestGap:
      if (!check.smallestGap) return {};
      // A gap rings just its two holes.
      return {check.smallestGap->from, check.smallestGap->to};
    case Kind::SharedTimes:
      return check.sharedTimes;
    case Kind::Untimed:
      return check.untimed;
    case Kind::Uncharged:
      return check.uncharged;
    case Kind::Monitor:
      // A monitor past the check's list, or one with no predicted PPV, rings nothing.
      if (line.monitor >= check.monitors.size() || !check.monitors[line.monitor].ppv) return {};
      return inWindow(check.monitors[line.monitor].window);
    case Kind::FieldProblem:
    // These kinds never ring, since their lines are built with `rings` false.
    case Kind::NoHoles:
      return {};
  }
  return {};
}

bool anyProblem(const TimingCheckPanel& panel) {
  for (const std::optional<std::string>& problem : panel.problems) {
    if (problem) return true;
  }
  return false;
}

// The check the section shows: none while a field is refused.
const TimingCheck* shownCheck(const AppState& state) {
  // While any field is refused, the stages are not asked for a check at all.
  if (anyProblem(state.timingCheck)) return nullptr;
  return state.stages.timingCheck(state);
}

TimingCheckLine line(Kind kind, std::string text, bool alarm, bool rings) {
  TimingCheckLine l;
  l.kind = kind;
  l.text = std::move(text);
  l.alarm = alarm;
  // `alarm` marks a line as a warning, while `rings` is what ringTimingCheckLine requires before
  // acting on a click.
  l.rings = rings;
  return l;
}

void addCountLine(TimingCheckView& view, Kind kind, std::string_view caption, std::size_t count) {
  // A count line never alarms and rings only when the count is above 0.
  view.lines.push_back(line(kind, std::string(caption) + std::to_string(count), false, count > 0));
}

}  // namespace

std::span<const TimingCheckFieldSpec> timingCheckFieldTable() { return kFields; }

const TimingCheckFieldSpec& timingCheckFieldSpec(TimingCheckField id) {
  return kFields[static_cast<std::size_t>(id)];
}

std::array<std::string, kTimingCheckFieldCount> TimingCheckPanel::initialTexts() {
  std::array<std::string, kTimingCheckFieldCount> texts;
  // Fields start from the table's initial texts, so the panel opens with the same values the table
  // documents.
  for (std::size_t i = 0; i < kFields.size(); ++i) texts[i] = kFields[i].initial;
  return texts;
}

std::optional<double> readTimingSetting(TimingCheckField id, std::string_view text,
                                        std::string& problem) {
  // readFiniteNumber gives nothing for unreadable or non-finite text, and each case refuses that
  // with its range message.
  const std::optional<double> value = readFiniteNumber(text);
  switch (id) {
    case maxHolesPerWindow:
      // Example: "3" passes, "2.5" fails the whole-number test and "1e16" is above the limit.
      if (value && *value >= 0 && *value == std::floor(*value) && *value <= kLargestHoleLimit) {
        return value;
      }
      problem = "must be a whole number, 0 or more";
      return std::nullopt;
    case maxKgPerWindow:
    case chargePerHole:
      if (value && *value >= 0) return value;
      problem = "must be a number, 0 or more";
      return std::nullopt;
    case siteK:
    case siteB:
      // K and B must be strictly positive, so 0 is refused.
      if (value && *value > 0) return value;
      problem = "must be a number above 0";
      return std::nullopt;
  }
  return std::nullopt;
}

void setTimingSetting(TimingLimits& limits, TimingCheckField id, double value) {
  switch (id) {
    case maxHolesPerWindow:
      // The value was already checked to be whole and at most 1e15, so it fits the integer.
      limits.maxHolesPerWindow = static_cast<std::int64_t>(value);
      break;
    case maxKgPerWindow:
      limits.maxKgPerWindow = value;
      break;
    case chargePerHole:
      limits.chargePerHole = value;
      break;
    case siteK:
      limits.siteK = value;
      break;
    case siteB:
      limits.siteB = value;
      break;
  }
}

TimingLimits timingLimits(const AppState& state) {
  TimingLimits limits = state.timingCheck.limits;
  // The window width comes from the settings' time range, not from the panel.
  limits.windowMilliseconds = state.settings.timeRange;
  return limits;
}

void setTimingCheckFieldText(AppState& state, TimingCheckField id, std::string text) {
  TimingCheckPanel& panel = state.timingCheck;
  const auto i = static_cast<std::size_t>(id);
  std::string_view typed = trimWhiteSpace(text);
  // An emptied limit or charge is none.
  if (typed.empty() && id != siteK && id != siteB) typed = "0";
  std::string problem;
  // On a refusal, the limits keep their last accepted value and only the problem changes.
  if (const std::optional<double> value = readTimingSetting(id, typed, problem)) {
    setTimingSetting(panel.limits, id, *value);
    panel.problems[i].reset();
  } else {
    // Example: "Site constant K must be a number above 0."
    panel.problems[i] = std::string(kFields[i].caption) + " " + problem + ".";
  }
  // The untrimmed text is kept in both cases, so the field shows what was typed.
  panel.texts[i] = std::move(text);
}

TimingCheckView timingCheckView(const AppState& state, const TimingCheck* check) {
  TimingCheckView view;
  for (const std::optional<std::string>& problem : state.timingCheck.problems) {
    // Problem lines alarm but never ring, and they replace every other line.
    if (problem) view.lines.push_back(line(Kind::FieldProblem, *problem, true, false));
  }
  if (!view.lines.empty()) return view;
  // With a check whose order is empty, the lines below are still added after this one.
  if (check == nullptr || check->order.empty()) {
    view.lines.push_back(
        line(Kind::NoHoles, "No holes with a firing time to check.", false, false));
    if (check == nullptr) return view;
  }
  const HoleStore& points = state.points;
  if (check->worstByHoles) {
    const CheckWindow& w = *check->worstByHoles;
    view.lines.push_back(line(Kind::WorstByHoles,
                              "Most holes in a window: " + std::to_string(w.holes) + fromText(w) +
                                  " (" + kgText(w.kg) + ")",
                              false, true));
  }
  if (check->worstByCharge) {
    const CheckWindow& w = *check->worstByCharge;
    view.lines.push_back(line(
        Kind::WorstByCharge,
        "Most charge in a window: " + kgText(w.kg) + fromText(w) + " (" + holesText(w.holes) + ")",
        false, true));
  }
  const TimingLimits& limits = check->limits;
  // Overloads are counted only when a limit is set, and the line alarms and rings when any window
  // is over.
  if (limits.maxHolesPerWindow > 0 || limits.maxKgPerWindow > 0) {
    const std::size_t count = check->overloads.size();
    view.lines.push_back(line(Kind::Overloads,
                              "Windows over the limits: " + std::to_string(count) + " of " +
                                  std::to_string(check->windows),
                              count > 0, count > 0));
  } else {
    view.lines.push_back(
        line(Kind::Overloads, "Windows over the limits: no limit set", false, false));
  }
  if (check->smallestGap) {
    const SmallestGap& gap = *check->smallestGap;
    view.lines.push_back(line(Kind::SmallestGap,
                              "Smallest gap: " + std::to_string(gap.milliseconds) + " ms, " +
                                  holeName(points, gap.from) + " to " + holeName(points, gap.to),
                              false, true));
  } else if (!check->order.empty()) {
    view.lines.push_back(
        line(Kind::SmallestGap, "Smallest gap: none, one firing time", false, false));
  }
  addCountLine(view, Kind::SharedTimes, "Holes sharing a time: ", check->sharedTimes.size());
  addCountLine(view, Kind::Untimed, "Holes without a time: ", check->untimed.size());
  addCountLine(view, Kind::Uncharged, "Holes without a charge: ", check->uncharged.size());
  // Monitors are paired by index with the state's list, up to the shorter of the two.
  for (std::size_t m = 0; m < check->monitors.size() && m < state.monitors.size(); ++m) {
    const MonitorPrediction& p = check->monitors[m];
    const MonitorPoint& point = state.monitors[m];
    std::string text = point.name + ": ";
    if (p.ppv) {
      text += fixedDecimals(*p.ppv, 2) + " mm/s (limit " + numberText(point.ppvLimit) + ")" +
              fromText(p.window);
    } else {
      text += "no charge fires (limit " + numberText(point.ppvLimit) + ")";
    }
    // The line alarms when the limit is exceeded and rings only when a PPV was predicted.
    TimingCheckLine l = line(Kind::Monitor, std::move(text), p.over, p.ppv.has_value());
    l.monitor = m;
    view.lines.push_back(std::move(l));
  }
  return view;
}

void followTimingCheck(AppState& state, UiPort& ui) {
  TimingCheckPanel& panel = state.timingCheck;
  if (!panel.sectionOpen) return;
  TimingCheckView view = timingCheckView(state, shownCheck(state));
  // An unchanged view is not sent again; resetting `panel.shown` forces the next one through.
  if (panel.shown == view) return;
  ui.showTimingCheck(view);
  panel.shown = std::move(view);
}

bool ringTimingCheckLine(AppState& state, UiPort& ui, std::size_t line) {
  const TimingCheckPanel& panel = state.timingCheck;
  // The index refers to the view last shown, so a click maps to the line the user saw.
  if (!panel.shown || line >= panel.shown->lines.size() || !panel.shown->lines[line].rings) {
    return false;
  }
  const TimingCheck* check = shownCheck(state);
  if (check == nullptr) return false;
  const std::vector<std::size_t> holes = holesOfLine(*check, panel.shown->lines[line]);
  std::vector<HoleHandle> handles;
  handles.reserve(holes.size());
  // Positions are turned into handles to store as the selection.
  for (const std::size_t position : holes) handles.push_back(state.points.handleAt(position));
  // The rings are no bar's now.
  if (state.timeChart) {
    // The chart's bar selection is cleared and shown again before the ringed holes become the
    // selection.
    state.timeChart->clearSelection();
    reshowTimeChart(state, ui);
  }
  state.timingWindowHolesSelected = std::move(handles);
  // True tells the caller to redraw.
  return true;
}

std::vector<MonitorMarkData> monitorMarks(const AppState& state) {
  std::vector<MonitorMarkData> marks;
  marks.reserve(state.monitors.size());
  // With the section closed, every mark carries no prediction.
  const TimingCheck* check = state.timingCheck.sectionOpen ? shownCheck(state) : nullptr;
  for (std::size_t m = 0; m < state.monitors.size(); ++m) {
    MonitorMarkData mark;
    mark.point = &state.monitors[m];
    // Monitors beyond the check's list keep an empty prediction.
    if (check != nullptr && m < check->monitors.size()) {
      mark.ppv = check->monitors[m].ppv;
      mark.over = check->monitors[m].over;
    }
    marks.push_back(mark);
  }
  return marks;
}

Form monitorForm(const MonitorStore& points, std::optional<PlanPoint> clicked) {
  Form form;
  form.id = std::string(kMonitorFormID);
  form.title = "Place a monitoring point";
  // The name field starts with the next free name from nextMonitorName.
  FormField name = textField("name", "Name", nextMonitorName(points));
  name.hint = "Name";
  name.focus = true;
  form.fields.push_back(std::move(name));
  const auto number = [](std::string id, std::string_view label, std::string text) {
    FormField field = textField(std::move(id), label, std::move(text));
    field.kind = FieldKind::Number;
    field.hint = std::string(label);
    return field;
  };
  // Without a click, X and Y start empty.
  form.fields.push_back(number("x", "X", clicked ? numberText(clicked->x) : ""));
  form.fields.push_back(number("y", "Y", clicked ? numberText(clicked->y) : ""));
  form.fields.push_back(number("ppvLimit", "PPV limit (mm/s)", numberText(kDefaultPPVLimit)));
  return form;
}

std::variant<MonitorPoint, FieldRefusal> monitorFromAnswer(const FormAnswer& answer,
                                                           const MonitorStore& points) {
  MonitorPoint point;
  point.name = std::string(trimWhiteSpace(answer.text("name")));
  // An empty or unreadable number becomes NaN rather than a refusal here; any problem text comes
  // from monitorPointProblem.
  const auto read = [&answer](std::string_view id) {
    return readFiniteNumber(trimWhiteSpace(answer.text(id)))
        .value_or(std::numeric_limits<double>::quiet_NaN());
  };
  point.x = read("x");
  point.y = read("y");
  point.ppvLimit = read("ppvLimit");
  if (std::optional<std::string> problem = monitorPointProblem(point, points)) {
    return FieldRefusal{std::string(kMonitorPointTitle), std::move(*problem)};
  }
  return point;
}

std::optional<std::size_t> monitorNear(const MonitorStore& points, PlanPoint at, double reach) {
  std::optional<std::size_t> nearest;
  double best = reach;
  for (std::size_t m = 0; m < points.size(); ++m) {
    const double distance = std::hypot(points[m].x - at.x, points[m].y - at.y);
    // The test is inclusive, so a monitor exactly at `reach` counts; on equal distances the first
    // monitor found is kept. Example: reach 5 with two monitors both 3 away gives the first.
    if (distance <= best && (!nearest || distance < best)) {
      nearest = m;
      best = distance;
    }
  }
  return nearest;
}

}  // namespace pelta
