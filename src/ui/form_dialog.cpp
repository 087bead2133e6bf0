/*
 * Turns a core `Form` into a `FormDialog`. `makeControl` builds one widget per field kind, and the
 * constructor lays each one into a grid row. It records every non-help control in `entries_` with
 * its id and kind, wires check-box dependencies, adds the buttons and focuses the first field
 * marked for focus. `answer()` walks `entries_` and reads each control according to its kind.
 * `askFormDialog` returns that answer only when the dialog is accepted.
 */
#include "ui/form_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "model/number_text.h"

namespace pelta {

namespace {

QString qText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A number field keeps its text as typed, since the core reads the number at its
// start; the arrow keys step the number up and down.
class NumberField : public QLineEdit {
 public:
  // A step that is zero, negative or NaN fails `step > 0` and becomes 1.
  NumberField(const QString& text, double step, QWidget* parent)
      : QLineEdit(text, parent), step_(step > 0 ? step : 1) {}

 protected:
  // Keys other than Up and Down edit the text as usual.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
      QLineEdit::keyPressEvent(event);
      return;
    }
    double value = readLeadingDecimal(text().toStdString());
    // Text that reads as NaN is stepped from 0.
    if (std::isnan(value)) value = 0;
    value += event->key() == Qt::Key_Up ? step_ : -step_;
    // Whole steps from zero, so that 0.1 + 0.2 shows 0.3.
    value = std::round(value / step_) * step_;
    // Rounding to nine decimals removes the leftover error. For example, 0.2 plus a step of 0.1
    // gives 0.30000000000000004, and the snap to whole steps keeps that value, but this rounding
    // makes it 0.3. The whole text is replaced, so anything after the number is dropped.
    setText(qText(numberText(std::round(value * 1e9) / 1e9)));
  }

 private:
  double step_;
};

QWidget* makeControl(const FormField& field, QWidget* parent) {
  switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::Number: {
      QLineEdit* edit = field.kind == FieldKind::Number
                            ? new NumberField(qText(field.text), field.step, parent)
                            : new QLineEdit(qText(field.text), parent);
      edit->setPlaceholderText(qText(field.hint));
      // A `maxLength` of 0 leaves `QLineEdit`'s own limit in place.
      if (field.maxLength > 0) edit->setMaxLength(static_cast<int>(field.maxLength));
      edit->setMinimumWidth(220);
      return edit;
    }
    case FieldKind::CheckBox: {
      auto* box = new QCheckBox(parent);
      box->setChecked(field.checked);
      return box;
    }
    case FieldKind::Choice: {
      auto* list = new QComboBox(parent);
      for (const std::string& choice : field.choices) list->addItem(qText(choice));
      // An out-of-range `chosen` keeps the combo box's first item; an empty choice list leaves
      // index -1.
      if (field.chosen < field.choices.size())
        list->setCurrentIndex(static_cast<int>(field.chosen));
      return list;
    }
    case FieldKind::HelpLine: {
      auto* line = new QLabel(qText(field.label), parent);
      line->setWordWrap(true);
      return line;
    }
  }
  return nullptr;
}

}  // namespace

FormDialog::FormDialog(QWidget* parent, const Form& form) : DarkDialog(parent, qText(form.title)) {
  setObjectName(qText(form.id));
  auto* grid = new QGridLayout;
  content()->addLayout(grid);
  QWidget* focused = nullptr;
  for (const FormField& field : form.fields) {
    QWidget* control = makeControl(field, this);
    control->setObjectName(qText(field.id));
    const int row = grid->rowCount();
    if (field.kind == FieldKind::HelpLine) {
      grid->addWidget(control, row, 0, 1, 2);
      continue;
    }
    auto* caption = new QLabel(qText(field.label), this);
    caption->setBuddy(control);
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row, 1);
    // Help lines never reach `entries_`, so they have no answer and cannot be the target of
    // `enabledBy`.
    entries_.push_back({field.id, field.kind, control});
    // Only the first field marked `focus` gets the focus.
    if (field.focus && !focused) focused = control;
  }
  // Looks up an id by linear search; with duplicate ids the first entry wins.
  const auto control = [this](const std::string& id) -> QWidget* {
    for (const Entry& entry : entries_) {
      if (entry.id == id) return entry.control;
    }
    return nullptr;
  };
  for (const FormField& field : form.fields) {
    if (field.enabledBy.empty()) continue;
    // Dependencies are wired only when `enabledBy` names a check-box entry and the field itself is
    // an entry; any other pair is skipped. The dependent's enabled state is set now and then
    // follows each toggle.
    auto* box = qobject_cast<QCheckBox*>(control(field.enabledBy));
    QWidget* dependent = control(field.id);
    if (!box || !dependent) continue;
    dependent->setEnabled(box->isChecked());
    connect(box, &QCheckBox::toggled, dependent, &QWidget::setEnabled);
  }
  QStringList more;
  for (const std::string& text : form.moreConfirmTexts) more.push_back(qText(text));
  addButtons(qText(form.confirmText), qText(form.cancelText), more);
  if (focused) {
    focused->setFocus();
    // Selecting the text lets the first keystroke replace the prefilled value.
    if (auto* edit = qobject_cast<QLineEdit*>(focused)) edit->selectAll();
  }
}

FormAnswer FormDialog::answer() const {
  FormAnswer answer;
  // `pressedButton()` is empty until a button confirms, and in that case no button is set.
  if (!pressedButton().isEmpty()) answer.setButton(pressedButton().toStdString());
  for (const Entry& entry : entries_) {
    switch (entry.kind) {
      case FieldKind::Text:
      case FieldKind::Number:
        answer.setText(entry.id, static_cast<QLineEdit*>(entry.control)->text().toStdString());
        break;
      case FieldKind::CheckBox:
        answer.setChecked(entry.id, static_cast<QCheckBox*>(entry.control)->isChecked());
        break;
      case FieldKind::Choice: {
        const int index = static_cast<QComboBox*>(entry.control)->currentIndex();
        // An empty choice list gives index -1, which is answered as choice 0.
        answer.setChoice(entry.id, index < 0 ? 0 : static_cast<std::size_t>(index));
        break;
      }
      case FieldKind::HelpLine:
        break;
    }
  }
  return answer;
}

std::optional<FormAnswer> askFormDialog(QWidget* parent, const Form& form) {
  FormDialog dialog(parent, form);
  // Cancel, Escape, the close button and `abandon()` all return `nullopt`.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  FormAnswer answer = dialog.answer();
  // Accepted without a button (the Enter key on some styles): the confirm button's.
  if (answer.button().empty()) answer.setButton(form.confirmText);
  return answer;
}

}  // namespace pelta
