/*
 * Returns a fresh set of the plan view's colours built from literals, one set per theme, so two
 * calls with the same flag compare equal.
 */
#include "view/theme.h"

namespace pelta {

ThemeColours themeColours(bool dark) {
  // The dark set uses white strokes and text on a black background.
  if (dark) {
    return {
        .background = {0, 0, 0},
        .strokeColour = {255, 255, 255},
        .fillColour = {169, 169, 169},
        .textFillColour = {255, 255, 255},
        .transparentFillColour = {0, 128, 255, 0.3},
        .depthColour = {0, 255, 255},
        .angleDipColour = {255, 165, 0},
    };
  }
  return {
      .background = {255, 255, 255},
      .strokeColour = {0, 0, 0},
      .fillColour = {211, 211, 211},
      .textFillColour = {0, 0, 0},
      .transparentFillColour = {128, 255, 0, 0.3},
      .depthColour = {0, 0, 255},
      .angleDipColour = {255, 140, 0},
  };
}

}  // namespace pelta
