/*
 * Reads DXF bytes into drawings and writes the design out as DXF or GeoPackage. loadDXFFile gets
 * either drawings or a refusal from the reader. It sends each report line to the diagnostics and
 * also adds it to the message the user sees. It then merges the drawings through the tool's
 * execute, so the load becomes one step that can be undone. designOutput collects what the writers
 * need from the state, and both exports share a helper that either saves the writer's bytes or
 * shows why they could not be made.
 */
#include "app/cad_exchange.h"

#include <variant>

#include "exchange/dxf_drawings.h"
#include "exchange/ogr_exchange.h"
#include "view/view_state.h"

namespace pelta {

LoadOutcome loadDXFFile(ToolContext& tool, std::string_view fileName, std::string_view bytes) {
  UiPort& ui = tool.ui();
  const std::string name(fileName);
  std::variant<DXFDrawings, DXFRefusal> read = readDXFDrawings(bytes);
  if (const auto* refusal = std::get_if<DXFRefusal>(&read)) {
    ui.showError(std::string(kDXFNotReadTitle),
                 "The file " + name + " was not read: " + refusal->reason + ".", "Ok");
    return LoadOutcome::NothingRead;
  }
  const DXFDrawings& dxf = std::get<DXFDrawings>(read);
  const std::vector<std::string> lines = dxfReportLines(dxf.report);
  // Gathers the report lines, each after a newline, so that the same text can close the error or
  // the warning.
  std::string told;
  for (const std::string& line : lines) {
    ui.writeDiagnostic(name + ": " + line);
    told += "\n" + line;
  }
  // Checked only after the report has gone to the diagnostics, so a file that yields nothing still
  // logs what was skipped.
  if (dxf.drawings.vertexCount() == 0) {
    ui.showError(std::string(kDXFNotReadTitle),
                 "The file " + name + " was not read: it holds no point, line, polygon, circle " +
                     "or text in model space." + told,
                 "Ok");
    return LoadOutcome::NothingRead;
  }
  // Going through execute makes the merge one recorded step, followed by the command's recentring
  // and a redraw.
  tool.execute(LoadDrawingsCommand{withNewNames(tool.state().drawings, dxf.drawings), name});
  // The warning appears only when the report said something; a clean read loads with no message.
  if (!lines.empty()) {
    ui.showWarning(std::string(kDXFReadInPartTitle),
                   "The drawings of " + name + " were loaded." + told);
  }
  return LoadOutcome::Loaded;
}

DesignOutput designOutput(const AppState& state) {
  return DesignOutput{state.points.points(),   state.points.tieSources(), state.drawings,
                      state.contourLinesArray, state.intervalAmount,      state.directionArrows};
}

namespace {

template <typename Write>
void exportFile(UiPort& ui, const std::string& fileName, Write&& write) {
  // Only an ExchangeError is caught. The file is saved only after the writer has returned its
  // bytes, so a failed write hands the user nothing.
  std::string bytes;
  try {
    bytes = write();
  } catch (const ExchangeError& e) {
    ui.showError(std::string(kExportFailedTitle),
                 "The file " + fileName + " could not be made: " + e.what() + ".", "Ok");
    return;
  }
  ui.saveBinaryFile(fileName, bytes);
}

}  // namespace

void exportDXFFile(const AppState& state, UiPort& ui, std::chrono::system_clock::time_point now) {
  exportFile(ui, dxfFileName(now), [&] { return designDXF(designOutput(state)); });
}

void exportGeoPackageFile(const AppState& state, UiPort& ui,
                          std::chrono::system_clock::time_point now) {
  exportFile(ui, geoPackageFileName(now), [&] { return designGeoPackage(designOutput(state)); });
}

}  // namespace pelta
