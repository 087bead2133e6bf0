#include "app/hole_design_forms.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "model/number_text.h"

namespace pelta {

namespace {

using Json = nlohmann::ordered_json;

// The stored settings as an object; nothing stored, or anything but a JSON object,
// remembers nothing.
Json settingsObject(std::optional<std::string_view> stored) {
  if (!stored) return Json::object();
  Json parsed = Json::parse(stored->begin(), stored->end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return Json::object();
  return parsed;
}

void remember(const Json& settings, const char* member, std::string& field) {
  const auto it = settings.find(member);
  if (it != settings.end() && it->is_string()) field = it->get<std::string>();
}

void remember(const Json& settings, const char* member, bool& field) {
  const auto it = settings.find(member);
  if (it != settings.end() && it->is_boolean()) field = it->get<bool>();
}

void remember(const Json& settings, const char* member, double& field) {
  const auto it = settings.find(member);
  if (it != settings.end() && it->is_number()) field = it->get<double>();
}

// A number as the settings keep it: whole values without a fraction.
Json jsonNumber(double value) {
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < kExactIntegers) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

std::string settingsText(const Json& settings) {
  return settings.dump(-1, ' ', false, Json::error_handler_t::replace);
}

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

AddHoleEntries rememberedAddHoleEntries(std::optional<std::string_view> stored,
                                        std::string_view blastNameValue) {
  const Json settings = settingsObject(stored);
  AddHoleEntries shown;
  shown.blastName = std::string(blastNameValue);
  remember(settings, "blastName", shown.blastName);
  remember(settings, "useCustomHoleID", shown.useCustomHoleID);
  remember(settings, "customHoleID", shown.customHoleID);
  remember(settings, "elevation", shown.elevation);
  remember(settings, "diameter", shown.diameter);
  remember(settings, "type", shown.type);
  remember(settings, "length", shown.length);
  remember(settings, "angle", shown.angle);
  remember(settings, "bearing", shown.bearing);
  return shown;
}

AddPatternEntries rememberedAddPatternEntries(std::optional<std::string_view> stored,
                                              std::string_view blastNameValue,
                                              const PlanPoint& start) {
  const Json settings = settingsObject(stored);
  AddPatternEntries shown;
  shown.blastName = std::string(blastNameValue);
  remember(settings, "blastName", shown.blastName);
  remember(settings, "offset", shown.offsetText);
  remember(settings, "nameTypeIsNumerical", shown.nameTypeIsNumerical);
  remember(settings, "rowOrientation", shown.rowOrientation);
  remember(settings, "z", shown.z);
  remember(settings, "diameter", shown.diameter);
  remember(settings, "type", shown.type);
  remember(settings, "angle", shown.angle);
  remember(settings, "bearing", shown.bearing);
  remember(settings, "length", shown.length);
  remember(settings, "burden", shown.burden);
  remember(settings, "spacing", shown.spacing);
  remember(settings, "rows", shown.rows);
  remember(settings, "holesPerRow", shown.holesPerRow);
  shown.offset = readLeadingDecimal(shown.offsetText);
  // The start point always comes from the click.
  shown.x = start.x;
  shown.y = start.y;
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

std::string addHoleSettingsText(const AddHoleEntries& entries) {
  Json settings = Json::object();
  settings["blastName"] = entries.blastName;
  settings["useCustomHoleID"] = entries.useCustomHoleID;
  settings["customHoleID"] = entries.customHoleID;
  settings["elevation"] = jsonNumber(entries.elevation);
  settings["diameter"] = jsonNumber(entries.diameter);
  settings["type"] = entries.type;
  settings["length"] = jsonNumber(entries.length);
  settings["angle"] = jsonNumber(entries.angle);
  settings["bearing"] = jsonNumber(entries.bearing);
  return settingsText(settings);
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

std::string addPatternSettingsText(const AddPatternEntries& entries) {
  Json settings = Json::object();
  settings["blastName"] = entries.blastName;
  settings["offset"] = entries.offsetText;
  settings["nameTypeIsNumerical"] = entries.nameTypeIsNumerical;
  settings["rowOrientation"] = jsonNumber(entries.rowOrientation);
  settings["x"] = jsonNumber(entries.x);
  settings["y"] = jsonNumber(entries.y);
  settings["z"] = jsonNumber(entries.z);
  settings["diameter"] = jsonNumber(entries.diameter);
  settings["type"] = entries.type;
  settings["angle"] = jsonNumber(entries.angle);
  settings["bearing"] = jsonNumber(entries.bearing);
  settings["length"] = jsonNumber(entries.length);
  settings["burden"] = jsonNumber(entries.burden);
  settings["spacing"] = jsonNumber(entries.spacing);
  settings["rows"] = jsonNumber(entries.rows);
  settings["holesPerRow"] = jsonNumber(entries.holesPerRow);
  return settingsText(settings);
}

PlanPoint patternStartFromClick(const PlanPoint& click) {
  // To the millimetre, halves away from zero as the fixed decimals round.
  return {readLeadingDecimal(fixedDecimals(click.x, 3)),
          readLeadingDecimal(fixedDecimals(click.y, 3))};
}

}  // namespace pelta
