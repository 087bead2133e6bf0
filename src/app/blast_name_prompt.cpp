/*
 * Runs the Edit Blast Name prompt until a trimmed name passes blastNameRefusal or the user
 * cancels, keeping the offered name in state.blastNameValue between rounds.
 */
#include "app/blast_name_prompt.h"

#include "design/hole_edits.h"
#include "model/utf8_text.h"

namespace pelta {

Form blastNamePromptForm(const std::string& initial) {
  FormField name = textField(std::string(kBlastNameFieldID), "Blast Name", initial);
  name.hint = "Blast Name";
  name.focus = true;
  return Form{.id = std::string(kBlastNamePromptID),
              .title = "Edit Blast Name",
              .fields = {std::move(name)}};
}

std::optional<std::string> editBlastNamePopupAsync(AppState& state, UiPort& ui) {
  std::optional<std::string> retyped;  // refused for what it holds, shown again as typed
  while (true) {
    // Every round, a picked hole still in the store resets the offered name to its blast, though a
    // refused non-empty name still wins through `retyped`.
    if (const BlastHole* selected =
            state.selectedHole ? state.points.find(*state.selectedHole) : nullptr) {
      state.blastNameValue = selected->entityName.view();
    }
    const std::optional<FormAnswer> answer =
        ui.askForm(blastNamePromptForm(retyped.value_or(state.blastNameValue)));
    retyped.reset();
    if (!answer) return std::nullopt;
    // Trimmed before the check, so "  B1 " is accepted and stored as "B1".
    const std::string name(trimWhiteSpace(answer->text(kBlastNameFieldID)));
    if (const std::optional<FieldRefusal> refused = blastNameRefusal(name)) {
      ui.showError(refused->title, refused->text, "Error");
      // With a hole picked the loop top restores its name anyway; without one the next prompt
      // opens empty.
      if (name.empty()) {
        state.blastNameValue.clear();
      } else {
        retyped = name;
      }
      continue;
    }
    state.blastNameValue = name;
    return name;
  }
}

}  // namespace pelta
