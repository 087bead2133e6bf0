/*
 * Turns hole picks and tie settings into tie commands. advanceTiePickStage tracks which of the two
 * pick slots a hole fills. readTieDelay and readTieSettings check the delay first and then the
 * colour, returning the first refusal. handleConnectorClick uses them with the pending source in
 * `fromHoleStore` and shows a refusal as a dialog. tieEdit and tieLineEdit read the same values
 * from edit-list members and throw EditRefused instead. Both paths end in a TieCommand or
 * TieLineCommand.
 */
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
constexpr std::string_view kNegativeDelayText =
    "The delay cannot be below 0: no detonator fires before it is initiated. Enter a whole "
    "number of milliseconds of 0 or more, such as 25.";
constexpr std::string_view kInvalidColourTitle = "Invalid Colour";

}  // namespace

void advanceTiePickStage(AppState& state, HoleHandle hole) {
  // Trace: picking A then B gives second = B with first cleared; picking C next makes C the first
  // again and clears the second. Picking A twice reaches the last branch and gives second = A.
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
  const std::optional<std::int64_t> delay = tieDelay(delayText);
  // A text that tieDelay cannot read is refused with the first message.
  if (!delay) {
    return DialogError{std::string(kInvalidDelayTitle), std::string(kInvalidDelayText),
                       std::string(kErrorButton)};
  }
  // Zero is accepted; only a negative delay, such as "-5", gets the second message.
  if (*delay < 0) {
    return DialogError{std::string(kInvalidDelayTitle), std::string(kNegativeDelayText),
                       std::string(kErrorButton)};
  }
  return *delay;
}

std::variant<DialogError, TieSettings> readTieSettings(std::string_view delayText,
                                                       std::string_view colourText) {
  const std::variant<DialogError, std::int64_t> delay = readTieDelay(delayText);
  // The delay is checked first, so when both texts are wrong only the delay's message comes back.
  if (const auto* refused = std::get_if<DialogError>(&delay)) return *refused;
  const std::optional<std::string> colour = tieColour(colourText);
  if (!colour) {
    // The message quotes the colour exactly as it was typed.
    return DialogError{std::string(kInvalidColourTitle),
                       "The tie colour must be \"#\" and six hexadecimal digits, not \"" +
                           std::string(colourText) + "\".",
                       std::string(kErrorButton)};
  }
  // The stored colour is tieColour's result, not the raw text.
  return TieSettings{std::get<std::int64_t>(delay), *colour};
}

void handleConnectorClick(ToolContext& tool, const ToolPick& pick) {
  // A click on no hole, or on a handle the store no longer holds, changes nothing.
  if (!pick.hole) return;
  AppState& state = tool.state();
  const HoleStore& points = state.points;
  if (!points.contains(*pick.hole)) return;
  // A source that has left the list (deleted, or taken away by an undo) is no longer
  // pending.
  if (!state.fromHoleStore || !points.contains(*state.fromHoleStore)) {
    // Dropping the stale first pick lets advanceTiePickStage make this hole the first of a fresh
    // tie.
    if (state.fromHoleStore) state.firstSelectedHole.reset();
    state.fromHoleStore = pick.hole;
    advanceTiePickStage(state, *pick.hole);
    state.selectedHole = pick.hole;
    tool.redraw();
    return;
  }

  const HoleHandle source = *state.fromHoleStore;
  // The settings are read at the second click, so a delay or colour changed between the two picks
  // is the one used.
  const std::variant<DialogError, TieSettings> settings =
      readTieSettings(state.settings.delay, state.settings.connectorColour);
  if (const auto* refused = std::get_if<DialogError>(&settings)) {
    // Nothing is tied, and the tool starts over from its first pick.
    state.fromHoleStore.reset();
    state.firstSelectedHole.reset();
    state.secondSelectedHole.reset();
    state.selectedHole.reset();
    tool.ui().showError(refused->title, refused->text, refused->button);
    tool.redraw();
    return;
  }
  const TieSettings& tie = std::get<TieSettings>(settings);
  // The pick stage moves on only for a tie that goes ahead; a refusal clears it instead.
  advanceTiePickStage(state, *pick.hole);
  state.selectedHole = pick.hole;
  // The source is cleared before the command runs, so the next hit starts a new tie whatever the
  // command's outcome.
  state.fromHoleStore.reset();
  // Only the multi-connector mode passes the panel's connect distance.
  if (state.modes.isAddingMultiConnector) {
    tool.execute(
        TieLineCommand{source, *pick.hole, state.settings.connectAmount, tie.delay, tie.colour});
  } else {
    tool.execute(TieCommand{source, *pick.hole, tie.delay, tie.colour});
  }
}

namespace {

struct TieMembers {
  HoleHandle from;
  HoleHandle to;
  TieSettings settings;
};

// Reads the members both tie edits share; `more` reads the others before anything is
// checked, so that a misspelt member is named first.
template <typename More>
TieMembers readTieMembers(const HoleStore& points, EditMembers& members, More&& more) {
  // Missing members take a default-constructed PanelSettings, not the panel's current entries.
  const PanelSettings defaults;
  const HoleHandle from = points.handleAt(members.hole("from", points));
  const HoleHandle to = points.handleAt(members.hole("to", points));
  const std::string delayText = members.fieldText("delay").value_or(defaults.delay);
  const std::string colourText = members.text("colour").value_or(defaults.connectorColour);
  // `more` runs before refuseUnread, so tieLine's own member counts as read and is not rejected as
  // unknown.
  more();
  members.refuseUnread();
  const std::variant<DialogError, TieSettings> settings = readTieSettings(delayText, colourText);
  if (const auto* refused = std::get_if<DialogError>(&settings)) {
    // The dialog title and text are joined with ": " into a single refusal message.
    throw EditRefused(refused->title + ": " + refused->text);
  }
  return {from, to, std::get<TieSettings>(settings)};
}

}  // namespace

void tieEdit(Controller& controller, EditMembers& members) {
  // The empty callback reads nothing, since tie has no member beyond the shared ones.
  const TieMembers tie = readTieMembers(controller.state().points, members, [] {});
  controller.execute(TieCommand{tie.from, tie.to, tie.settings.delay, tie.settings.colour});
}

void tieLineEdit(Controller& controller, EditMembers& members) {
  const SliderSpec& slider = sliderSpec(SliderControl::connectSlider);
  double connectAmount = PanelSettings{}.connectAmount;
  const TieMembers tie = readTieMembers(controller.state().points, members, [&] {
    connectAmount = members.number("connectDistance").value_or(connectAmount);
  });
  // The negated range test also refuses NaN, because every comparison with NaN is false.
  if (!(connectAmount >= slider.minimum && connectAmount <= slider.maximum)) {
    throw EditRefused("the member \"connectDistance\" must be a number of metres from 0.1 to 20");
  }
  // An in-range value is snapped to the slider's steps before it is used.
  controller.execute(TieLineCommand{tie.from, tie.to, snapToSlider(slider, connectAmount),
                                    tie.settings.delay, tie.settings.colour});
}

}  // namespace pelta
