#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/form.h"
#include "app/ui_port.h"

namespace pelta {

inline constexpr std::string_view kBlastNamePromptID = "blastNamePrompt";
inline constexpr std::string_view kBlastNameFieldID = "blastName";

// The "Edit Blast Name" prompt offered with `initial`: one text field with the input
// focus.
Form blastNamePromptForm(const std::string& initial);

// Asks for a blast name, offering the current blast name, or the blast name of the
// selected hole while one is selected (it then becomes the current blast name). The
// answer, trimmed, becomes the current blast name. An empty answer shows the "Invalid
// Blast Name" error and asks again (offering the empty name unless a hole is
// selected); a name the files cannot carry shows why and is offered again to be put
// right. The name, or nothing when the user cancels.
std::optional<std::string> editBlastNamePopupAsync(AppState& state, UiPort& ui);

}  // namespace pelta
