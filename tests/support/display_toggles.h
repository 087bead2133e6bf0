#pragma once

#include <string_view>

namespace pelta::testing {

// The toggle bar under the plan view as the user sees it, written out here on its own
// so that tests can hold the program's one table against it.
struct ExpectedToggle {
  std::string_view id;
  std::string_view toolTip;
  std::string_view symbol;
  bool onAtStart;
};

inline constexpr ExpectedToggle kExpectedToggles[] = {
    {"display1", "Hole ID", "#", true},
    {"display2", "Hole Length", "|\u21A8|", false},
    {"display2A", "Hole Diameter", "|\u29B0|", false},
    {"display3", "Hole Angle", "|\u2220|", false},
    {"display4", "Hole Dip", "|\u2221|", false},
    {"display5", "Hole Bearing", "|\u27F3|", false},
    {"display5A", "Ties", "\u21B8", false},
    {"display6", "Delay Value", "\u21B9", false},
    {"display6A", "Hole Time", "\u23F2", false},
    {"display8", "Contours", "\u2AF7|", false},
    {"display8A", "Slope", "\u25B7", false},
    {"display8B", "Relief", "\u25B6", false},
    {"display8C", "First Movement", "\u21F6", false},
    {"display9", "Hole X Location", "\u24B3", false},
    {"display10", "Hole Y Location", "\u24B4", false},
    {"display11", "Hole Z Location", "\u24B5", false},
    {"display12", "Hole Type", "\u24C9", false},
    {"display13", "Measured Length", "{L}", false},
    {"display14", "Measured Mass", "{m}", false},
    {"display15", "Comment", "{c}", false},
};

}  // namespace pelta::testing
