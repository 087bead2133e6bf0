#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/sheet_dialog.h"
#include "cli/render_output.h"

namespace pelta {

enum class SheetFormat { PDF, SVG };

// How the batch command makes a sheet: the sheet dialog's entries, those not given
// taking the dialog's defaults (the first hole's blast, today's date).
struct SheetRequest {
  SheetFormat format = SheetFormat::PDF;
  SheetFields fields;
  std::optional<std::string> title;
  std::optional<std::string> blastName;
  std::optional<std::string> designer;
  std::optional<std::string> date;
  std::optional<std::string> notes;
};

// The format from the output's name: .pdf or .PDF, or "-" (standard output), is PDF;
// .svg or .SVG is SVG.
std::optional<RenderSettingError> readSheetPath(std::string_view path, SheetRequest& request);
// --page: one of the dialog's paper sizes, in any case.
std::optional<RenderSettingError> readPage(std::string_view text, SheetRequest& request);
// --sheet-scale: as the dialog's scale field reads it.
std::optional<RenderSettingError> readSheetScaleOption(std::string_view text,
                                                       SheetRequest& request);

// The sheet of the design as the dialog makes it with these entries, as PDF or SVG
// bytes. Starts the offscreen platform when no Qt application runs yet. Empty when it
// could not be drawn.
std::string renderSheet(const AppState& state, const SheetRequest& request);

}  // namespace pelta
