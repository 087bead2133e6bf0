#include "formats/file_kind.h"

#include <gtest/gtest.h>

namespace pelta {
namespace {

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
      {"", FileKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(fileKindForName(c.name), c.kind) << c.name;
}

}  // namespace
}  // namespace pelta
