/*
 * Sorts file names by their ending into the kinds the open paths handle, and builds save-dialog
 * filter lists. Both compare exact, case-sensitive endings.
 */
#include "formats/file_kind.h"

namespace pelta {

FileKind fileKindForName(std::string_view name) {
  for (std::string_view ending : {".csv", ".CSV"}) {
    if (name.ends_with(ending)) return FileKind::Holes;
  }
  for (std::string_view ending : {".pdw", ".PDW", ".txt", ".TXT"}) {
    if (name.ends_with(ending)) return FileKind::Drawing;
  }
  for (std::string_view ending : {".dxf", ".DXF"}) {
    if (name.ends_with(ending)) return FileKind::DXF;
  }
  return FileKind::Other;
}

std::vector<std::string> saveFiltersForName(std::string_view name) {
  static constexpr struct {
    std::string_view ending;
    std::string_view filter;
  } kTypes[] = {
      {".csv", "CSV Files (*.csv)"},          {".aqm", "AQM Files (*.aqm)"},
      {".xml", "XML Files (*.xml)"},          {".pdw", "PDW Drawing Files (*.pdw)"},
      {".txt", "TXT Drawing Files (*.txt)"},  {".dxf", "DXF Drawings (*.dxf)"},
      {".gpkg", "GeoPackage Files (*.gpkg)"}, {".pdf", "PDF Files (*.pdf)"},
      {".svg", "SVG Files (*.svg)"},
  };
  std::vector<std::string> filters;
  for (const auto& type : kTypes) {
    // Only lower-case endings match, and no ending is a suffix of another, so at most one filter
    // comes before "All Files (*)", which is always last; "PLAN.CSV" gets only that.
    if (name.ends_with(type.ending)) filters.emplace_back(type.filter);
  }
  filters.emplace_back("All Files (*)");
  return filters;
}

}  // namespace pelta
