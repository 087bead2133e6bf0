/*
 * Builds dialog fields and reads the answers a dialog returns. A Form keeps its fields in order.
 * FormAnswer maps each field id to a variant holding a text, a tick or a chosen index, and also
 * keeps the text of the confirming button. initialAnswer turns a form into the answer it gives
 * when confirmed at once. formWithAnswer writes an answer back into a form's fields so the dialog
 * can be asked again as the user left it. Both switch on the field kind and skip help lines. The
 * readers fall back to empty, false or 0 for an entry that is missing or holds another kind.
 */
#include "app/form.h"

#include <algorithm>
#include <cmath>

#include "model/number_text.h"

namespace pelta {

FormField textField(std::string id, std::string_view label, std::string text) {
  return {.id = std::move(id), .label = std::string(label), .text = std::move(text)};
}

FormField checkBoxField(std::string id, std::string_view label, bool checked) {
  return {.id = std::move(id),
          .label = std::string(label),
          .kind = FieldKind::CheckBox,
          .checked = checked};
}

FormField choiceField(std::string id, std::string_view label, std::vector<std::string> choices,
                      std::size_t chosen) {
  return {.id = std::move(id),
          .label = std::string(label),
          .kind = FieldKind::Choice,
          .choices = std::move(choices),
          .chosen = chosen};
}

FormField helpLine(std::string id, std::string_view text) {
  return {.id = std::move(id), .label = std::string(text), .kind = FieldKind::HelpLine};
}

const FormField* Form::field(std::string_view fieldId) const {
  // Linear search that returns the first field with the id, so a duplicate id hides every later
  // field with the same id.
  const auto it = std::find_if(fields.begin(), fields.end(),
                               [fieldId](const FormField& f) { return f.id == fieldId; });
  return it == fields.end() ? nullptr : &*it;
}

void FormAnswer::setText(std::string_view id, std::string text) {
  // insert_or_assign replaces an earlier value for the same id, even one of another kind; the
  // setChecked and setChoice setters below do the same.
  values_.insert_or_assign(std::string(id), Value(std::move(text)));
}

void FormAnswer::setChecked(std::string_view id, bool checked) {
  values_.insert_or_assign(std::string(id), Value(checked));
}

void FormAnswer::setChoice(std::string_view id, std::size_t index) {
  values_.insert_or_assign(std::string(id), Value(index));
}

void FormAnswer::setButton(std::string text) { button_ = std::move(text); }

bool FormAnswer::has(std::string_view id) const { return values_.find(id) != values_.end(); }

template <typename T>
const T* FormAnswer::find(std::string_view id) const {
  const auto it = values_.find(id);
  // get_if yields null when the entry holds another alternative, so reading a check box id as text
  // falls back exactly as a missing id does.
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

const std::string& FormAnswer::text(std::string_view id) const {
  // The function-local static gives the reference returned for a missing entry a lifetime beyond
  // the call.
  static const std::string kEmpty;
  const std::string* value = find<std::string>(id);
  return value ? *value : kEmpty;
}

bool FormAnswer::checked(std::string_view id) const {
  const bool* value = find<bool>(id);
  return value && *value;
}

std::size_t FormAnswer::choice(std::string_view id) const {
  const std::size_t* value = find<std::size_t>(id);
  return value ? *value : 0;
}

// The field's text, or the empty text when the entry is missing, goes through readDecimalField.
double FormAnswer::number(std::string_view id) const { return readDecimalField(text(id)); }

double FormAnswer::wholeNumber(std::string_view id) const {
  // trunc cuts toward zero: "6.7" gives 6 and "-6.7" gives -6. Not-a-number stays not-a-number, so
  // dialogs still refuse it.
  return std::trunc(readDecimalField(text(id)));
}

FormAnswer initialAnswer(const Form& form) {
  FormAnswer answer;
  answer.setButton(form.confirmText);
  // Text and Number fields both store their text, so a number field's answer is kept exactly as
  // typed.
  for (const FormField& field : form.fields) {
    switch (field.kind) {
      case FieldKind::Text:
      case FieldKind::Number:
        answer.setText(field.id, field.text);
        break;
      case FieldKind::CheckBox:
        answer.setChecked(field.id, field.checked);
        break;
      case FieldKind::Choice:
        answer.setChoice(field.id, field.chosen);
        break;
      case FieldKind::HelpLine:
        break;
    }
  }
  return answer;
}

Form formWithAnswer(Form form, const FormAnswer& answer) {
  for (FormField& field : form.fields) {
    // Fields the answer does not hold keep the form's own starting values.
    if (!answer.has(field.id)) continue;
    switch (field.kind) {
      case FieldKind::Text:
      case FieldKind::Number:
        field.text = answer.text(field.id);
        break;
      case FieldKind::CheckBox:
        field.checked = answer.checked(field.id);
        break;
      case FieldKind::Choice:
        field.chosen = answer.choice(field.id);
        break;
      case FieldKind::HelpLine:
        break;
    }
  }
  return form;
}

}  // namespace pelta
