/*
 * Runs the print-sheet dialog: `printSheetPopup` builds the form from stored settings and the
 * current design, reads the answer back into fields, stores the entries, checks the scale, then
 * hands one sheet in the chosen output to the UI. Data runs defaults, form, answer, fields,
 * confirmation, and then either an error with the form asked again or a `DesignSheet` sent out.
 * The stored settings are JSON text under `kSheetSettingsKey`. The blast name and date are never
 * stored, so each opening takes them from the first hole and the clock.
 */
#include "app/sheet_dialog.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "app/controller.h"
#include "app/dialog_settings.h"
#include "app/user_store.h"
#include "design/measurements.h"
#include "model/time_stamp.h"
#include "model/utf8_text.h"

namespace pelta {

namespace {

// Index 0 and 1 match the orientation choice, which is read back as landscape only when it is 1.
constexpr std::string_view kOrientations[] = {"Portrait", "Landscape"};
constexpr std::string_view kScaleLine =
    "Scale: Fit picks the largest of 1:100, 1:200, 1:250, 1:500, 1:1000, 1:2000, 1:2500, "
    "1:5000 and 1:10000 that shows the whole design.";

struct ButtonOutput {
  std::string_view button;
  SheetOutput output;
  std::string_view ending;  // of the file it saves
};
// Preview and Print save no file of their own, so their endings are empty and `sheetFileName`
// falls back to ".pdf" for them.
constexpr ButtonOutput kButtons[] = {
    {kSheetPreviewButton, SheetOutput::Preview, ""},
    {kSheetPrintButton, SheetOutput::Print, ""},
    {kSheetPDFButton, SheetOutput::PDF, ".pdf"},
    {kSheetSVGButton, SheetOutput::SVG, ".svg"},
};

// A paper not in the list shows the first entry rather than failing.
std::size_t paperIndex(PaperSize paper) {
  const std::span<const PaperInfo> papers = paperSizes();
  for (std::size_t i = 0; i < papers.size(); ++i) {
    if (papers[i].size == paper) return i;
  }
  return 0;
}

DialogError scaleRefused() {
  return {"Invalid Scale",
          "Scale must be Fit or a whole number N for 1:N, from 1 to " +
              std::to_string(kMostScaleNumber) + ".",
          std::string(kErrorButton)};
}

}  // namespace

// The buffer of 16 holds the ten characters of a four-digit year, two-digit month and two-digit
// day, joined by hyphens, plus the terminator.
std::string sheetDateText(std::chrono::system_clock::time_point now) {
  const LocalDateTime today = localDateTime(now);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", today.year, today.month, today.day);
  return text;
}

SheetFields sheetDialogDefaults(std::span<const BlastHole> points,
                                std::optional<std::string_view> storedSettings,
                                std::chrono::system_clock::time_point now) {
  SheetFields fields;
  if (!points.empty()) fields.blastName = points.front().entityName.str();
  fields.date = sheetDateText(now);
  const DialogSettings settings(storedSettings);
  // A stored page name that is missing or no longer known keeps the default paper.
  if (const std::optional<PaperSize> paper = paperSizeFromName(settings.text("page", ""))) {
    fields.paper = *paper;
  }
  fields.landscape = settings.flag("landscape", fields.landscape);
  // An empty stored scale keeps the default scale rather than showing a blank field.
  if (std::string scale = settings.text("scale", ""); !scale.empty())
    fields.scale = std::move(scale);
  // A title, designer or notes cleared on purpose stay cleared.
  fields.title = settings.text("title", fields.title);
  fields.designer = settings.text("designer", fields.designer);
  fields.notes = settings.text("notes", fields.notes);
  fields.holeTable = settings.flag("holeTable", fields.holeTable);
  fields.timeChart = settings.flag("timeChart", fields.timeChart);
  return fields;
}

Form sheetForm(const SheetFields& shown) {
  Form form{.id = std::string(kSheetFormID), .title = std::string(kSheetDialogTitle)};
  std::vector<std::string> papers;
  for (const PaperInfo& paper : paperSizes()) papers.emplace_back(paper.name);
  FormField scale = textField("sheetScale", "Scale 1:", shown.scale);
  scale.hint = "Fit, or N as in 1000";
  form.fields = {
      choiceField("sheetPage", "Page", papers, paperIndex(shown.paper)),
      choiceField("sheetOrientation", "Orientation",
                  {std::string(kOrientations[0]), std::string(kOrientations[1])},
                  shown.landscape ? 1 : 0),
      scale,
      helpLine("sheetScaleLine", kScaleLine),
      textField("sheetTitle", "Title", shown.title),
      textField("sheetBlast", "Blast", shown.blastName),
      textField("sheetDesigner", "Designed by", shown.designer),
      textField("sheetDate", "Date", shown.date),
      textField("sheetNotes", "Notes", shown.notes),
      checkBoxField("sheetHoleTable", "Hole table pages:", shown.holeTable),
      checkBoxField("sheetTimeChart", "Time chart panel:", shown.timeChart),
  };
  form.confirmText = std::string(kSheetPreviewButton);
  form.moreConfirmTexts = {std::string(kSheetPrintButton), std::string(kSheetPDFButton),
                           std::string(kSheetSVGButton)};
  return form;
}

SheetFields sheetFieldsFromAnswer(const FormAnswer& answer) {
  SheetFields fields;
  const std::span<const PaperInfo> papers = paperSizes();
  const std::size_t paper = answer.choice("sheetPage");
  // A choice index out of range leaves the default paper instead of indexing past the list.
  if (paper < papers.size()) fields.paper = papers[paper].size;
  fields.landscape = answer.choice("sheetOrientation") == 1;
  fields.scale = answer.text("sheetScale");
  fields.title = answer.text("sheetTitle");
  fields.blastName = answer.text("sheetBlast");
  fields.designer = answer.text("sheetDesigner");
  fields.date = answer.text("sheetDate");
  fields.notes = answer.text("sheetNotes");
  fields.holeTable = answer.checked("sheetHoleTable");
  fields.timeChart = answer.checked("sheetTimeChart");
  return fields;
}

// Fit (any letter case, after trimming) gives an empty optional, and a number gives its value. For
// example, " 1:500 " trims to "1:500", loses its "1:" and parses to 500.
std::variant<DialogError, std::optional<ScaleNumber>> readSheetScale(std::string_view text) {
  text = trimWhiteSpace(text);
  if (equalIgnoringAsciiCase(text, kFitScaleText)) return std::optional<ScaleNumber>();
  if (text.starts_with("1:")) text.remove_prefix(2);
  ScaleNumber value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Refused: an empty number, a leading minus whatever `from_chars` would make of it, a value out
  // of the type's range, trailing text ("500x" stops `ptr` short of `end`), and anything outside 1
  // to `kMostScaleNumber`.
  if (text.empty() || text.front() == '-' || ec != std::errc() || ptr != end || value < 1 ||
      value > kMostScaleNumber) {
    return scaleRefused();
  }
  return std::optional<ScaleNumber>(value);
}

// Starts from the stored settings and writes every entry but the blast name and date into them.
SheetConfirmation confirmSheet(const SheetFields& fields,
                               std::optional<std::string_view> storedSettings) {
  SheetConfirmation result;
  DialogSettings settings(storedSettings);
  settings.setText("page", paperInfo(fields.paper).name);
  settings.setFlag("landscape", fields.landscape);
  settings.setText("scale", fields.scale);
  settings.setText("title", fields.title);
  settings.setText("designer", fields.designer);
  settings.setText("notes", fields.notes);
  settings.setFlag("holeTable", fields.holeTable);
  settings.setFlag("timeChart", fields.timeChart);
  result.settingsText = settings.json();

  // The scale is checked only after `settingsText` is made, so a refused entry is still remembered
  // for the next form.
  const auto scale = readSheetScale(fields.scale);
  if (const auto* refused = std::get_if<DialogError>(&scale)) {
    result.outcome = *refused;
    return result;
  }
  SheetSettings sheet;
  sheet.page = {fields.paper, fields.landscape};
  sheet.scale = std::get<std::optional<ScaleNumber>>(scale);
  sheet.title = fields.title;
  sheet.blastName = fields.blastName;
  sheet.designer = fields.designer;
  sheet.date = fields.date;
  sheet.notes = fields.notes;
  sheet.holeTable = fields.holeTable;
  sheet.timeChart = fields.timeChart;
  result.outcome = std::move(sheet);
  return result;
}

// An unknown button gives nothing; the caller then treats it as Preview.
std::optional<SheetOutput> sheetOutputForButton(std::string_view button) {
  for (const ButtonOutput& each : kButtons) {
    if (each.button == button) return each.output;
  }
  return std::nullopt;
}

// For SVG the name is "PELTA_SHEET_", the clock's file stamp and ".svg".
std::string sheetFileName(SheetOutput output, std::chrono::system_clock::time_point now) {
  std::string_view ending = ".pdf";
  for (const ButtonOutput& each : kButtons) {
    if (each.output == output && !each.ending.empty()) ending = each.ending;
  }
  return "PELTA_SHEET_" + fileNameStamp(now) + std::string(ending);
}

// Leaves out the chart's timing rings and the single selection. Chart bins are passed only when
// the time chart is asked for, and may still be empty before the first time result or when the
// windows cannot be formed.
DesignSheet::DesignSheet(const AppState& state, const SheetSettings& settings)
    : plan_(state, PlanScene::Parts{.timingHighlights = false, .singleSelection = false}),
      sheet_(settings, plan_.scene(), state.intervalAmount,
             settings.timeChart ? state.stages.chartBins(state) : std::nullopt) {}

void printSheetPopup(Controller& controller) {
  UiPort& ui = controller.ui();
  KeyValueStore& store = controller.store();
  const AppState& state = controller.state();
  // The defaults are read once; later rounds show what was entered instead.
  SheetFields shown =
      sheetDialogDefaults(state.points, store.get(kSheetSettingsKey), controller.now());
  // A cancelled form returns nothing and ends the loop without output.
  while (const std::optional<FormAnswer> answer = ui.askForm(sheetForm(shown))) {
    const SheetFields entered = sheetFieldsFromAnswer(*answer);
    // The entries are remembered before they are checked.
    const SheetConfirmation confirmation = confirmSheet(entered, store.get(kSheetSettingsKey));
    writeUserStore(store, ui, kSheetSettingsKey, confirmation.settingsText, StoredData::Settings);
    if (const auto* refused = std::get_if<DialogError>(&confirmation.outcome)) {
      ui.showError(refused->title, refused->text, refused->button);
      // The refused entries are shown again so the user can correct them rather than retype them.
      shown = entered;
      continue;
    }
    const SheetOutput output =
        sheetOutputForButton(answer->button()).value_or(SheetOutput::Preview);
    // The sheet refers to the plan scene that `DesignSheet` holds, so `design` must stay alive
    // until `outputSheet` returns.
    DesignSheet design(state, std::get<SheetSettings>(confirmation.outcome));
    ui.outputSheet(design.sheet(), output, sheetFileName(output, controller.now()));
    return;
  }
}

}  // namespace pelta
