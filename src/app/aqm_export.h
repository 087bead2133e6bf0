#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/export_dialog.h"
#include "app/form.h"
#include "formats/aqm_csv.h"
#include "model/blast_hole.h"

namespace pelta {

// The AQM export dialog, `saveAQMPopup`, as the controller drives it:
//   1. fields = aqmExportDefaults(points, stored text of "savedAQMPopupSettings");
//      nothing means the hole list is empty and the dialog does not open;
//   2. ask aqmExportForm(fields); "Cancel" ends it, nothing stored or written;
//   3. on "Confirm", result = confirmAQMExport(aqmExportFieldsFromAnswer(answer), points,
//      the same stored text); store result.settingsText under the key (always, also
//      when an entry is refused), then show the error or save the file.

inline constexpr std::string_view kAQMSettingsKey = "savedAQMPopupSettings";
inline constexpr std::string_view kAQMFormID = "saveAQMPopup";
inline constexpr std::string_view kAQMDialogTitle = "Export AQM file?";
inline constexpr std::string_view kAQMColumnsLine =
    "AQM file outputs Select the column order below:";

// The labels of the dialog's entries, in dialog order.
inline constexpr std::string_view kAQMFileNameLabel = "File Name";
inline constexpr std::string_view kAQMBlastNameLabel = "Blast Name";
inline constexpr std::string_view kAQMPatternNameLabel = "Pattern Name";
inline constexpr std::string_view kAQMMaterialTypeLabel = "Material Type";
inline constexpr std::string_view kAQMInstructionLabel = "Instruction";
inline constexpr std::string_view kAQMUseHoleTypeLabel = "Use hole type as instruction:";
inline constexpr std::string_view kAQMWriteIgnoreLabel = "Write Ignore Columns:";
// "Column 1:" to "Column 11:".
std::string aqmColumnLabel(std::size_t columnIndex);
// "column1Dropdown" to "column11Dropdown", the ids of the column lists.
std::string aqmColumnFieldID(std::size_t columnIndex);

// The entries of the dialog.
struct AQMExportFields {
  std::string fileName;
  std::string blastName;
  std::string patternName;
  std::string materialType = "Material";
  std::string instruction = "Instruction";
  bool useHoleTypeAsInstruction = false;
  bool writeIgnoreColumn = true;
  AQMColumnOrder columnOrder = kDefaultAQMColumnOrder;
  // The blast whose holes the file holds (app/export_blast.h); nothing: every hole.
  std::optional<std::string> blast;

  bool operator==(const AQMExportFields&) const = default;
};

// What the dialog shows when it opens: the remembered entries where the stored
// settings hold them (a text only when not empty), the defaults otherwise (names
// from the first hole's blast; the blast chosen as defaultExportBlast says). A stored
// text that is not a JSON object counts as nothing remembered.
// Nothing when the hole list is empty.
std::optional<AQMExportFields> aqmExportDefaults(const HoleList& points,
                                                 std::optional<std::string_view> storedSettings);

// The dialog showing `shown`: the "Blast" list when `blasts` (the design's, see
// blastNamesOf) are more than one, the five text fields, the line over the columns, the
// two check boxes and the eleven column lists, each list offering the twelve kinds.
Form aqmExportForm(const AQMExportFields& shown, std::span<const std::string> blasts = {});

// The entries of a confirmed aqmExportForm of the same blasts.
AQMExportFields aqmExportFieldsFromAnswer(const FormAnswer& answer,
                                          std::span<const std::string> blasts = {});

struct AQMConfirmation {
  // The settings object to store: the stored object with the dialog's eight members
  // set, so members this version does not know survive.
  std::string settingsText;
  std::variant<DialogError, ExportFile> outcome;
};

// "Confirm": the settings to store (the blast is not among them: it belongs to the
// design), then the first refused entry in dialog order (an empty file name; a comma or
// line break in a text entry that goes into the file; the blast, see exportHoles) or
// the file of the blast's holes, named after the entry plus ".aqm".
AQMConfirmation confirmAQMExport(const AQMExportFields& fields, const HoleList& points,
                                 std::optional<std::string_view> storedSettings);

// The first text entry, in dialog order, that would break the file's columns.
std::optional<DialogError> checkAQMEntries(const AQMExportFields& fields);

}  // namespace pelta
