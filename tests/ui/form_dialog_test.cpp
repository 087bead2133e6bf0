/*
 * Checks the form dialog that is built from a Form description. Each field kind must become a
 * child widget named by its id, carrying its label, hint, length limit, step and default. A check
 * box must enable the field that names it in enabledBy. answer() must gather the typed values into
 * a FormAnswer. askFormDialog must return an answer on confirm and nothing on cancel. The shown
 * dialog must keep the shared dark look. everyKind gives two of the tests one form that holds
 * every field kind.
 */
#include "ui/form_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "ui/dark_look.h"

namespace pelta {
namespace {

// Builds one field of each kind: a focused text field with a hint and a 10-character limit, a
// number field starting at 6.2 that steps by 0.1, a check box, a text field enabled only while
// that box is ticked, a three-entry choice whose default index 1 is "ZERO", and a help line.
Form everyKind() {
  FormField name = textField("name", "Blast Name", "North");
  name.hint = "Blast Name";
  name.maxLength = 10;
  name.focus = true;
  FormField length{.id = "length", .label = "Length", .kind = FieldKind::Number, .text = "6.2"};
  length.step = 0.1;
  length.hint = "Length";
  FormField mass = textField("mass", "Mass", "");
  mass.enabledBy = "numerical";
  // The form id becomes the dialog's objectName and the title becomes its windowTitle, as the
  // first test checks.
  return Form{.id = "saveAQMPopup",  // any name a caller may give
              .title = "Add a Pattern?",
              .fields = {name, length, checkBoxField("numerical", "Numerical Names", false), mass,
                         choiceField("kind", "Checksum Type:", {"CRC32", "ZERO", "NONE"}, 1),
                         helpLine("help", "Offset Information:")}};
}

// Looks a child up by object name. EXPECT_NE only records a failure and does not stop the test, so
// the pointer returned may still be null.
template <typename T>
T* child(const QWidget& parent, const char* name) {
  T* widget = parent.findChild<T*>(name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// Sets every field, then compares the whole answer with one FormAnswer built by hand, so a missing
// or extra entry also fails.
TEST(FormDialog, ShowsEachKindOfFieldAndAnswersWithTypedValues) {
  FormDialog dialog(nullptr, everyKind());
  EXPECT_EQ(dialog.objectName(), "saveAQMPopup");
  EXPECT_EQ(dialog.windowTitle(), "Add a Pattern?");
  auto* name = child<QLineEdit>(dialog, "name");
  auto* length = child<QLineEdit>(dialog, "length");
  auto* numerical = child<QCheckBox>(dialog, "numerical");
  auto* mass = child<QLineEdit>(dialog, "mass");
  auto* kind = child<QComboBox>(dialog, "kind");
  ASSERT_TRUE(name && length && numerical && mass && kind);
  EXPECT_EQ(name->placeholderText(), "Blast Name");
  EXPECT_EQ(name->maxLength(), 10);
  EXPECT_EQ(length->text(), "6.2");
  EXPECT_EQ(kind->count(), 3);
  EXPECT_EQ(kind->currentText(), "ZERO");
  EXPECT_EQ(child<QLabel>(dialog, "help")->text(), "Offset Information:");
  EXPECT_EQ(child<QPushButton>(dialog, "confirmButton")->text(), "Confirm");
  EXPECT_EQ(child<QPushButton>(dialog, "cancelButton")->text(), "Cancel");

  // The check box lets the field depending on it take input.
  EXPECT_FALSE(mass->isEnabled());
  // Ticking the box is enough for the dependent field to take input; no other call is needed.
  numerical->setChecked(true);
  EXPECT_TRUE(mass->isEnabled());

  // Fourteen characters go into a field limited to 10, which leaves "South 1234", the value the
  // expected answer holds.
  name->setText("South 12345678");  // cut at its maximum length
  // Each Up key adds the 0.1 step, so two presses take 6.2 through 6.3 to 6.4.
  QTest::keyClick(length, Qt::Key_Up);
  QTest::keyClick(length, Qt::Key_Up);
  EXPECT_EQ(length->text(), "6.4");
  mass->setText("12kg");
  kind->setCurrentIndex(2);

  FormAnswer expected;
  expected.setText("name", "South 1234");
  expected.setText("length", "6.4");
  expected.setChecked("numerical", true);
  expected.setText("mass", "12kg");
  expected.setChoice("kind", 2);
  EXPECT_EQ(dialog.answer(), expected);
  EXPECT_TRUE(std::isnan(dialog.answer().number("mass")));  // a number field is a number only
  // Spaces around the digits do not stop the read: " 12 " gives 12.
  mass->setText(" 12 ");
  EXPECT_EQ(dialog.answer().number("mass"), 12);
}

// askFormDialog runs the dialog modally and blocks. The click is therefore queued on a 50 ms timer
// before the call, and it fires inside the dialog's own event loop. Confirm must give an answer;
// cancel must give an empty optional.
TEST(FormDialog, ConfirmAnswersAndCancelAnswersNothing) {
  Form question{.id = "q", .title = "Pelta 2D", .fields = {helpLine("question", "Go on?")}};
  question.confirmText = "OK";
  for (const char* button : {"confirmButton", "cancelButton"}) {
    QTimer::singleShot(50, [button] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      dialog->findChild<QPushButton*>(button)->click();
    });
    const std::optional<FormAnswer> answer = askFormDialog(nullptr, question);
    EXPECT_EQ(answer.has_value(), button == std::string("confirmButton")) << button;
  }

  // A form with one button shows no cancel button.
  question.cancelText.clear();
  // With cancelText emptied, the dialog has no child named cancelButton at all.
  FormDialog single(nullptr, question);
  EXPECT_EQ(single.findChild<QPushButton*>("cancelButton"), nullptr);
}

// The dialog must be shown so that grab() paints real pixels for expectDarkLook to read.
TEST(FormDialog, KeepsTheDarkLookUnderTheNameItsFormGives) {
  FormDialog dialog(nullptr, everyKind());
  dialog.show();
  expectDarkLook(dialog);
  dialog.hide();
}

}  // namespace
}  // namespace pelta
