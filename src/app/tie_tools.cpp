#include "app/tie_tools.h"

#include <algorithm>
#include <cmath>

#include "app/controller.h"
#include "app/edit_list.h"
#include "timing/connectors.h"

namespace pelta {

namespace {

constexpr std::string_view kInvalidDelayTitle = "Invalid Delay";
constexpr std::string_view kInvalidDelayText =
    "The delay must begin with a whole number of milliseconds, such as 25.";

// Writes the ties as one change of the hole list.
void writeTies(HoleStore& points, const std::vector<TieToWrite>& ties) {
  if (ties.empty()) return;
  std::vector<std::pair<std::size_t, const Tie*>> byPosition;
  byPosition.reserve(ties.size());
  for (const TieToWrite& t : ties) byPosition.emplace_back(t.target, &t.tie);
  // The last tie written to a hole is the one it keeps.
  std::stable_sort(byPosition.begin(), byPosition.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::size_t> positions;
  HoleList holes;
  positions.reserve(byPosition.size());
  holes.reserve(byPosition.size());
  for (const auto& [position, tie] : byPosition) {
    if (!positions.empty() && positions.back() == position) {
      writeTie(holes.back(), *tie);
      continue;
    }
    positions.push_back(position);
    holes.push_back(points[position]);
    writeTie(holes.back(), *tie);
  }
  points.apply(HoleChange::replace(std::move(positions), std::move(holes)));
}

}  // namespace

void advanceTiePickStage(AppState& state, HoleHandle hole) {
  if (!state.firstSelectedHole) {
    state.firstSelectedHole = hole;
    state.secondSelectedHole.reset();
  } else if (!state.secondSelectedHole && hole != state.firstSelectedHole) {
    state.secondSelectedHole = hole;
    state.firstSelectedHole.reset();
  } else {
    state.firstSelectedHole.reset();
    state.secondSelectedHole = hole;
  }
}

std::variant<DialogError, std::int64_t> readTieDelay(std::string_view delayText) {
  if (const std::optional<std::int64_t> delay = tieDelay(delayText)) return *delay;
  return DialogError{std::string(kInvalidDelayTitle), std::string(kInvalidDelayText),
                     std::string(kErrorButton)};
}

void tieHoles(HoleStore& points, std::size_t source, std::size_t target, std::int64_t delay,
              std::string_view colour) {
  writeTies(points, {{target, {combinedHoleID(points[source]), delay, std::string(colour)}}});
}

void tieLine(HoleStore& points, std::size_t source, std::size_t end, double connectAmount,
             std::int64_t delay, std::string_view colour) {
  writeTies(points, connectPointsInLine(points, getPointsInLine(points, source, end, connectAmount),
                                        delay, colour));
}

void handleConnectorClick(ToolContext& tool, const ToolPick& pick) {
  if (!pick.hole) return;
  AppState& state = tool.state();
  HoleStore& points = state.points;
  const std::optional<std::size_t> picked = points.positionOf(*pick.hole);
  if (!picked) return;
  // A source that has left the list (the list was read back, say) is no longer pending.
  const std::optional<std::size_t> source =
      state.fromHoleStore ? points.positionOf(*state.fromHoleStore) : std::nullopt;
  if (!source) {
    if (state.fromHoleStore) state.firstSelectedHole.reset();
    state.fromHoleStore = pick.hole;
    advanceTiePickStage(state, *pick.hole);
    state.selectedHole = pick.hole;
    tool.redraw();
    return;
  }

  const std::variant<DialogError, std::int64_t> delay = readTieDelay(state.settings.delay);
  if (const auto* refused = std::get_if<DialogError>(&delay)) {
    // Nothing is tied: the source stays pending, for another try with a better delay.
    state.selectedHole = state.fromHoleStore;
    tool.ui().showError(refused->title, refused->text, refused->button);
    tool.redraw();
    return;
  }
  const std::string colour =
      tieColour(state.settings.connectorColour).value_or(PanelSettings{}.connectorColour);
  if (state.modes.isAddingMultiConnector) {
    tieLine(points, *source, *picked, state.settings.connectAmount, std::get<std::int64_t>(delay),
            colour);
  } else {
    tieHoles(points, *source, *picked, std::get<std::int64_t>(delay), colour);
  }
  advanceTiePickStage(state, *pick.hole);
  state.selectedHole = pick.hole;
  state.fromHoleStore.reset();
  tool.refresh();
  tool.redraw();
}

namespace {

struct TieMembers {
  std::size_t from;
  std::size_t to;
  std::int64_t delay;
  std::string colour;
};

// Reads the members both tie edits share; `more` reads the others before anything is
// checked, so that a misspelt member is named first.
template <typename More>
TieMembers readTieMembers(Controller& controller, EditMembers& members, More&& more) {
  const HoleStore& points = controller.state().points;
  const PanelSettings defaults;
  TieMembers tie{members.hole("from", points), members.hole("to", points), 0, ""};
  const std::string delayText = members.fieldText("delay").value_or(defaults.delay);
  const std::string colourText = members.text("colour").value_or(defaults.connectorColour);
  more();
  members.refuseUnread();
  const std::variant<DialogError, std::int64_t> delay = readTieDelay(delayText);
  if (const auto* refused = std::get_if<DialogError>(&delay)) {
    throw EditRefused(refused->title + ": " + refused->text);
  }
  tie.delay = std::get<std::int64_t>(delay);
  const std::optional<std::string> colour = tieColour(colourText);
  if (!colour) {
    throw EditRefused("the member \"colour\" must be \"#\" and six hexadecimal digits, not \"" +
                      colourText + "\"");
  }
  tie.colour = *colour;
  return tie;
}

}  // namespace

void tieEdit(Controller& controller, EditMembers& members) {
  const TieMembers tie = readTieMembers(controller, members, [] {});
  tieHoles(controller.state().points, tie.from, tie.to, tie.delay, tie.colour);
  controller.refresh();
}

void tieLineEdit(Controller& controller, EditMembers& members) {
  const SliderSpec& slider = sliderSpec(SliderControl::connectSlider);
  double connectAmount = PanelSettings{}.connectAmount;
  const TieMembers tie = readTieMembers(controller, members, [&] {
    connectAmount = members.number("connectDistance").value_or(connectAmount);
  });
  if (!(connectAmount >= slider.minimum && connectAmount <= slider.maximum)) {
    throw EditRefused("the member \"connectDistance\" must be a number of metres from 0.1 to 20");
  }
  tieLine(controller.state().points, tie.from, tie.to, snapToSlider(slider, connectAmount),
          tie.delay, tie.colour);
  controller.refresh();
}

}  // namespace pelta
