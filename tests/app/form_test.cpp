/*
 * Checks the form model that dialogs are built from and answered with. A FormAnswer reads its
 * entries back as text, numbers, ticks and choices, and initialAnswer fills one from a form's
 * opening values. The fake window plays scripted answers back in order and records every form and
 * question. The window port asks a yes-or-no question as a one-line form with OK and Cancel, and
 * the blast-name prompt asks again until the trimmed name is not empty.
 */
#include "app/form.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/blast_name_prompt.h"
#include "support/fake_ui.h"

namespace pelta {
namespace {

using testing::FakeUi;

// One field of every kind, each starting away from its kind's empty value.
Form everyKind() {
  FormField length{.id = "length", .label = "Length", .kind = FieldKind::Number, .text = "6.2"};
  length.step = 0.1;
  // Each field opens away from its kind's empty value, so that initialAnswer's copies can be told
  // from defaults. The help line is the one field that holds no entry.
  return Form{.id = "sample",
              .title = "Sample",
              .fields = {textField("type", "Type", "Production"), std::move(length),
                         checkBoxField("numerical", "Numerical Names", true),
                         choiceField("kind", "Kind", {"A", "B", "C"}, 2),
                         helpLine("help", "Staggered = -0.5 or 0.5")}};
}

TEST(FormAnswer, ReadsNumberFieldsAsTheDialogsDo) {
  const struct {
    const char* text;
    double number;
    double whole;
  } cases[] = {
      {"12.5", 12.5, 12}, {"  7 ", 7, 7},     {"012.50", 12.5, 12}, {"6.7", 6.7, 6},
      {"-0.5", -0.5, 0},  {"1e2", 100, 100},  {"abc", NAN, NAN},    {"", NAN, NAN},
      {".5", 0.5, 0},     {"m12", NAN, NAN},  {"12.5m", NAN, NAN},  {"312abc", NAN, NAN},
      {"7 8", NAN, NAN},  {"25ms", NAN, NAN},
  };
  // Spaces around the number are allowed; any other text before, after or inside it reads as NaN.
  // wholeNumber drops the fraction toward zero, so 6.7 reads 6 and -0.5 reads 0, and NaN stays
  // NaN.
  for (const auto& c : cases) {
    FormAnswer answer;
    answer.setText("n", c.text);
    const double number = answer.number("n");
    const double whole = answer.wholeNumber("n");
    // NaN never equals itself, so the expected NaNs are checked with isnan rather than EXPECT_EQ.
    if (std::isnan(c.number)) {
      EXPECT_TRUE(std::isnan(number)) << c.text;
    } else {
      EXPECT_EQ(number, c.number) << c.text;
    }
    if (std::isnan(c.whole)) {
      EXPECT_TRUE(std::isnan(whole)) << c.text;
    } else {
      EXPECT_EQ(whole, c.whole) << c.text;
    }
  }
}

TEST(FormAnswer, AnEntryItDoesNotHoldReadsEmpty) {
  FormAnswer answer;
  answer.setChecked("box", true);
  EXPECT_FALSE(answer.has("name"));
  EXPECT_EQ(answer.text("name"), "");
  EXPECT_EQ(answer.text("box"), "");  // held as another kind
  EXPECT_TRUE(answer.checked("box"));
  // Reading a choice from an entry of another kind gives 0.
  EXPECT_EQ(answer.choice("box"), 0U);
  EXPECT_TRUE(std::isnan(answer.number("name")));
}

TEST(Form, TheInitialAnswerHoldsEachEntryAsItOpens) {
  const Form form = everyKind();
  const FormAnswer answer = initialAnswer(form);
  EXPECT_EQ(answer.text("type"), "Production");
  EXPECT_EQ(answer.text("length"), "6.2");
  EXPECT_EQ(answer.number("length"), 6.2);
  EXPECT_TRUE(answer.checked("numerical"));
  EXPECT_EQ(answer.choice("kind"), 2U);
  // A help line gets no entry in the answer, and a field lookup by an unknown ID gives nullptr.
  EXPECT_FALSE(answer.has("help"));
  EXPECT_EQ(form.field("kind")->choices.size(), 3U);
  EXPECT_EQ(form.field("missing"), nullptr);
}

TEST(FakeUi, AnswersFormsFromItsScriptAndRecordsThem) {
  FakeUi ui;
  FormAnswer typed = initialAnswer(everyKind());
  typed.setText("length", "12");
  // Scripted answers are used in order, and a nullopt in the script stands for Cancel.
  ui.formAnswers = {typed, std::nullopt};
  EXPECT_EQ(ui.askForm(everyKind()), typed);
  EXPECT_EQ(ui.askForm(everyKind()), std::nullopt);  // scripted "Cancel"
  EXPECT_EQ(ui.askForm(everyKind()), std::nullopt);  // nothing left: "Cancel"
  // Every form asked is recorded, including the cancelled one and the one asked after the script
  // ran out.
  ASSERT_EQ(ui.formsShown.size(), 3U);
  EXPECT_EQ(ui.formsShown[0].title, "Sample");

  ui.confirmAnswers = {true};
  EXPECT_TRUE(ui.confirm("Go on?"));
  // With the confirm script used up, the answer is false; both questions are still recorded in
  // order.
  EXPECT_FALSE(ui.confirm("Again?"));
  EXPECT_EQ(ui.questions, (std::vector<std::string>{"Go on?", "Again?"}));
}

TEST(UiPort, AsksAQuestionAsAFormWithOkAndCancel) {
  FakeUi ui;
  const std::string question =
      "Do you want to pick up from where you left off?\n\nPress OK to continue or Cancel to "
      "start fresh.";
  ui.formAnswers = {FormAnswer{}, std::nullopt};
  // The base class's confirm is called, bypassing FakeUi's own. Any answer, even an empty one,
  // counts as OK, and a Cancel gives false.
  EXPECT_TRUE(ui.UiPort::confirm(question));
  EXPECT_FALSE(ui.UiPort::confirm(question));
  ASSERT_EQ(ui.formsShown.size(), 2U);
  const Form& form = ui.formsShown[0];
  EXPECT_EQ(form.confirmText, "OK");
  EXPECT_EQ(form.cancelText, "Cancel");
  ASSERT_EQ(form.fields.size(), 1U);
  EXPECT_EQ(form.fields[0].kind, FieldKind::HelpLine);
  EXPECT_EQ(form.fields[0].label, question);
}

TEST(BlastNamePrompt, OneFocusedFieldWithItsHint) {
  const Form form = blastNamePromptForm("North");
  EXPECT_EQ(form.title, "Edit Blast Name");
  EXPECT_EQ(form.confirmText, "Confirm");
  EXPECT_EQ(form.cancelText, "Cancel");
  ASSERT_EQ(form.fields.size(), 1U);
  const FormField& name = form.fields[0];
  EXPECT_EQ(name.label, "Blast Name");
  EXPECT_EQ(name.kind, FieldKind::Text);
  EXPECT_EQ(name.text, "North");
  EXPECT_EQ(name.hint, "Blast Name");
  EXPECT_TRUE(name.focus);
}

TEST(BlastNamePrompt, AsksAgainAfterAnEmptyNameAndTrimsTheAnswer) {
  FakeUi ui;
  FormAnswer blank = initialAnswer(blastNamePromptForm(""));
  blank.setText(kBlastNameFieldID, "  ");
  FormAnswer named = blank;
  named.setText(kBlastNameFieldID, " South 2 ");
  // The blank name is refused with one error and the prompt shown again. The second answer is
  // trimmed before it is stored and returned.
  ui.formAnswers = {blank, named};
  AppState state;
  state.blastNameValue = "North";
  EXPECT_EQ(editBlastNamePopupAsync(state, ui), "South 2");
  EXPECT_EQ(state.blastNameValue, "South 2");
  EXPECT_EQ(ui.formsShown.size(), 2U);
  EXPECT_EQ(ui.errors.size(), 1U);
}

}  // namespace
}  // namespace pelta
