/*
 * Turns a click in one of the three recording tools, or a "measure" entry of an edit list, into a
 * MeasureCommand on one hole. The click path selects the hit hole, builds the dialog with
 * measurementForm and confirms it through confirmMeasurement. The edit path builds the same form's
 * initial answer, puts the given text into its one field and runs the same confirmation, so both
 * paths pass the same checks. measurementField supplies the field id that the form writes and the
 * confirmation reads back, so the two must agree.
 */
#include "app/measurement_tools.h"

#include "app/controller.h"
#include "app/edit_list.h"

namespace pelta {

namespace {

// Each recording dialog's field: its id, label and hint.
struct MeasurementField {
  // The key the answer is stored and read under; measurementForm and confirmMeasurement both take
  // it from measurementField, so they cannot drift apart.
  std::string_view id;
  std::string_view label;
  std::string_view hint;
};

// Comment is reached by falling out of the switch, so any kind other than Length or Mass gets the
// comment field.
MeasurementField measurementField(Measurement kind) {
  switch (kind) {
    case Measurement::Length:
      return {"measuredLength", "Length", "Length"};
    case Measurement::Mass:
      return {"measuredMass", "Mass", "Mass"};
    case Measurement::Comment:
      break;
  }
  return {"measuredComment", "Record Comment", "Comment"};
}

// Yields no hole, and so no dialog, while multiple selection is on or when the click hit no hole.
// Otherwise the hit hole becomes the selected hole and a redraw is requested before the dialog
// opens, so the highlight shows behind it.
HoleRef selectHoleToRecord(ToolContext& tool, const ToolPick& pick) {
  AppState& state = tool.state();
  if (state.modes.selectionMode || !pick.hole) return std::nullopt;
  state.selectedHole = pick.hole;
  tool.redraw();
  return pick.hole;
}

void recordOnClick(ToolContext& tool, const ToolPick& pick, Measurement kind) {
  if (const HoleRef picked = selectHoleToRecord(tool, pick)) measurementPopup(tool, *picked, kind);
}

}  // namespace

void handleMeasuredLengthClick(ToolContext& tool, const ToolPick& pick) {
  recordOnClick(tool, pick, Measurement::Length);
}

void handleMeasuredMassClick(ToolContext& tool, const ToolPick& pick) {
  recordOnClick(tool, pick, Measurement::Mass);
}

void handleMeasuredCommentClick(ToolContext& tool, const ToolPick& pick) {
  recordOnClick(tool, pick, Measurement::Comment);
}

// The title carries the hole's id so the user sees which hole is being recorded. Length and Mass
// start at "0" in a number field. Comment starts from the hole's current comment and takes focus,
// so an existing comment is edited rather than retyped.
Form measurementForm(Measurement kind, const BlastHole& hole) {
  const MeasurementField f = measurementField(kind);
  const std::string id = hole.holeID.str();
  Form form;
  switch (kind) {
    case Measurement::Length:
      form.id = kMeasuredLengthFormID;
      form.title = "Record the measured length of hole. Hole: " + id + " ?";
      break;
    case Measurement::Mass:
      form.id = kMeasuredMassFormID;
      form.title = "Record the measured mass of hole (kg/lb) Hole: " + id + " ?";
      break;
    case Measurement::Comment:
      form.id = kMeasuredCommentFormID;
      form.title = "Record a comment on the hole \"" + id + "\" ?";
      break;
  }
  FormField field = textField(std::string(f.id), f.label,
                              kind == Measurement::Comment ? hole.measuredComment.str() : "0");
  field.hint = f.hint;
  if (kind == Measurement::Comment) {
    field.focus = true;
  } else {
    field.kind = FieldKind::Number;
  }
  form.fields.push_back(std::move(field));
  return form;
}

// A comment is checked by commentRefusal before anything runs, and a refused comment returns
// without executing a command. For length and mass the number is read as the field gives it, and
// any refusal comes back in the outcome of executing the command.
Confirmation confirmMeasurement(ToolContext& tool, HoleHandle hole, Measurement kind,
                                const FormAnswer& answer, std::string_view stamp) {
  const std::string_view field = measurementField(kind).id;
  // Value 0 and an empty comment are placeholders; only the member matching `kind` is filled
  // below, and the stamp is copied in.
  MeasureCommand command{hole, kind, 0, "", std::string(stamp)};
  if (kind == Measurement::Comment) {
    if (std::optional<FieldRefusal> refused = commentRefusal(answer.text(field))) {
      return {std::move(refused), true};
    }
    command.comment = answer.text(field);
  } else {
    command.value = answer.number(field);
  }
  return {tool.execute(command).refused, true};
}

// If the handle no longer finds a hole, no dialog opens.
void measurementPopup(ToolContext& tool, HoleHandle hole, Measurement kind) {
  const BlastHole* picked = tool.state().points.find(hole);
  if (!picked) return;
  askAndConfirm(tool.ui(), measurementForm(kind, *picked), [&](const FormAnswer& answer) {
    // Stamped when "Confirm" is pressed.
    return confirmMeasurement(tool, hole, kind, answer, setMeasuredDate(tool.now()));
  });
}

// Every member is read before refuseUnread, so only unknown members are refused there. Exactly one
// of length, mass and comment must be present. For example, giving both "length" and "mass" finds
// a second entry after `value` is already set and throws. The time comes from "at" when it is
// given and parses, and from the controller's clock otherwise.
void measureEdit(Controller& controller, EditMembers& members) {
  ToolContext tool = controller.toolContext();
  const AppState& state = tool.state();
  const std::size_t at = members.hole("hole", state.points);
  const std::pair<Measurement, std::optional<std::string>> given[] = {
      {Measurement::Length, members.fieldText("length")},
      {Measurement::Mass, members.fieldText("mass")},
      {Measurement::Comment, members.fieldText("comment")},
  };
  const std::optional<std::string> when = members.text("at");
  members.refuseUnread();
  const std::pair<Measurement, std::optional<std::string>>* value = nullptr;
  for (const auto& entry : given) {
    if (!entry.second) continue;
    if (value) throw EditRefused("give one of the members \"length\", \"mass\" or \"comment\"");
    value = &entry;
  }
  if (!value) throw EditRefused("give one of the members \"length\", \"mass\" or \"comment\"");
  std::string stamp;
  if (when) {
    const std::optional<LocalDateTime> local = readLocalDateTime(*when);
    if (!local) {
      throw EditRefused("the member \"at\" must be a local date and time as YYYY-MM-DDTHH:MM:SS");
    }
    stamp = measuredDateText(*local);
  } else {
    stamp = setMeasuredDate(controller.now());
  }
  const Measurement kind = value->first;
  // Starting from the form's initial answer keeps every other field at its dialog default; only
  // the chosen field is replaced with the given text.
  FormAnswer answer = initialAnswer(measurementForm(kind, state.points[at]));
  answer.setText(measurementField(kind).id, *value->second);
  // The same confirmation as the dialog's "Confirm", so an edit is refused for exactly what the
  // dialog would refuse.
  refuseEdit(confirmMeasurement(tool, state.points.handleAt(at), kind, answer, stamp));
}

}  // namespace pelta
