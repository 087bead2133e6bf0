#include "app/hole_design_forms.h"

#include <cmath>

#include "model/number_text.h"

namespace pelta {

namespace {

FormField withHint(FormField field, std::string_view hint, double step = 0) {
  field.hint = std::string(hint);
  field.step = step;
  return field;
}

FormField numberField(std::string id, std::string_view label, double value, std::string_view hint,
                      double step = 0) {
  FormField field = textField(std::move(id), label, numberText(value));
  field.kind = FieldKind::Number;
  return withHint(std::move(field), hint, step);
}

}  // namespace

AddHoleEntries rememberedAddHoleEntries(const DialogSettings& stored,
                                        std::string_view blastNameValue) {
  AddHoleEntries shown;
  shown.blastName = stored.text("blastName", blastNameValue);
  shown.useCustomHoleID = stored.flag("useCustomHoleID", shown.useCustomHoleID);
  shown.customHoleID = stored.text("customHoleID", shown.customHoleID);
  shown.elevation = stored.number("elevation", shown.elevation);
  shown.diameter = stored.number("diameter", shown.diameter);
  shown.type = stored.text("type", shown.type);
  shown.length = stored.number("length", shown.length);
  shown.angle = stored.number("angle", shown.angle);
  shown.bearing = stored.number("bearing", shown.bearing);
  return shown;
}

AddPatternEntries rememberedAddPatternEntries(const DialogSettings& stored,
                                              std::string_view blastNameValue,
                                              const PlanPoint& start) {
  AddPatternEntries shown;
  shown.blastName = stored.text("blastName", blastNameValue);
  shown.offsetText = stored.text("offset", shown.offsetText);
  shown.offset = readLeadingDecimal(shown.offsetText);
  shown.nameTypeIsNumerical = stored.flag("nameTypeIsNumerical", shown.nameTypeIsNumerical);
  shown.rowOrientation = stored.number("rowOrientation", shown.rowOrientation);
  // The start point always comes from the click.
  shown.x = start.x;
  shown.y = start.y;
  shown.z = stored.number("z", shown.z);
  shown.diameter = stored.number("diameter", shown.diameter);
  shown.type = stored.text("type", shown.type);
  shown.angle = stored.number("angle", shown.angle);
  shown.bearing = stored.number("bearing", shown.bearing);
  shown.length = stored.number("length", shown.length);
  shown.burden = stored.number("burden", shown.burden);
  shown.spacing = stored.number("spacing", shown.spacing);
  shown.rows = static_cast<double>(stored.integer("rows", static_cast<std::int64_t>(shown.rows)));
  shown.holesPerRow = static_cast<double>(
      stored.integer("holesPerRow", static_cast<std::int64_t>(shown.holesPerRow)));
  return shown;
}

Form addHoleForm(const AddHoleEntries& shown) {
  FormField customID =
      withHint(textField("customHoleID", "Hole ID", shown.customHoleID), "Custom Hole ID");
  customID.enabledBy = "useCustomHoleID";
  return Form{.id = std::string(kAddHoleFormID),
              .title = "Add a hole to the Pattern?",
              .fields = {
                  withHint(textField("blastName", "Blast Name", shown.blastName), "Blast Name"),
                  checkBoxField("useCustomHoleID", "Use Custom Hole ID", shown.useCustomHoleID),
                  std::move(customID),
                  numberField("elevation", "Start Z", shown.elevation, "Elevation"),
                  numberField("diameter", "Diameter", shown.diameter, "Diameter", 1),
                  withHint(textField("type", "Type", shown.type), "Type"),
                  numberField("length", "Length", shown.length, "Length"),
                  numberField("angle", "Angle", shown.angle, "Angle"),
                  numberField("bearing", "Bearing", shown.bearing, "Bearing"),
              }};
}

AddHoleEntries addHoleEntriesFromAnswer(const FormAnswer& answer) {
  AddHoleEntries entries;
  entries.blastName = answer.text("blastName");
  entries.useCustomHoleID = answer.checked("useCustomHoleID");
  entries.customHoleID = answer.text("customHoleID");
  entries.elevation = answer.number("elevation");
  entries.diameter = answer.number("diameter");
  entries.type = answer.text("type");
  entries.length = answer.number("length");
  entries.angle = answer.number("angle");
  entries.bearing = answer.number("bearing");
  return entries;
}

DialogSettings addHoleSettings(const AddHoleEntries& entries) {
  DialogSettings settings;
  settings.setText("blastName", entries.blastName);
  settings.setFlag("useCustomHoleID", entries.useCustomHoleID);
  settings.setText("customHoleID", entries.customHoleID);
  settings.setNumber("elevation", entries.elevation);
  settings.setNumber("diameter", entries.diameter);
  settings.setText("type", entries.type);
  settings.setNumber("length", entries.length);
  settings.setNumber("angle", entries.angle);
  settings.setNumber("bearing", entries.bearing);
  return settings;
}

Form addPatternForm(const AddPatternEntries& shown) {
  FormField offset =
      withHint(textField("offset", "Offset", shown.offsetText), "SpacingOffset", 0.1);
  offset.kind = FieldKind::Number;
  return Form{
      .id = std::string(kAddPatternFormID),
      .title = "Add a Pattern?",
      .fields = {
          withHint(textField("blastName", "Blast Name", shown.blastName), "Blast Name"),
          checkBoxField("nameTypeIsNumerical", "Numerical Names", shown.nameTypeIsNumerical),
          numberField("rowOrientation", "Orientation", shown.rowOrientation, "rowOrientation", 0.1),
          numberField("x", "Start X", shown.x, "X"),
          numberField("y", "Start Y", shown.y, "Y"),
          numberField("z", "Start Z", shown.z, "Z"),
          numberField("diameter", "Diameter", shown.diameter, "Diameter", 1),
          withHint(textField("type", "Type", shown.type), "Type"),
          numberField("angle", "Angle", shown.angle, "Angle", 1),
          numberField("bearing", "Bearing", shown.bearing, "Bearing", 0.1),
          numberField("length", "Length", shown.length, "Length", 0.1),
          std::move(offset),
          helpLine("offsetInformation", "Offset Information:"),
          helpLine("offsetChoices", "Staggered = -0.5 or 0.5, Square = -1, 0, 1"),
          numberField("burden", "Burden", shown.burden, "Burden", 0.1),
          numberField("spacing", "Spacing", shown.spacing, "Spacing", 0.1),
          numberField("rows", "Rows", shown.rows, "Rows", 1),
          numberField("holesPerRow", "Holes Per Row", shown.holesPerRow, "Per Row", 1),
      }};
}

AddPatternEntries addPatternEntriesFromAnswer(const FormAnswer& answer) {
  AddPatternEntries entries;
  entries.blastName = answer.text("blastName");
  entries.nameTypeIsNumerical = answer.checked("nameTypeIsNumerical");
  entries.rowOrientation = answer.number("rowOrientation");
  entries.x = answer.number("x");
  entries.y = answer.number("y");
  entries.z = answer.number("z");
  entries.diameter = answer.number("diameter");
  entries.type = answer.text("type");
  entries.angle = answer.number("angle");
  entries.bearing = answer.number("bearing");
  entries.length = answer.number("length");
  entries.offsetText = answer.text("offset");
  entries.offset = answer.number("offset");
  entries.burden = answer.number("burden");
  entries.spacing = answer.number("spacing");
  entries.rows = answer.wholeNumber("rows");
  entries.holesPerRow = answer.wholeNumber("holesPerRow");
  return entries;
}

DialogSettings addPatternSettings(const AddPatternEntries& entries) {
  DialogSettings settings;
  settings.setText("blastName", entries.blastName);
  settings.setText("offset", entries.offsetText);
  settings.setFlag("nameTypeIsNumerical", entries.nameTypeIsNumerical);
  settings.setNumber("rowOrientation", entries.rowOrientation);
  settings.setNumber("x", entries.x);
  settings.setNumber("y", entries.y);
  settings.setNumber("z", entries.z);
  settings.setNumber("diameter", entries.diameter);
  settings.setText("type", entries.type);
  settings.setNumber("angle", entries.angle);
  settings.setNumber("bearing", entries.bearing);
  settings.setNumber("length", entries.length);
  settings.setNumber("burden", entries.burden);
  settings.setNumber("spacing", entries.spacing);
  // Checked to lie between 1 and 500.
  settings.setInteger("rows", static_cast<std::int64_t>(entries.rows));
  settings.setInteger("holesPerRow", static_cast<std::int64_t>(entries.holesPerRow));
  return settings;
}

PlanPoint patternStartFromClick(const PlanPoint& click) {
  // To the millimetre, halves away from zero as the fixed decimals round.
  return {readLeadingDecimal(fixedDecimals(click.x, 3)),
          readLeadingDecimal(fixedDecimals(click.y, 3))};
}

}  // namespace pelta
