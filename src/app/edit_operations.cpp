#include "app/edit_list.h"
#include "app/hole_edit_tools.h"
#include "app/measurement_tools.h"
#include "app/tie_tools.h"

namespace pelta {

// The tools that change a design add their edits here, each reading its members as
// its dialog or panel would take them.
std::span<const EditOperation> editOperations() {
  static constexpr EditOperation kOperations[] = {
      // Editing holes and recording measurements.
      {"editBlastName", &editBlastNameEdit},
      {"editLength", &editLengthEdit},
      {"editType", &editTypeEdit},
      {"slide", &slideEdit},
      {"measure", &measureEdit},
      // Ties.
      {"tie", &tieEdit},
      {"tieLine", &tieLineEdit},
  };
  return kOperations;
}

}  // namespace pelta
