/*
 * Checks that a file name maps to a file kind and to save-dialog filters by its final ending
 * alone.
 */
#include "formats/file_kind.h"

#include <gtest/gtest.h>

namespace pelta {
namespace {

// An ending matches only when written all in lower case or all in upper case. A mixed-case ending,
// a bare name with no dot, or another ending after it gives Other. The .txt ending is read as a
// drawing, like .pdw.
TEST(FileKindForName, GoesByTheExactEnding) {
  const struct {
    const char* name;
    FileKind kind;
  } cases[] = {
      {"shot.csv", FileKind::Holes},   {"SHOT.CSV", FileKind::Holes},
      {"shot.Csv", FileKind::Other},   {"plan.pdw", FileKind::Drawing},
      {"plan.PDW", FileKind::Drawing}, {"plan.Pdw", FileKind::Other},
      {"plan.txt", FileKind::Drawing}, {"plan.TXT", FileKind::Drawing},
      {"csv", FileKind::Other},        {"shot.csv.bak", FileKind::Other},
      {"pit.dxf", FileKind::DXF},      {"PIT.DXF", FileKind::DXF},
      {"pit.Dxf", FileKind::Other},    {"", FileKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(fileKindForName(c.name), c.kind) << c.name;
}

// The filter for the name's ending comes first, followed by the catch-all; a name with no known
// ending gets only the catch-all.
TEST(SaveFiltersForName, OfferTheTypeOfTheEndingThenAllFiles) {
  const struct {
    const char* name;
    std::vector<std::string> filters;
  } cases[] = {
      {"PELTA14_20240102_0304.csv", {"CSV Files (*.csv)", "All Files (*)"}},
      {"N_AQM.aqm", {"AQM Files (*.aqm)", "All Files (*)"}},
      {"N_XML.xml", {"XML Files (*.xml)", "All Files (*)"}},
      {"PDW_EXPORT.pdw", {"PDW Drawing Files (*.pdw)", "All Files (*)"}},
      {"TXT_EXPORT.txt", {"TXT Drawing Files (*.txt)", "All Files (*)"}},
      {"PELTA_DESIGN_1.dxf", {"DXF Drawings (*.dxf)", "All Files (*)"}},
      {"PELTA_DESIGN_1.gpkg", {"GeoPackage Files (*.gpkg)", "All Files (*)"}},
      {"notes", {"All Files (*)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(saveFiltersForName(c.name), c.filters) << c.name;
}

}  // namespace
}  // namespace pelta
