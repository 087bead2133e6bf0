#pragma once

#include <string>
#include <string_view>

#include "app/hole_edit_tools.h"
#include "app/tool_context.h"
#include "design/measurements.h"

namespace pelta {

class Controller;
class EditMembers;

// A click in "Record Length with dialog", "Record Mass with dialog" or "Record
// Comment with dialog": a hole hit becomes the selected hole, outside multiple
// selection, and its recording dialog opens; a miss only leaves the selection
// cleared.
void handleMeasuredLengthClick(ToolContext& tool, const ToolPick& pick);
void handleMeasuredMassClick(ToolContext& tool, const ToolPick& pick);
void handleMeasuredCommentClick(ToolContext& tool, const ToolPick& pick);

// The recording dialogs: length and mass start at 0, the comment with the hole's
// comment.
inline constexpr std::string_view kMeasuredLengthFormID = "measuredLengthPopup";
inline constexpr std::string_view kMeasuredMassFormID = "measuredMassPopup";
inline constexpr std::string_view kMeasuredCommentFormID = "measuredCommentPopup";
Form measurementForm(Measurement kind, const BlastHole& hole);

// "Confirm": the value read from the dialog (a length or mass as its number field
// reads; a comment as typed) is recorded with the stamp. A length or mass that is not
// a number or is below 0, and a comment the files cannot carry, are refused, and the
// dialog opens again with what was typed.
Confirmation confirmMeasurement(ToolContext& tool, HoleHandle hole, Measurement kind,
                                const FormAnswer& answer, std::string_view stamp);

// The dialog of `kind` for a picked hole, stamped when it is confirmed.
void measurementPopup(ToolContext& tool, HoleHandle hole, Measurement kind);

// {"op": "measure", "hole": KEY, "length"|"mass"|"comment": V, "at": "YYYY-MM-DDTHH:MM:SS"}:
// `at` is local time and defaults to the clock's now.
void measureEdit(Controller& controller, EditMembers& members);

}  // namespace pelta
