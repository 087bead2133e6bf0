#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/surface_types.h"
#include "app/form.h"
#include "design/field_refusal.h"
#include "model/monitor_store.h"
#include "timing/timing_check.h"

namespace pelta {

struct AppState;
class UiPort;

// The fields of the "Timing Check" section, in the section's order.
enum class TimingCheckField { maxHolesPerWindow, maxKgPerWindow, chargePerHole, siteK, siteB };
inline constexpr std::size_t kTimingCheckFieldCount = 5;

struct TimingCheckFieldSpec {
  TimingCheckField id;
  std::string_view control;  // the field's id
  std::string_view caption;
  std::string_view initial;  // its text at start
  std::string_view tip;
};
std::span<const TimingCheckFieldSpec> timingCheckFieldTable();
const TimingCheckFieldSpec& timingCheckFieldSpec(TimingCheckField id);

// The value a setting of the check stands for, read from the whole of its text: the
// limits and the charge a number of 0 or more (the hole limit a whole one), K and B a
// number above 0. Nothing when the text is not such a number, with the reason in
// `problem` ("must be a whole number, 0 or more").
std::optional<double> readTimingSetting(TimingCheckField id, std::string_view text,
                                        std::string& problem);
// Stores a value that readTimingSetting gave.
void setTimingSetting(TimingLimits& limits, TimingCheckField id, double value);

// One line of the section's results. A line that names holes rings them on the plan
// when clicked.
struct TimingCheckLine {
  enum class Kind {
    FieldProblem,
    NoHoles,
    WorstByHoles,
    WorstByCharge,
    Overloads,
    SmallestGap,
    SharedTimes,
    Untimed,
    Uncharged,
    Monitor,
  };
  Kind kind = Kind::NoHoles;
  std::size_t monitor = 0;  // Monitor: which point
  std::string text;
  bool alarm = false;  // over a limit, or a refused field: shown in red
  bool rings = false;  // a click rings holes
  bool operator==(const TimingCheckLine&) const = default;
};

struct TimingCheckView {
  std::vector<TimingCheckLine> lines;
  bool operator==(const TimingCheckView&) const = default;
};

// The section's settings for the session (they are no part of the design): the fields
// as typed, the limits they stand for, and whether the section is open, which is when
// the check is made.
struct TimingCheckPanel {
  std::array<std::string, kTimingCheckFieldCount> texts = initialTexts();
  // Why a field's text is refused; the check waits until none is.
  std::array<std::optional<std::string>, kTimingCheckFieldCount> problems{};
  TimingLimits limits;  // its window is the chart's, `timeRange`
  bool sectionOpen = false;
  // What the section shows now, as last handed to the window.
  std::optional<TimingCheckView> shown;

  static std::array<std::string, kTimingCheckFieldCount> initialTexts();
};

// The limits as the check takes them: the section's, with the chart's window.
TimingLimits timingLimits(const AppState& state);

// The section's lines for a check (none while a field is refused or before the first
// firing times).
TimingCheckView timingCheckView(const AppState& state, const TimingCheck* check);

// A field typed into: its value is taken when it reads, or its problem shown.
void setTimingCheckFieldText(AppState& state, TimingCheckField id, std::string text);

// Shows the section's lines when the section is open and they differ from what it
// shows: run after every change the check follows. Costs nothing while it is closed.
void followTimingCheck(AppState& state, UiPort& ui);

// A click on line `line` of the section: its holes become the holes picked on the chart,
// ringed on the plan, and the chart's bars show no selection. False for a line without
// holes; the caller redraws.
bool ringTimingCheckLine(AppState& state, UiPort& ui, std::size_t line);

// The monitoring points as the plan draws them: each with its prediction while the
// section is open and the check has one.
struct MonitorMarkData {
  const MonitorPoint* point = nullptr;
  std::optional<double> ppv;
  bool over = false;
};
std::vector<MonitorMarkData> monitorMarks(const AppState& state);

// The "Monitor" tool's dialog: the name offered next, the position clicked (or empty
// fields to type it into) and the default limit.
inline constexpr std::string_view kMonitorFormID = "monitorPopup";
// The title of what refuses a monitoring point.
inline constexpr std::string_view kMonitorPointTitle = "Monitoring Point";
Form monitorForm(const MonitorStore& points, std::optional<PlanPoint> clicked);
// The point the answer describes, or the refusal to show, checked field by field in
// the dialog's order.
std::variant<MonitorPoint, FieldRefusal> monitorFromAnswer(const FormAnswer& answer,
                                                           const MonitorStore& points);

// The point whose mark lies nearest to a world position within `reach` metres: what a
// click of the removal tool picks.
std::optional<std::size_t> monitorNear(const MonitorStore& points, PlanPoint at, double reach);

}  // namespace pelta
