#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "view/view_state.h"

namespace pelta {

// A sheet is laid out in millimetres on the paper, from its top-left corner, y down,
// and drawn on a canvas whose unit is a tenth of a millimetre: line widths and text
// sizes are lengths on paper, the same at any scale.
inline constexpr double kSheetUnitsPerMillimetre = 10;

enum class PaperSize { A4, A3, A2, A1, A0, Letter, Tabloid };

struct PaperInfo {
  PaperSize size;
  std::string_view name;  // as the dialog and the batch command name it: "A3"
  double shortSide;       // mm
  double longSide;
};

// Every paper size, in the dialog's order.
std::span<const PaperInfo> paperSizes();
const PaperInfo& paperInfo(PaperSize size);
// The size with this name in any case ("a3", "LETTER"); nothing for another name.
std::optional<PaperSize> paperSizeFromName(std::string_view name);

struct SheetPage {
  PaperSize paper = PaperSize::A3;
  bool landscape = false;

  double width() const;  // mm
  double height() const;
  std::string text() const;  // "A3 landscape"
  bool operator==(const SheetPage&) const = default;
};

// A scale 1:N by its N.
using ScaleNumber = std::int64_t;
// The scales "Fit" chooses from, most detailed first. Where none of them fits, it goes
// on in the same steps: 1:20000, 1:25000, 1:50000, 1:100000 and so on.
inline constexpr std::array<ScaleNumber, 9> kStandardScales{100,  200,  250,  500,  1000,
                                                            2000, 2500, 5000, 10000};
// The least detailed scale a sheet is drawn at, typed or fitted.
inline constexpr ScaleNumber kMostScaleNumber = 10'000'000;

// The most detailed scale of those above at which the box, seen from the centre the
// sheet is centred on, fits a plan frame of that size (mm) but for a margin of 5
// percent of each side. An empty box fits the first.
ScaleNumber fitScale(const PlanBox& box, double centreX, double centreY, double frameWidth,
                     double frameHeight);

// The smallest and the largest length that is 1, 2 or 5 times a power of ten, at least
// or at most `value` (above 0).
double roundLengthAtLeast(double value);
double roundLengthAtMost(double value);

// The interval of the coordinate grid in metres: the smallest round length whose lines
// lie at least kGridSpacing millimetres apart on paper.
inline constexpr double kGridSpacing = 30;
double gridInterval(ScaleNumber scale);

// A scale bar: its length on the ground, in round metres, cut into equal segments.
struct ScaleBar {
  double length = 0;  // m
  int segments = 0;
  double paperLength = 0;  // mm
  bool operator==(const ScaleBar&) const = default;
};
// The longest round bar that takes at most `mostPaperLength` mm.
ScaleBar scaleBarFor(ScaleNumber scale, double mostPaperLength);

struct SheetRect {
  double x = 0;  // mm
  double y = 0;
  double width = 0;
  double height = 0;
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool operator==(const SheetRect&) const = default;
};

// The boxes a sheet may set beside its plan, in the order they are placed.
enum class SheetPanel { SlopeLegend, ReliefLegend, ContourLegend, TimeChart };

struct PanelPlace {
  SheetPanel panel;
  SheetRect rect;
  bool operator==(const PanelPlace&) const = default;
};

// Sizes on paper, in millimetres.
inline constexpr double kPageMargin = 10;    // paper edge to border, clear of printer margins
inline constexpr double kGridLabelBand = 6;  // border to plan frame: the grid's labels
inline constexpr double kStripHeight = 50;   // a row of furniture under the plan
inline constexpr double kTitleBlockWidth = 120;
inline constexpr double kNorthArrowWidth = 20;
inline constexpr double kScaleBarWidth = 80;
inline constexpr double kFurnitureGap = 4;
inline constexpr double kTimeChartLeastWidth = 70;
inline constexpr double kTimeChartWidth = 160;
inline constexpr double kTableRowHeight = 4;
inline constexpr double kTableHeaderHeight = 9;  // the column names and their units

// A panel's size; it stands on the bottom of its row.
double panelWidth(SheetPanel panel);
double panelHeight(SheetPanel panel);

// Where everything goes on the pages of a sheet. The plan page: the border, the plan
// frame inside it with the grid's labels around it, and under it the strip: the north
// arrow and the scale bar at the left, the title block in the bottom right corner and
// the panels between them, the ones that do not fit there in rows above. The hole
// table's pages: the same border and title block, the table above it.
struct SheetLayout {
  SheetPage page;
  SheetRect border;
  SheetRect plan;
  SheetRect titleBlock;
  SheetRect northArrow;
  SheetRect scaleBar;
  std::vector<PanelPlace> panels;
  SheetRect table;
};

SheetLayout sheetLayout(const SheetPage& page, std::span<const SheetPanel> panels);

// The hole table's rows on one page, at least one; and the pages `rows` take.
std::size_t tableRowsPerPage(const SheetLayout& layout);
std::size_t tablePageCount(std::size_t rows, std::size_t rowsPerPage);

// "Page 2 of 5".
std::string pageNumberText(std::size_t index, std::size_t count);

}  // namespace pelta
