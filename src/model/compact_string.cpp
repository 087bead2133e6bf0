/*
 * Prints a CompactString by writing its view, byte for byte.
 */
#include "model/compact_string.h"

#include <ostream>

namespace pelta {

std::ostream& operator<<(std::ostream& out, const CompactString& text) {
  return out << text.view();
}

}  // namespace pelta
