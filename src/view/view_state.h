#pragma once

namespace pelta {

inline constexpr double kDefaultScale = 5;  // pixels per metre

// Where the plan view looks and how large it draws.
struct ViewState {
  double centroidX = 0;  // world point shown at the centre of the plan view
  double centroidY = 0;
  double currentScale = kDefaultScale;
  double currentFontSize = 10;  // label font size in pixels
};

}  // namespace pelta
