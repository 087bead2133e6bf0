#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelta {

enum class FileKind { Holes, Drawing, DXF, Other };

// What a chosen file is, by the exact ending of its name: ".csv" or ".CSV" for hole
// files, ".pdw", ".PDW", ".txt" or ".TXT" for drawing files, ".dxf" or ".DXF" for CAD
// drawings. Other spellings (".Csv", ".Dxf") are not recognised.
FileKind fileKindForName(std::string_view name);

// The file types a save dialog offers for a file of this name, as "Caption (*.ending)":
// the type of its ending first (CSV, AQM, XML, PDW, TXT, DXF or GPKG), then "All Files (*)".
std::vector<std::string> saveFiltersForName(std::string_view name);

}  // namespace pelta
