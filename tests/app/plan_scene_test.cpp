#include "app/plan_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/time_refresh.h"
#include "support/design_access.h"
#include "support/display_toggles.h"
#include "support/fake_ui.h"
#include "support/hole_builder.h"
#include "support/render_support.h"
#include "view/legends.h"
#include "view/theme.h"

namespace pelta {
namespace {

using namespace pelta::testing;
using Kind = CanvasCall::Kind;

constexpr std::string_view kTieColour = "#0055FF";

// Three holes in one triangle, tied in a row and timed, with contours every 10 ms and
// first-movement arrows. The text of every label tells which value it shows.
AppState threeTiedHoles() {
  AppState state;
  const auto blastHole = [](std::string_view id, double x, double y, double z) {
    return hole("B", id)
        .at(x, y, z)
        .toe(x + 3, y + 4, z - 10)  // 11.2 m long, 27 degrees from vertical, bearing 36.9
        .diameter(229)
        .type("Buffer")
        .measuredLength(9.5)
        .measuredMass(77.25)
        .comment("wet");
  };
  holesOf(state).append(blastHole("A1", 10, 20, 100).startHole(5, kTieColour));
  holesOf(state).append(blastHole("A2", 20, 20, 104).tiedFrom("B:::A1", 17, kTieColour));
  holesOf(state).append(blastHole("A3", 15, 28, 108).tiedFrom("B:::A2", 25, kTieColour));
  state.view.surfaceWidth = 1000;
  state.view.surfaceHeight = 800;
  state.view.centroidX = 15;
  state.view.centroidY = 24;
  state.intervalAmount = 10;
  FakeUi ui;
  EXPECT_EQ(recalculateContours(state, ui), std::nullopt);
  return state;
}

// A call as text, so that two passes can be compared call by call.
std::string describe(const CanvasCall& call) {
  std::ostringstream out;
  const auto colour = [&out](const Colour& c) {
    out << ' ' << int(c.red) << ',' << int(c.green) << ',' << int(c.blue) << ',' << c.alpha;
  };
  out << int(call.kind);
  colour(call.colour);
  if (call.fill) colour(*call.fill);
  if (call.outline) colour(*call.outline);
  out << ' ' << call.x << ' ' << call.y << ' ' << call.width << ' ' << call.height << ' '
      << call.radius << ' ' << call.lineWidth << ' ' << call.angle << ' ' << call.pixelSize << ' '
      << call.text;
  for (const PathStep& step : call.path.steps()) {
    out << ' ' << int(step.kind) << ',' << step.x << ',' << step.y << ',' << step.radius;
  }
  return out.str();
}

// What a pass of the state draws beyond a pass with every option off. The holes'
// own marks stay as they were.
struct Extra {
  std::vector<std::string> texts;  // sorted
  std::vector<CanvasCall> marks;   // every other call
};

Extra drawnBeyond(const AppState& state, const std::vector<CanvasCall>& everythingOff) {
  RecordingCanvas canvas;
  prepareScene(state);
  drawData(canvas, PlanScene(state).scene());
  std::map<std::string, int> unmatched;
  for (const CanvasCall& call : everythingOff) ++unmatched[describe(call)];
  Extra extra;
  for (const CanvasCall& call : canvas.calls()) {
    int& count = unmatched[describe(call)];
    if (count > 0) {
      --count;
    } else if (call.kind == Kind::Text) {
      extra.texts.push_back(call.text);
    } else {
      extra.marks.push_back(call);
    }
  }
  for (const auto& [call, count] : unmatched) EXPECT_EQ(count, 0) << "no longer drawn: " << call;
  std::sort(extra.texts.begin(), extra.texts.end());
  return extra;
}

// The marks a layer draws besides its texts.
enum class Marks { None, TieArrows, DelayFrames, ContourLines, MapTriangles, MovementArrows };

struct Shows {
  std::vector<std::string> texts;  // sorted
  Marks marks = Marks::None;
};

// A map's texts: its legend and the value of the one triangle.
std::vector<std::string> mapTexts(std::string title, std::span<const LegendRow> rows,
                                  std::string value) {
  std::vector<std::string> texts{std::move(title), std::move(value)};
  for (const LegendRow& row : rows) texts.emplace_back(row.text);
  std::sort(texts.begin(), texts.end());
  return texts;
}

// What each tool tip names, drawn for the three holes.
const std::map<std::string_view, Shows>& whatEachToolTipNames() {
  static const std::map<std::string_view, Shows> shows = {
      {"Hole ID", {{"A1", "A2", "A3"}}},
      {"Hole Length", {{"11.2", "11.2", "11.2"}}},
      {"Hole Diameter", {{"229", "229", "229"}}},
      {"Hole Angle", {{"27", "27", "27"}}},
      {"Hole Dip", {{"63", "63", "63"}}},
      {"Hole Bearing", {{"36.9", "36.9", "36.9"}}},
      {"Ties", {{}, Marks::TieArrows}},
      {"Delay Value", {{"17", "25", "5"}, Marks::DelayFrames}},
      {"Hole Time", {{"22", "47", "5"}}},
      {"Contours", {{}, Marks::ContourLines}},
      // The maps write each triangle's value on it: 40.4 degrees, 4.5 ms/m.
      {"Slope", {mapTexts("Legend Slope", slopeLegendRows(), "40.4"), Marks::MapTriangles}},
      {"Relief", {mapTexts("Legend Relief", reliefLegendRows(), "4.5"), Marks::MapTriangles}},
      {"First Movement", {{}, Marks::MovementArrows}},
      {"Hole X Location", {{"10.00", "15.00", "20.00"}}},
      {"Hole Y Location", {{"20.00", "20.00", "28.00"}}},
      {"Hole Z Location", {{"100.00", "104.00", "108.00"}}},
      {"Hole Type", {{"Buffer", "Buffer", "Buffer"}}},
      {"Measured Length", {{"9.5", "9.5", "9.5"}}},
      {"Measured Mass", {{"77.25", "77.25", "77.25"}}},
      {"Comment", {{"wet", "wet", "wet"}}},
  };
  return shows;
}

bool allOf(const std::vector<CanvasCall>& calls, auto match) {
  return !calls.empty() && std::all_of(calls.begin(), calls.end(), match);
}

void expectMarks(Marks marks, const std::vector<CanvasCall>& calls) {
  const Colour tie = colourOr(kTieColour, colours::kRed);
  const auto path = [](const CanvasCall& c) {
    return c.kind == Kind::FillPath || c.kind == Kind::StrokePath;
  };
  switch (marks) {
    case Marks::None:
      EXPECT_TRUE(calls.empty()) << calls.size() << " marks, the first " << describe(calls[0]);
      break;
    case Marks::TieArrows:
      EXPECT_TRUE(allOf(calls, [&](const CanvasCall& c) { return path(c) && c.colour == tie; }));
      break;
    case Marks::DelayFrames:
      EXPECT_TRUE(allOf(calls, [](const CanvasCall& c) {
        return c.kind == Kind::Save || c.kind == Kind::Translate || c.kind == Kind::Rotate ||
               c.kind == Kind::Restore;
      }));
      break;
    case Marks::ContourLines:
      EXPECT_TRUE(allOf(calls, [](const CanvasCall& c) {
        return c.kind == Kind::StrokePath && c.colour == colours::kMagenta;
      }));
      break;
    case Marks::MapTriangles:
      EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const CanvasCall& c) {
        return c.kind == Kind::FillPath && c.path.steps().size() == 4;
      }));
      break;
    case Marks::MovementArrows:
      EXPECT_TRUE(allOf(calls, path));
      EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const CanvasCall& c) {
        return c.kind == Kind::FillPath && c.colour == colours::kGoldenrod;
      }));
      break;
  }
}

// Turning on one option by its control id, as the toggle bar and --show do, draws
// exactly what its tool tip names. A table shifted by a row, or two options swapped,
// shows one thing under another's name.
TEST(DisplayOptionTable, EachControlIdShowsExactlyWhatItsToolTipNames) {
  AppState state = threeTiedHoles();
  state.display = DisplayOptions::none();
  RecordingCanvas off;
  drawData(off, PlanScene(state).scene());

  ASSERT_EQ(displayOptionTable().size(), std::size(kExpectedToggles));
  for (std::size_t i = 0; i < std::size(kExpectedToggles); ++i) {
    const ExpectedToggle& toggle = kExpectedToggles[i];
    SCOPED_TRACE(toggle.id);
    EXPECT_EQ(displayOptionTable()[i].id, toggle.id) << "the toggle bar's order";
    const DisplayOptionInfo* row = findDisplayOption(toggle.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->toolTip, toggle.toolTip);
    EXPECT_EQ(row->symbol, toggle.symbol);
    EXPECT_EQ(DisplayOptions()[row->option], toggle.onAtStart);

    state.display = DisplayOptions::none();
    state.display[row->option] = true;
    const Extra extra = drawnBeyond(state, off.calls());
    const Shows& shows = whatEachToolTipNames().at(toggle.toolTip);
    EXPECT_EQ(extra.texts, shows.texts);
    expectMarks(shows.marks, extra.marks);
  }
}

}  // namespace
}  // namespace pelta
