#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/app_state.h"
#include "app/export_dialog.h"
#include "app/form.h"
#include "app/plan_scene.h"
#include "app/ui_port.h"
#include "view/sheet.h"

namespace pelta {

class Controller;

// The sheet dialog, `printSheetPopup`, as the controller drives it:
//   1. fields = sheetDialogDefaults(points, stored text of "savedSheetPopupSettings", now);
//   2. ask sheetForm(fields); "Cancel" ends it, nothing stored or made;
//   3. at "Preview", "Print", "PDF" or "SVG": result = confirmSheet(sheetFieldsFromAnswer
//      (answer), the same stored text); store result.settingsText under the key (also
//      when an entry is refused), then show the error and ask again, or hand the sheet
//      of the design to the window for what the button names.

inline constexpr std::string_view kSheetSettingsKey = "savedSheetPopupSettings";
inline constexpr std::string_view kSheetFormID = "printSheetPopup";
inline constexpr std::string_view kSheetDialogTitle = "Print Sheet";
inline constexpr std::string_view kSheetPreviewButton = "Preview";
inline constexpr std::string_view kSheetPrintButton = "Print";
inline constexpr std::string_view kSheetPDFButton = "PDF";
inline constexpr std::string_view kSheetSVGButton = "SVG";
inline constexpr std::string_view kFitScaleText = "Fit";
inline constexpr std::string_view kDefaultSheetTitle = "Blast Plan";

// The entries of the dialog.
struct SheetFields {
  PaperSize paper = PaperSize::A3;
  bool landscape = false;
  std::string scale{kFitScaleText};
  std::string title{kDefaultSheetTitle};
  std::string blastName;
  std::string designer;
  std::string date;  // yyyy-mm-dd
  std::string notes;
  bool holeTable = false;
  bool timeChart = false;
  bool operator==(const SheetFields&) const = default;
};

// The local date as yyyy-mm-dd.
std::string sheetDateText(std::chrono::system_clock::time_point now);

// What the dialog shows when it opens: the remembered entries (page, orientation,
// scale, title, designer, notes and the two switches), the first hole's blast and
// today's date, which belong to the design and the day rather than to the user.
SheetFields sheetDialogDefaults(std::span<const BlastHole> points,
                                std::optional<std::string_view> storedSettings,
                                std::chrono::system_clock::time_point now);

Form sheetForm(const SheetFields& shown);
SheetFields sheetFieldsFromAnswer(const FormAnswer& answer);

// The scale as typed: "Fit" in any case (nothing), or the N of 1:N, written "1000" or
// "1:1000", a whole number from 1 to kMostScaleNumber.
std::variant<DialogError, std::optional<ScaleNumber>> readSheetScale(std::string_view text);

struct SheetConfirmation {
  // The settings object to store: the stored object with the remembered members set,
  // so members this version does not know survive.
  std::string settingsText;
  std::variant<DialogError, SheetSettings> outcome;
};

SheetConfirmation confirmSheet(const SheetFields& fields,
                               std::optional<std::string_view> storedSettings);

// The button that confirmed the sheet dialog; nothing for a text it does not offer.
std::optional<SheetOutput> sheetOutputForButton(std::string_view button);

// The suggested file name of a saved sheet: PELTA_SHEET_<UTC stamp>.pdf or .svg.
std::string sheetFileName(SheetOutput output, std::chrono::system_clock::time_point now);

// The sheet of the design as the state holds it: the plan as the view shows it, the
// contour interval and the time chart's windows. It refers to the state, which must
// stay unchanged while it lives.
class DesignSheet {
 public:
  DesignSheet(const AppState& state, const SheetSettings& settings);
  Sheet& sheet() { return sheet_; }

 private:
  PlanScene plan_;
  Sheet sheet_;
};

// The "Print..." button: the dialog, its checks, the remembered entries and the sheet.
void printSheetPopup(Controller& controller);

}  // namespace pelta
