/*
 * Keeps one constant row per display toggle and answers every lookup from it. A compile-time check
 * makes sure there is a row for each option, with row i holding the option numbered i, so the
 * table can be indexed by an option's value. findDisplayOption searches the rows by control id.
 * The default DisplayOptions constructor copies each row's start state, while none() skips the
 * rows and leaves every flag at its zero value, off.
 */
#include "view/display_options.h"

namespace pelta {

namespace {

using enum DisplayOption;

// The rows must follow the enum's order, so a new option needs its enumerator and its row at the
// same place, or the static_assert below fails the build.
constexpr DisplayOptionInfo kOptions[] = {
    {display1, "display1", "Hole ID", "#", true},
    {display2, "display2", "Hole Length", "|\u21A8|", false},
    {display2A, "display2A", "Hole Diameter", "|\u29B0|", false},
    {display3, "display3", "Hole Angle", "|\u2220|", false},
    {display4, "display4", "Hole Dip", "|\u2221|", false},
    {display5, "display5", "Hole Bearing", "|\u27F3|", false},
    {display5A, "display5A", "Ties", "\u21B8", false},
    {display6, "display6", "Delay Value", "\u21B9", false},
    {display6A, "display6A", "Hole Time", "\u23F2", false},
    {display8, "display8", "Contours", "\u2AF7|", false},
    {display8A, "display8A", "Slope", "\u25B7", false},
    {display8B, "display8B", "Relief", "\u25B6", false},
    {display8C, "display8C", "First Movement", "\u21F6", false},
    {display9, "display9", "Hole X Location", "\u24B3", false},
    {display10, "display10", "Hole Y Location", "\u24B4", false},
    {display11, "display11", "Hole Z Location", "\u24B5", false},
    {display12, "display12", "Hole Type", "\u24C9", false},
    {display13, "display13", "Measured Length", "{L}", false},
    {display14, "display14", "Measured Mass", "{m}", false},
    {display15, "display15", "Comment", "{c}", false},
};

// The toggle bar's order is the options' order: row i is the option numbered i.
constexpr bool rowsInOptionOrder() {
  // A wrong row count, such as 19 rows for 20 options, fails here before the order is checked.
  if (std::size(kOptions) != kDisplayOptionCount) return false;
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    if (static_cast<std::size_t>(kOptions[i].option) != i) return false;
  }
  return true;
}
static_assert(rowsInOptionOrder(), "one row per display option, in the option's order");

}  // namespace

std::span<const DisplayOptionInfo> displayOptionTable() { return kOptions; }

// This is a linear search over the rows. An id that no row has gives null, and a returned pointer
// points into the static table.
const DisplayOptionInfo* findDisplayOption(std::string_view id) {
  for (const DisplayOptionInfo& info : kOptions) {
    if (info.id == id) return &info;
  }
  return nullptr;
}

DisplayOptions::DisplayOptions() {
  for (const DisplayOptionInfo& info : kOptions) (*this)[info.option] = info.onAtStart;
}

DisplayOptions DisplayOptions::none() { return DisplayOptions(AllOff{}); }

}  // namespace pelta
