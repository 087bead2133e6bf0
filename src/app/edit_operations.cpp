#include "app/edit_list.h"
#include "app/tie_tools.h"

namespace pelta {

namespace {

constexpr EditOperation kEditOperations[] = {
    // Ties.
    {"tie", &tieEdit},
    {"tieLine", &tieLineEdit},
};

}  // namespace

// The tools that change a design add their edits here, each reading its members as
// its dialog or panel would take them.
std::span<const EditOperation> editOperations() { return kEditOperations; }

}  // namespace pelta
