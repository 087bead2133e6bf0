#include "formats/file_kind.h"

namespace pelta {

FileKind fileKindForName(std::string_view name) {
  for (std::string_view ending : {".csv", ".CSV"}) {
    if (name.ends_with(ending)) return FileKind::Holes;
  }
  for (std::string_view ending : {".pdw", ".PDW", ".txt", ".TXT"}) {
    if (name.ends_with(ending)) return FileKind::Drawing;
  }
  return FileKind::Other;
}

}  // namespace pelta
