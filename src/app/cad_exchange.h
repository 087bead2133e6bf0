#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/file_loading.h"
#include "app/tool_context.h"
#include "app/ui_port.h"
#include "exchange/design_export.h"

namespace pelta {

inline constexpr std::string_view kDXFNotReadTitle = "DXF Not Read";
inline constexpr std::string_view kDXFReadInPartTitle = "DXF Read in Part";
inline constexpr std::string_view kExportFailedTitle = "File Not Written";

// Loads a chosen DXF file as drawings: read whole through the DXF driver, merged
// into the drawing stores as new entities (LoadDrawingsCommand), the view centred on
// the mean of every drawing vertex as after a drawing file, and the plan redrawn. Holes,
// times and maps are untouched. A file that cannot be read, or that holds no entity a
// drawing can take, loads nothing and is explained in an error ("DXF Not Read");
// skipped entities and units other than metres are told in a warning and as
// diagnostic lines, each beginning with the file's name. Loaded or NothingRead.
LoadOutcome loadDXFFile(ToolContext& tool, std::string_view fileName, std::string_view bytes);

// The design as the plan shows it, for the CAD and GIS writers.
DesignOutput designOutput(const AppState& state);

// The "DXF" and "GeoPackage" buttons of Output Files: the design written and handed
// to the user under its suggested name; a failure of the writer is shown instead.
void exportDXFFile(const AppState& state, UiPort& ui, std::chrono::system_clock::time_point now);
void exportGeoPackageFile(const AppState& state, UiPort& ui,
                          std::chrono::system_clock::time_point now);

}  // namespace pelta
