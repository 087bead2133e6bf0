#pragma once

#include <span>
#include <string_view>

namespace pelta {

// The display toggles along the plan view; only the hole ID is on at start.
struct DisplayOptions {
  bool display1 = true;    // "Hole ID"
  bool display2 = false;   // "Hole Length"
  bool display2A = false;  // "Hole Diameter"
  bool display3 = false;   // "Hole Angle"
  bool display4 = false;   // "Hole Dip"
  bool display5 = false;   // "Hole Bearing"
  bool display5A = false;  // "Ties"
  bool display6 = false;   // "Delay Value"
  bool display6A = false;  // "Hole Time"
  bool display8 = false;   // "Contours"
  bool display8A = false;  // "Slope"
  bool display8B = false;  // "Relief"
  bool display8C = false;  // "First Movement"
  bool display9 = false;   // "Hole X Location"
  bool display10 = false;  // "Hole Y Location"
  bool display11 = false;  // "Hole Z Location"
  bool display12 = false;  // "Hole Type"
  bool display13 = false;  // "Measured Length"
  bool display14 = false;  // "Measured Mass"
  bool display15 = false;  // "Comment"
  bool operator==(const DisplayOptions&) const = default;
};

struct DisplayOptionInfo {
  std::string_view id;       // "display2A"
  std::string_view toolTip;  // "Hole Diameter"
  bool DisplayOptions::*flag;
};

// Every display option in the order of the toggle bar's table.
std::span<const DisplayOptionInfo> displayOptionTable();

// The option with this identifier, or nothing.
const DisplayOptionInfo* findDisplayOption(std::string_view id);

}  // namespace pelta
