#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pelta {

// The kinds of entry a dialog offers.
enum class FieldKind {
  Text,      // a one-line text field
  Number,    // a text field read as a number; its text is kept as typed
  CheckBox,  // ticked or not
  Choice,    // a drop-down list of texts
  HelpLine,  // a line of text across the dialog; it takes no entry
};

// One entry of a form. Only the members of its kind matter.
struct FormField {
  std::string id{};  // names the entry in the answer
  std::string label{};
  FieldKind kind = FieldKind::Text;
  std::string text{};                  // the starting text of a text or number field
  bool checked = false;                // the starting state of a check box
  std::vector<std::string> choices{};  // a drop-down list's entries, in order
  std::size_t chosen = 0;              // the entry a drop-down list starts on
  std::string hint{};                  // shown in an empty text or number field
  double step = 0;                     // a number field's step for the arrow keys; 0 for 1
  std::size_t maxLength = 0;           // characters a text field takes; 0 for no limit
  bool focus = false;                  // takes the input focus when the dialog opens
  // A check box of the same form that must be ticked for this entry to take input;
  // empty when it always does.
  std::string enabledBy{};
};

// The common entries; set the other members (hint, focus, ...) on the result.
FormField textField(std::string id, std::string_view label, std::string text);
FormField checkBoxField(std::string id, std::string_view label, bool checked);
FormField choiceField(std::string id, std::string_view label, std::vector<std::string> choices,
                      std::size_t chosen);
FormField helpLine(std::string id, std::string_view text);

// A modal dialog described as data: the window shows it, tests answer it from a script.
// Checking the answer is the caller's job, so every dialog's rules live in the core.
struct Form {
  std::string id{};  // names the dialog
  std::string title{};
  std::vector<FormField> fields{};
  std::string confirmText = "Confirm";
  // Further buttons that confirm the form, after the confirm button, each for another
  // use of the same entries; the answer names the button pressed.
  std::vector<std::string> moreConfirmTexts{};
  std::string cancelText = "Cancel";  // empty for a dialog with one button

  // The field with `id`, or nothing.
  const FormField* field(std::string_view fieldId) const;
};

// The entries of a confirmed form, by field id: the text of a text or number field,
// the state of a check box, the position of the chosen entry of a drop-down list.
class FormAnswer {
 public:
  void setText(std::string_view id, std::string text);
  void setChecked(std::string_view id, bool checked);
  void setChoice(std::string_view id, std::size_t index);
  // The text of the button that confirmed the form.
  void setButton(std::string text);
  const std::string& button() const { return button_; }

  bool has(std::string_view id) const;
  // An entry the answer does not hold, or holds as another kind, reads as empty,
  // unticked or the first entry.
  const std::string& text(std::string_view id) const;
  bool checked(std::string_view id) const;
  std::size_t choice(std::string_view id) const;

  // A number field as the dialogs read it: the whole text, white space around it aside,
  // as a decimal number ("12.5" and " 12.5 " read 12.5), not-a-number for anything else
  // ("12.5m", "abc", an empty field), which every dialog refuses.
  double number(std::string_view id) const;
  // The same number without its fraction ("6.7" reads 6), not-a-number as above.
  double wholeNumber(std::string_view id) const;

  bool operator==(const FormAnswer&) const = default;

 private:
  using Value = std::variant<std::string, bool, std::size_t>;
  template <typename T>
  const T* find(std::string_view id) const;

  std::map<std::string, Value, std::less<>> values_;
  std::string button_;
};

// The answer of a form confirmed as it opened, with its confirm button.
FormAnswer initialAnswer(const Form& form);

// The form showing the entries of `answer`, to be asked again as the user left it.
Form formWithAnswer(Form form, const FormAnswer& answer);

}  // namespace pelta
