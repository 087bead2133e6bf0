#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/form.h"
#include "app/ui_port.h"

namespace pelta {

inline constexpr std::string_view kBlastNamePromptID = "blastNamePrompt";
inline constexpr std::string_view kBlastNameFieldID = "blastName";

// The "Edit Blast Name" prompt offered with `initial`: one text field with the input
// focus.
Form blastNamePromptForm(const std::string& initial);

// Asks for a blast name until the answer is not empty after trimming, showing the
// "Invalid Blast Name" error after each empty answer. The trimmed name, or nothing
// when the user cancels.
std::optional<std::string> editBlastNamePopupAsync(UiPort& ui, const std::string& initial);

}  // namespace pelta
