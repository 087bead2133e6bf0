#pragma once

#include "model/colour.h"

namespace pelta {

// The plan view's colours in the light or the dark theme.
struct ThemeColours {
  Colour background;
  Colour strokeColour;           // outlines, hole tracks, legend and triangle texts
  Colour fillColour;             // hole circles
  Colour textFillColour;         // hole ID and coordinate labels
  Colour transparentFillColour;  // toe circles
  Colour depthColour;            // hole length label
  Colour angleDipColour;         // angle and dip labels
  bool operator==(const ThemeColours&) const = default;
};

ThemeColours themeColours(bool dark);

// Colours the pass uses whatever the theme.
namespace colours {
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kGreen{0, 128, 0};
inline constexpr Colour kMagenta{255, 0, 255};
inline constexpr Colour kGoldenrod{218, 165, 32};
inline constexpr Colour kMeasuredLength{0xFF, 0x44, 0x00};   // "#FF4400"
inline constexpr Colour kMeasuredMass{0xFF, 0x66, 0x00};     // "#FF6600"
inline constexpr Colour kMeasuredComment{0xFF, 0x88, 0x00};  // "#FF8800"
inline constexpr Colour kPlaybackHighlight{255, 150, 0, 0.7};
inline constexpr Colour kSelectedFill{255, 0, 150, 0.2};
inline constexpr Colour kSelectedOutline{255, 0, 150, 0.8};
inline constexpr Colour kFirstSelectedFill{0, 255, 0, 0.2};
inline constexpr Colour kFirstSelectedOutline{0, 190, 0, 0.8};
inline constexpr Colour kPickedVertexFill{255, 102, 255, 0.3};
inline constexpr Colour kPickedVertexOutline{255, 0, 255, 0.6};
}  // namespace colours

}  // namespace pelta
