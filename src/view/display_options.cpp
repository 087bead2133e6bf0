#include "view/display_options.h"

namespace pelta {

namespace {

constexpr DisplayOptionInfo kOptions[] = {
    {"display1", "Hole ID", &DisplayOptions::display1},
    {"display2", "Hole Length", &DisplayOptions::display2},
    {"display2A", "Hole Diameter", &DisplayOptions::display2A},
    {"display3", "Hole Angle", &DisplayOptions::display3},
    {"display4", "Hole Dip", &DisplayOptions::display4},
    {"display5", "Hole Bearing", &DisplayOptions::display5},
    {"display5A", "Ties", &DisplayOptions::display5A},
    {"display6", "Delay Value", &DisplayOptions::display6},
    {"display6A", "Hole Time", &DisplayOptions::display6A},
    {"display8", "Contours", &DisplayOptions::display8},
    {"display8A", "Slope", &DisplayOptions::display8A},
    {"display8B", "Relief", &DisplayOptions::display8B},
    {"display8C", "First Movement", &DisplayOptions::display8C},
    {"display9", "Hole X Location", &DisplayOptions::display9},
    {"display10", "Hole Y Location", &DisplayOptions::display10},
    {"display11", "Hole Z Location", &DisplayOptions::display11},
    {"display12", "Hole Type", &DisplayOptions::display12},
    {"display13", "Measured Length", &DisplayOptions::display13},
    {"display14", "Measured Mass", &DisplayOptions::display14},
    {"display15", "Comment", &DisplayOptions::display15},
};

}  // namespace

std::span<const DisplayOptionInfo> displayOptionTable() { return kOptions; }

const DisplayOptionInfo* findDisplayOption(std::string_view id) {
  for (const DisplayOptionInfo& info : kOptions) {
    if (info.id == id) return &info;
  }
  return nullptr;
}

}  // namespace pelta
