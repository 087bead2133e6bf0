#pragma once

#include <string_view>

namespace pelta {

enum class FileKind { Holes, Drawing, Other };

// What a chosen file is, by the exact ending of its name: ".csv" or ".CSV" for hole
// files, ".pdw", ".PDW", ".txt" or ".TXT" for drawing files. Other spellings (".Csv")
// are not recognised.
FileKind fileKindForName(std::string_view name);

}  // namespace pelta
