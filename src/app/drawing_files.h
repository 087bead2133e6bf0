#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "app/app_state.h"
#include "app/tool_context.h"
#include "app/ui_port.h"

namespace pelta {

// Merges a drawing text into the drawing stores (readDrawingText), then centres the
// view on the mean of every drawing vertex, those read before included and the holes
// not counted. With no vertex to average the centre stays where it was. Returns the
// number of vertices added. The start-up restore: outside the history.
std::size_t parsePDWFile(AppState& state, std::string_view text);

// Loads a chosen drawing file: its bytes read as UTF-8 text into drawings that are
// merged into the design (LoadDrawingsCommand, named after `source`), the view
// recentred on them, the plan redrawn. Holes, times and maps are untouched.
void loadDrawingFile(ToolContext& tool, std::string_view bytes, std::string_view source);

// The "Save Drawing to a File" button: the drawing text handed to the user twice, as
// "PDW_EXPORT<stamp>.pdw" and as "TXT_EXPORT<stamp>.txt".
void exportPDWFile(const DrawingStores& drawings, UiPort& ui,
                   std::chrono::system_clock::time_point now);

}  // namespace pelta
