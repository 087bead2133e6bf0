#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "app/export_dialog.h"
#include "app/tool_context.h"

namespace pelta {

class Controller;
class EditMembers;

// Moves the pick stage of the tie tools on by one picked hole: the first hole of a
// tie (`firstSelectedHole`), then the second (`secondSelectedHole`, the first cleared),
// then the first of the next tie. The same hole picked twice is the second hole of a
// tie from itself.
void advanceTiePickStage(AppState& state, HoleHandle hole);

// The tie delay of a "Delay:" field text, or the message that refuses it: a text that
// does not begin with a whole number ties nothing.
std::variant<DialogError, std::int64_t> readTieDelay(std::string_view delayText);

// "Tie-in one by one:": the hole at `target` is tied from the hole at `source` (the same
// hole: it becomes a start hole) with the delay and colour; its earlier tie is
// replaced. Positions are in the hole list; `colour` is stored as given.
void tieHoles(HoleStore& points, std::size_t source, std::size_t target, std::int64_t delay,
              std::string_view colour);

// "Tie-in all in a line:": the holes of the corridor of half-width `connectAmount` from
// `source` to `end` are chained in order of distance from the source, each tied from
// the one before it with the delay and colour. The source keeps its own tie.
void tieLine(HoleStore& points, std::size_t source, std::size_t end, double connectAmount,
             std::int64_t delay, std::string_view colour);

// A click in "Tie-in one by one:" or "Tie-in all in a line:". A miss changes nothing.
// A hit with no tie pending makes the hole the pending source (the first of the pick
// stage, the selected hole). A hit with a source pending ties with the panel's delay
// and colour, selects the hole, runs the time refresh and redraws; a delay field that
// does not begin with a whole number ties nothing, says so, and leaves the source
// pending.
void handleConnectorClick(ToolContext& tool, const ToolPick& pick);

// The edits "tie" and "tieLine" of an edit list, as the two tools make them: members
// "from" and "to" (hole keys), "delay" (the "Delay:" field's text, or a number),
// "colour" ("#RRGGBB" in either case) and, for "tieLine", "connectDistance" (metres, as
// the "Connect Distance" slider holds it). Members left out take the panel's defaults.
void tieEdit(Controller& controller, EditMembers& members);
void tieLineEdit(Controller& controller, EditMembers& members);

}  // namespace pelta
