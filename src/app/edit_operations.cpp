#include "app/drawing_edits.h"
#include "app/edit_list.h"

namespace pelta {

namespace {

// The tools that change a design add their edits here, each reading its members as
// its dialog or panel would take them.
constexpr EditOperation kEditOperations[] = {
    // Drawing tools.
    {"drawPoint", &drawPointEdit},       {"drawLine", &drawLineEdit},
    {"drawPolygon", &drawPolygonEdit},   {"drawCircle", &drawCircleEdit},
    {"drawText", &drawTextEdit},         {"removePoint", &removePointEdit},
    {"removeObject", &removeObjectEdit}, {"removeAll", &removeAllEdit},
};

}  // namespace

std::span<const EditOperation> editOperations() { return kEditOperations; }

}  // namespace pelta
