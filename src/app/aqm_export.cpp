/*
 * Drives the AQM export dialog's data from opening to file. aqmExportDefaults fills the entries
 * from the first hole's blast name and then overrides them with whatever the stored settings
 * remember; aqmExportForm shows them; aqmExportFieldsFromAnswer reads the confirmed form back;
 * confirmAQMExport writes the settings, refuses bad entries through checkAQMEntries and
 * exportHoles, and finally builds the CSV text. The stored settings text is the state shared
 * between the opening and the confirming call: defaults read its members, and confirmation writes
 * the same member names back.
 */
#include "app/aqm_export.h"

#include <algorithm>
#include <vector>

#include "app/dialog_settings.h"
#include "app/export_blast.h"

namespace pelta {

namespace {

// A remembered text replaces the default only when it is not empty.
void rememberText(const DialogSettings& settings, std::string_view member, std::string& field) {
  // Passing "" as the fallback makes a missing member and an empty stored one look alike, so both
  // keep the default.
  std::string text = settings.text(member, "");
  if (!text.empty()) field = std::move(text);
}

// A remembered column order; a position that does not hold a known kind keeps the
// default of that column.
void rememberColumns(const DialogSettings& settings, AQMColumnOrder& columns) {
  const std::vector<std::optional<std::string>> names = settings.texts("columnOrderArray");
  // A stored list shorter than the eleven columns rewrites only its own positions: five stored
  // names change columns 1 to 5 and leave 6 to 11 at the default order; extra stored names are
  // ignored.
  const std::size_t count = std::min(names.size(), columns.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (!names[i]) continue;
    if (const std::optional<AQMColumn> column = aqmColumnFromName(*names[i])) columns[i] = *column;
  }
}

// A kind counts as written if it sits in any of the column positions, whichever and however many.
bool writes(const AQMExportFields& fields, AQMColumn kind) {
  return std::find(fields.columnOrder.begin(), fields.columnOrder.end(), kind) !=
         fields.columnOrder.end();
}

}  // namespace

// Index is zero-based: 0 gives "Column 1:".
std::string aqmColumnLabel(std::size_t columnIndex) {
  return "Column " + std::to_string(columnIndex + 1) + ":";
}

// Index 10 gives "column11Dropdown"; aqmExportFieldsFromAnswer reads each choice back by this same
// id, so the two must stay in step.
std::string aqmColumnFieldID(std::size_t columnIndex) {
  return "column" + std::to_string(columnIndex + 1) + "Dropdown";
}

Form aqmExportForm(const AQMExportFields& shown, std::span<const std::string> blasts) {
  Form form{.id = std::string(kAQMFormID), .title = std::string(kAQMDialogTitle)};
  // With no field from exportBlastField the form simply has no Blast list and the text fields come
  // first.
  if (std::optional<FormField> blast = exportBlastField(blasts, shown.blast)) {
    form.fields.push_back(std::move(*blast));
  }
  form.fields.insert(
      form.fields.end(),
      {
          textField("fileName", kAQMFileNameLabel, shown.fileName),
          textField("blastName", kAQMBlastNameLabel, shown.blastName),
          textField("patternName", kAQMPatternNameLabel, shown.patternName),
          textField("materialType", kAQMMaterialTypeLabel, shown.materialType),
          textField("instruction", kAQMInstructionLabel, shown.instruction),
          helpLine("columnsLine", kAQMColumnsLine),
          checkBoxField("useHoleTypeAsInstruction", kAQMUseHoleTypeLabel,
                        shown.useHoleTypeAsInstruction),
          checkBoxField("writeIgnoreColumn", kAQMWriteIgnoreLabel, shown.writeIgnoreColumn),
      });
  // Each list's selected index is the column's enumeration value, so kAQMColumnNames must list the
  // kinds in enumeration order for the cast back in aqmExportFieldsFromAnswer to hold.
  const std::vector<std::string> kinds(kAQMColumnNames.begin(), kAQMColumnNames.end());
  for (std::size_t i = 0; i < kAQMColumnCount; ++i) {
    form.fields.push_back(choiceField(aqmColumnFieldID(i), aqmColumnLabel(i), kinds,
                                      static_cast<std::size_t>(shown.columnOrder[i])));
  }
  return form;
}

AQMExportFields aqmExportFieldsFromAnswer(const FormAnswer& answer,
                                          std::span<const std::string> blasts) {
  AQMExportFields fields;
  fields.blast = exportBlastFromAnswer(blasts, answer);
  fields.fileName = answer.text("fileName");
  fields.blastName = answer.text("blastName");
  fields.patternName = answer.text("patternName");
  fields.materialType = answer.text("materialType");
  fields.instruction = answer.text("instruction");
  fields.useHoleTypeAsInstruction = answer.checked("useHoleTypeAsInstruction");
  fields.writeIgnoreColumn = answer.checked("writeIgnoreColumn");
  for (std::size_t i = 0; i < kAQMColumnCount; ++i) {
    // The lists offer the kinds in the order of the enumeration.
    const std::size_t chosen = answer.choice(aqmColumnFieldID(i));
    // A choice outside the names, such as 12 with twelve kinds, leaves that position at its
    // default kind, since `fields` starts from the default order.
    if (chosen < kAQMColumnNames.size()) fields.columnOrder[i] = static_cast<AQMColumn>(chosen);
  }
  return fields;
}

std::optional<AQMExportFields> aqmExportDefaults(const HoleList& points,
                                                 std::optional<std::string_view> storedSettings) {
  if (points.empty()) return std::nullopt;
  AQMExportFields fields;
  // Safe only after the empty check above; a first hole of blast "North1" gives file name
  // "North1_AQM" and blast and pattern names "North1".
  const std::string blast = points.front().entityName.str();
  fields.fileName = blast + "_AQM";
  fields.blastName = blast;
  fields.patternName = blast;
  fields.blast = defaultExportBlast(points);
  // Read after the defaults are set so each remembered member overrides them.
  const DialogSettings settings(storedSettings);
  rememberText(settings, "fileNameValue", fields.fileName);
  rememberText(settings, "blastName", fields.blastName);
  rememberText(settings, "patternName", fields.patternName);
  rememberText(settings, "materialType", fields.materialType);
  rememberText(settings, "instruction", fields.instruction);
  // The current value is the fallback, so a missing flag keeps the defaults: false for hole type,
  // true for ignore columns.
  fields.useHoleTypeAsInstruction =
      settings.flag("useHoleTypeAsInstruction", fields.useHoleTypeAsInstruction);
  fields.writeIgnoreColumn = settings.flag("writeIgnoreColumn", fields.writeIgnoreColumn);
  rememberColumns(settings, fields.columnOrder);
  return fields;
}

std::optional<DialogError> checkAQMEntries(const AQMExportFields& fields) {
  // Instruction text reaches the file only through an Instruction column and only when the hole
  // type is not written in its place; otherwise a comma in it is allowed.
  const bool instructionWritten =
      writes(fields, AQMColumn::Instruction) && !fields.useHoleTypeAsInstruction;
  // The entries refer to the strings inside `fields`, so they are valid only for this call.
  const struct {
    std::string_view label;
    const std::string& value;
    bool written;
  } entries[] = {
      {kAQMBlastNameLabel, fields.blastName, writes(fields, AQMColumn::Blast)},
      {kAQMPatternNameLabel, fields.patternName, writes(fields, AQMColumn::Pattern)},
      {kAQMMaterialTypeLabel, fields.materialType, writes(fields, AQMColumn::MaterialType)},
      {kAQMInstructionLabel, fields.instruction, instructionWritten},
  };
  for (const auto& entry : entries) {
    // E.g. material "Rock, soft" with a MaterialType column is refused, while the same text with
    // no such column passes; the first refusal in dialog order is returned.
    if (!entry.written || entry.value.find_first_of(",\n\r") == std::string::npos) continue;
    const std::string label(entry.label);
    return DialogError{"Invalid " + label,
                       label +
                           " cannot contain a comma or a line break: the AQM file separates "
                           "its columns with commas and cannot quote them.",
                       std::string(kErrorButton)};
  }
  return std::nullopt;
}

AQMConfirmation confirmAQMExport(const AQMExportFields& fields, const HoleList& points,
                                 std::optional<std::string_view> storedSettings) {
  AQMConfirmation result;
  // Settings are built before any check so `settingsText` is filled even when the outcome is an
  // error, letting the caller store it every time.
  DialogSettings settings(storedSettings);
  settings.setText("fileNameValue", fields.fileName);
  settings.setText("blastName", fields.blastName);
  settings.setText("patternName", fields.patternName);
  settings.setText("materialType", fields.materialType);
  settings.setText("instruction", fields.instruction);
  settings.setFlag("useHoleTypeAsInstruction", fields.useHoleTypeAsInstruction);
  settings.setFlag("writeIgnoreColumn", fields.writeIgnoreColumn);
  std::vector<std::string> columns;
  // Columns are stored by name, which rememberColumns maps back through aqmColumnFromName.
  for (const AQMColumn column : fields.columnOrder) columns.emplace_back(aqmColumnName(column));
  settings.setTexts("columnOrderArray", columns);
  result.settingsText = settings.json();

  // An empty file name is refused before any text entry, with no message body.
  if (fields.fileName.empty()) {
    result.outcome =
        DialogError{std::string(kFileNameErrorTitle), "", std::string(kFileNameErrorButton)};
    return result;
  }
  if (std::optional<DialogError> refused = checkAQMEntries(fields)) {
    result.outcome = std::move(*refused);
    return result;
  }
  const std::variant<DialogError, ExportHoles> holes = exportHoles(points, fields.blast);
  if (const auto* refused = std::get_if<DialogError>(&holes)) {
    result.outcome = *refused;
    return result;
  }
  AQMTexts texts;
  texts.blastName = fields.blastName;
  texts.patternName = fields.patternName;
  texts.materialType = fields.materialType;
  texts.instruction = fields.instruction;
  texts.useHoleTypeAsInstruction = fields.useHoleTypeAsInstruction;
  texts.writeIgnoreColumn = fields.writeIgnoreColumn;
  texts.columnOrder = fields.columnOrder;
  // The entry gets ".aqm" appended: "North1_AQM" becomes "North1_AQM.aqm".
  result.outcome = ExportFile{fields.fileName + ".aqm",
                              convertPointsToAQMCSV(std::get<ExportHoles>(holes).holes(), texts)};
  return result;
}

}  // namespace pelta
