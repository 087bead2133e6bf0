#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/app_state.h"
#include "design/field_refusal.h"
#include "design/hole_placement.h"
#include "design/hole_sliders.h"
#include "design/measurements.h"
#include "drawing/drawing_tools.h"

namespace pelta {

// The user's actions on the design, each as a value: what the action names (holes by
// handle, entries as the dialog took them), never a pointer into the state. The
// window's tools and the edit list's operations make the same values and carry them
// out through Controller::execute, which records what they change as one step that
// can be undone, runs the time refresh and saves where the program saves.

// "Confirm" on the add-hole dialog, the entries checked, for a hole at `collar`.
struct AddHoleCommand {
  AddHoleEntries entries;
  PlanPoint collar;
};

// "Confirm" on the add-pattern dialog, the entries checked.
struct AddPatternCommand {
  AddPatternEntries entries;
};

// The blast-name dialog confirmed for a hole, the name checked and trimmed.
struct EditBlastNameCommand {
  HoleHandle hole;
  std::string name;
  bool applyToAll = true;
};

// The length dialog confirmed for a hole.
struct EditLengthCommand {
  HoleHandle hole;
  double length = 0;
};

// The type dialog confirmed for a hole.
struct EditTypeCommand {
  HoleHandle hole;
  std::string type;
};

// A recording dialog confirmed: a measured length or mass, or a comment, with its stamp.
struct MeasureCommand {
  HoleHandle hole;
  Measurement kind = Measurement::Length;
  double value = 0;     // length and mass
  std::string comment;  // comment
  std::string stamp;
};

// One move of a hole-editing slider. The easting, northing and elevation sliders move
// the selected hole, or else shift the multiple selection; the others set their
// property on the selected hole and then on the multiple selection, when `acts`.
struct SlideCommand {
  HoleSlider slider = HoleSlider::easting;
  double value = 0;
  std::optional<HoleHandle> selected;
  std::vector<HoleHandle> multiple;
  bool acts = true;
};

// The delete buttons. "Hole" and "Pattern" then save the hole list and read it back,
// whether a hole was named or not; "All" does not.
struct DeleteHoleCommand {
  std::optional<HoleHandle> hole;
  std::optional<std::int64_t> renumberFrom;  // renumber the hole's blast from here
};
struct DeletePatternCommand {
  std::optional<HoleHandle> hole;
};
struct DeleteAllCommand {};

// A tie of "Tie-in one by one:" (the same hole twice: a start hole) and a chain of
// "Tie-in all in a line:", with the delay and colour checked.
struct TieCommand {
  HoleHandle from;
  HoleHandle to;
  std::int64_t delay = 0;
  std::string colour;
};
struct TieLineCommand {
  HoleHandle from;
  HoleHandle to;
  double connectAmount = 1;
  std::int64_t delay = 0;
  std::string colour;
};

// A click with a drawing tool, its fields read and checked: one vertex at `at`.
struct DrawVertexCommand {
  DrawingKind kind = DrawingKind::Point;
  PlanPoint at;
  DrawingFields fields;
};

// A removal button on a picked vertex of the kind's store.
enum class DrawingRemoval { Point, Object, All };
struct RemoveDrawingCommand {
  DrawingKind kind = DrawingKind::Point;
  DrawingVertexRef vertex;
  DrawingRemoval removal = DrawingRemoval::Point;
};

// A file's holes or drawings, read, merged into the design; `source` names the file.
struct LoadHolesCommand {
  HoleList holes;
  std::string source;
};
struct LoadDrawingsCommand {
  DrawingStores drawings;
  std::string source;
};

// The hole list saved and read back, as before the playback starts.
struct ReadBackCommand {};

// A monitoring point placed (its name, position and limit checked as it is carried
// out) or removed by name.
struct AddMonitorCommand {
  MonitorPoint point;
};
struct RemoveMonitorCommand {
  std::string name;
};

// "Recover the previous design": the design the start-up question's Cancel set aside,
// read from the store, added to the design as a file is (holes, drawings and monitoring
// points at once). A point whose name is taken is renamed "name (2)", "name (3)", ...
struct RecoverDesignCommand {
  HoleList holes;
  DrawingStores drawings;
  std::vector<MonitorPoint> monitors;
};
// The label of its step.
inline constexpr std::string_view kRecoverDesignLabel = "recover the previous design";

using Command =
    std::variant<AddHoleCommand, AddPatternCommand, EditBlastNameCommand, EditLengthCommand,
                 EditTypeCommand, MeasureCommand, SlideCommand, DeleteHoleCommand,
                 DeletePatternCommand, DeleteAllCommand, TieCommand, TieLineCommand,
                 DrawVertexCommand, RemoveDrawingCommand, LoadHolesCommand, LoadDrawingsCommand,
                 ReadBackCommand, AddMonitorCommand, RemoveMonitorCommand, RecoverDesignCommand>;

// What carrying a command out did.
struct CommandOutcome {
  // The check that refused it; nothing was changed then.
  std::optional<FieldRefusal> refused;
  // The name of its step ("delete pattern North"), also when it changed nothing.
  std::string label;
  // Whether it changed the design.
  bool changed = false;
  // The failure of the time refresh that followed, if any.
  std::optional<std::string> refreshFailure;
};

// Whether the hole list is saved and read back after the command.
bool readsBackHoles(const Command& command);

// What the command does to the design (changed only through its stores, so that the
// changes are recorded) and to the session (picks, the drawing tools, the view).
// Returns the step's label, or the refusal: the caller then undoes what was recorded.
struct CommandRun {
  std::optional<FieldRefusal> refused;
  std::string label;
};
CommandRun runCommand(Design& design, AppState& state, const Command& command);

// The hole of `hole`'s key in the refusal and label texts.
std::string holeKeyText(const HoleStore& points, HoleHandle hole);

}  // namespace pelta
