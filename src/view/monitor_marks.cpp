/*
 * Draws each monitoring mark as an equilateral triangle centred on its surface point. The triangle
 * is red when the mark is over its limit and outlined in the theme colour. Its name, and its PPV
 * when one is given, are written to its right when labels are large enough.
 */
#include "view/monitor_marks.h"

#include <cmath>
#include <string>

#include "model/number_text.h"
#include "view/hole_glyphs.h"

namespace pelta {

void drawMonitorMarks(Canvas& canvas, std::span<const MonitorMark> marks, const ViewState& view,
                      const ThemeColours& theme) {
  const int size = labelPixelSize(view.currentFontSize);
  const double half = kMonitorMarkSize / 2;
  // The triangle's apex above its centre, which is the point itself.
  const double height = kMonitorMarkSize * std::sqrt(3.0) / 2;
  for (const MonitorMark& mark : marks) {
    const SurfacePoint p = worldToSurface(view, mark.at.x, mark.at.y);
    // A mark whose place maps to non-finite surface coordinates is skipped entirely.
    if (!isFinite(p)) continue;
    const std::string ppv = mark.ppv ? fixedDecimals(*mark.ppv, 2) + " mm/s" : std::string();
    Path triangle;
    triangle.moveTo(p.x, p.y - height * 2 / 3)
        .lineTo(p.x + half, p.y + height / 3)
        .lineTo(p.x - half, p.y + height / 3)
        .close();
    canvas.fillPath(triangle, mark.over ? colours::kRed : kMonitorMarkFill);
    canvas.strokePath(triangle, theme.strokeColour, 1);
    // When the label size is under 1, only the triangle is drawn.
    if (size < 1) continue;
    const Colour& text = mark.over ? colours::kRed : theme.textFillColour;
    const double x = p.x + half + 4;
    canvas.fillText(x, p.y, mark.name, size, text);
    // The PPV goes on a second line, one label size plus 2 pixels below the name.
    if (!ppv.empty()) canvas.fillText(x, p.y + size + 2, ppv, size, text);
  }
}

}  // namespace pelta
