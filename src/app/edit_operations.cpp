#include "app/edit_list.h"

namespace pelta {

// The tools that change a design add their edits here, each reading its members as
// its dialog or panel would take them.
std::span<const EditOperation> editOperations() { return {}; }

}  // namespace pelta
