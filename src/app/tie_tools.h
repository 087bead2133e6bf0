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
// does not begin with a whole number, or begins with one below 0, ties nothing.
std::variant<DialogError, std::int64_t> readTieDelay(std::string_view delayText);

// The delay and colour a tie takes, from the panel's "Delay:" text and colour (or an
// edit's members): the message that refuses the first that cannot be used, or both.
struct TieSettings {
  std::int64_t delay = 0;
  std::string colour;  // "#" and six upper-case hexadecimal digits
};
std::variant<DialogError, TieSettings> readTieSettings(std::string_view delayText,
                                                       std::string_view colourText);

// A click in "Tie-in one by one:" or "Tie-in all in a line:". A miss changes nothing.
// A hit with no tie pending makes the hole the pending source (the first of the pick
// stage, the selected hole). A hit with a source pending ties with the panel's delay
// and colour (TieCommand or TieLineCommand) and selects the hole. A delay or colour
// that cannot be used ties nothing, says so, and clears the picks: the tool starts
// over.
void handleConnectorClick(ToolContext& tool, const ToolPick& pick);

// The edits "tie" and "tieLine" of an edit list, as the two tools make them: members
// "from" and "to" (hole keys), "delay" (the "Delay:" field's text, or a number),
// "colour" ("#RRGGBB" in either case) and, for "tieLine", "connectDistance" (metres, as
// the "Connect Distance" slider holds it). Members left out take the panel's defaults.
void tieEdit(Controller& controller, EditMembers& members);
void tieLineEdit(Controller& controller, EditMembers& members);

}  // namespace pelta
