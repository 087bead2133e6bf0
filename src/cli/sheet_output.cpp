/*
 * Reads the batch command's sheet options into a SheetRequest and makes the sheet from it as the
 * sheet dialog would. The readers only check and store. renderSheet lays the request over the
 * dialog's defaults, passes the result through the dialog's confirmation and draws PDF or SVG.
 */
#include "cli/sheet_output.h"

#include <chrono>
#include <variant>

#include "model/utf8_text.h"
#include "render/sheet_documents.h"

namespace pelta {

std::optional<RenderSettingError> readSheetPath(std::string_view path, SheetRequest& request) {
  // Only all-lower or all-upper extensions match, so "plan.Pdf" is refused.
  if (path == "-" || path.ends_with(".pdf") || path.ends_with(".PDF")) {
    request.format = SheetFormat::PDF;
  } else if (path.ends_with(".svg") || path.ends_with(".SVG")) {
    request.format = SheetFormat::SVG;
  } else {
    return RenderSettingError{"--sheet must name a .pdf or .svg file: " + std::string(path)};
  }
  return std::nullopt;
}

std::optional<RenderSettingError> readPage(std::string_view text, SheetRequest& request) {
  const std::optional<PaperSize> paper = paperSizeFromName(text);
  if (!paper) {
    std::string known;
    // The refusal lists every known paper name, joined by commas.
    for (const PaperInfo& each : paperSizes()) {
      known += (known.empty() ? "" : ", ") + std::string(each.name);
    }
    return RenderSettingError{"unknown page size in --page: \"" + std::string(text) + "\" (" +
                              known + ")"};
  }
  request.fields.paper = *paper;
  return std::nullopt;
}

std::optional<RenderSettingError> readSheetScaleOption(std::string_view text,
                                                       SheetRequest& request) {
  // The dialog's own reader only checks the text. The text itself is stored, and the dialog reads
  // it again at confirmation.
  if (std::holds_alternative<DialogError>(readSheetScale(text))) {
    return RenderSettingError{"--sheet-scale must be fit or a whole number N for 1:N, from 1 to " +
                              std::to_string(kMostScaleNumber) + ": " + std::string(text)};
  }
  request.fields.scale = std::string(text);
  return std::nullopt;
}

std::string renderSheet(const AppState& state, const SheetRequest& request) {
  SheetFields fields =
      sheetDialogDefaults(state.points, std::nullopt, std::chrono::system_clock::now());
  fields.paper = request.fields.paper;
  fields.landscape = request.fields.landscape;
  fields.scale = request.fields.scale;
  fields.holeTable = request.fields.holeTable;
  fields.timeChart = request.fields.timeChart;
  // Text entries replace the defaults only when given, after passing through decodeUtf8Text. The
  // paper, orientation, scale and chart choices are always taken from the request.
  const auto given = [](const std::optional<std::string>& text, std::string& field) {
    if (text) field = decodeUtf8Text(*text);
  };
  given(request.title, fields.title);
  given(request.blastName, fields.blastName);
  given(request.designer, fields.designer);
  given(request.date, fields.date);
  given(request.notes, fields.notes);
  const SheetConfirmation confirmed = confirmSheet(fields, std::nullopt);
  const auto* settings = std::get_if<SheetSettings>(&confirmed.outcome);
  // A refused confirmation gives empty bytes, and no Qt application is started for it.
  if (settings == nullptr) return {};
  ensureGuiApplication();
  DesignSheet design(state, *settings);
  return request.format == SheetFormat::SVG ? sheetSvg(design.sheet()) : sheetPdf(design.sheet());
}

}  // namespace pelta
