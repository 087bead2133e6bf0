#include "app/blast_name_prompt.h"

#include "model/name_text.h"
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

std::optional<std::string> editBlastNamePopupAsync(UiPort& ui, const std::string& initial) {
  const Form form = blastNamePromptForm(initial);
  while (true) {
    const std::optional<FormAnswer> answer = ui.askForm(form);
    if (!answer) return std::nullopt;
    const std::string_view name = trimWhiteSpace(answer->text(kBlastNameFieldID));
    if (name.empty()) {
      ui.showError("Invalid Blast Name",
                   "Blast Name is required and cannot be empty or contain only spaces.", "Error");
      continue;
    }
    std::optional<std::string> problem = nameTextProblem(name, "blast name");
    if (!problem) return std::string(name);
    (*problem)[0] = 'T';  // a sentence in the dialog
    ui.showError("Invalid Blast Name", *problem + ".", "Error");
  }
}

}  // namespace pelta
