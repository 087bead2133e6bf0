#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "timing/time_chart_bins.h"
#include "view/canvas.h"
#include "view/render_pass.h"
#include "view/sheet_layout.h"

namespace pelta {

// What the sheet dialog asks for, checked.
struct SheetSettings {
  SheetPage page{};
  std::optional<ScaleNumber> scale{};  // 1:N; nothing for "Fit"
  std::string title{};
  std::string blastName{};
  std::string designer{};
  std::string date{};
  std::string notes{};
  bool holeTable = false;  // pages of the hole table after the plan
  bool timeChart = false;  // the time chart panel beside the plan
  bool operator==(const SheetSettings&) const = default;
};

// The text size of the plan's labels on paper, in sheet units (0.1 mm).
inline constexpr int kSheetLabelSize = 20;

// The hole table's columns, in order, with the units under their names.
inline constexpr std::size_t kHoleTableColumns = 13;
struct HoleTableColumn {
  std::string_view name;
  std::string_view unit;
  bool number;  // right-aligned
};
const std::array<HoleTableColumn, kHoleTableColumns>& holeTableColumns();
// A hole's row: blast, ID, X, Y, Z, length, angle, bearing, diameter, type, the hole it
// is tied from ("start" for a start hole, its ID alone within the same blast), delay
// and firing time ("null" when it has none).
std::array<std::string, kHoleTableColumns> holeTableRow(const BlastHole& hole);

// A plan sheet: the plan at a true scale 1:N on paper, grid north up, with its border,
// title block, scale bar, north arrow, grid ticks, the legends of the maps and contours
// shown, the time chart panel when asked for, and the pages of the hole table after
// it. Pages are drawn on a canvas in tenths of a millimetre from the paper's top-left
// corner: 1 m on the ground is 10000 / N units. The plan is drawn by the render pass,
// so labels are text and shapes are paths wherever the canvas keeps them so.
class Sheet {
 public:
  // `view`: the scene as the plan view shows it (display options, sliders, results,
  // drawings) and the centre it looks at; the sheet draws it in the light theme,
  // without selections, at its own scale. The scene's data must outlive the sheet.
  // `contourInterval`: for the contour legend, in ms. `chart`: the windows of the time
  // chart panel, none when there are no firing times.
  Sheet(SheetSettings settings, const Scene& view, int contourInterval,
        std::optional<TimeChartBins> chart);

  const SheetSettings& settings() const { return settings_; }
  ScaleNumber scale() const { return scale_; }
  const SheetLayout& layout() const { return layout_; }
  // The plan's scene on the page: in sheet units, from the plan frame's corner.
  const Scene& planScene() const { return plan_; }
  std::size_t pageCount() const { return 1 + tablePages_; }

  // Draws a page (0 the plan, then the table's) on a canvas in sheet units. Returns
  // false when the render pass did not finish the plan.
  bool drawPage(Canvas& canvas, std::size_t index);

  // The texts of the title block on a page, in reading order.
  std::vector<std::string> titleBlockTexts(std::size_t index) const;

 private:
  bool drawPlanPage(Canvas& canvas);
  void drawTablePage(Canvas& canvas, std::size_t tablePage);
  void drawTitleBlock(Canvas& canvas, std::size_t index);
  void drawGrid(Canvas& canvas);
  void drawNorthArrow(Canvas& canvas);
  void drawScaleBar(Canvas& canvas);
  void drawPanel(Canvas& canvas, const PanelPlace& place);
  void drawTimeChart(Canvas& canvas, const SheetRect& rect);
  void measureTable(Canvas& canvas);

  SheetSettings settings_;
  Scene plan_;
  int contourInterval_;
  std::optional<TimeChartBins> chart_;
  ScaleNumber scale_ = 1000;
  SheetLayout layout_;
  std::size_t tableRowsPerPage_ = 1;
  std::size_t tablePages_ = 0;
  std::string firstFiring_;
  std::string lastFiring_;
  // The table's text size and column widths (sheet units), measured on the first
  // canvas that draws a table page.
  int tableTextSize_ = 0;
  std::array<double, kHoleTableColumns> columnWidths_{};
};

}  // namespace pelta
