/*
 * Tests the print-sheet dialog in stages: reading the scale text, building defaults from
 * remembered settings, the form with its four output buttons, and the controller's print button
 * working through FakeUi forms. A fixed clock makes the date field and the output file names
 * predictable. The Printing fixture gives that clock to the Controller, queues form answers in the
 * FakeUi, and then reads back the errors shown, the sheets asked for and the settings written to
 * the key-value store.
 */
#include "app/sheet_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/controller.h"
#include "app/time_refresh.h"
#include "support/fake_ui.h"
#include "support/hole_builder.h"
#include "support/design_access.h"

namespace pelta {
namespace {

using testing::FakeUi;
using testing::hole;

// Midday UTC: the same date in every time zone from 11 hours west to 11 hours east.
std::chrono::system_clock::time_point fifthOfMarch() {
  // Twelve hours past the start of the day, which is why both file names below end in 120000.
  return std::chrono::sys_days{std::chrono::year{2025} / 3 / 5} + std::chrono::hours{12};
}

// "Fit" in any case, with surrounding spaces, reads as no number, meaning fit to page. A bare
// number, or one after "1:", reads as N.
TEST(SheetScale, ReadsFitOrTheNOfOneToN) {
  const struct {
    const char* text;
    std::optional<ScaleNumber> scale;
  } accepted[] = {{"Fit", std::nullopt},
                  {" fit ", std::nullopt},
                  {"FIT", std::nullopt},
                  {"1000", 1000},
                  {"1:2500", 2500},
                  {" 500 ", 500},
                  {"1", 1},
                  {"10000000", 10000000}};
  for (const auto& a : accepted) {
    const auto read = readSheetScale(a.text);
    ASSERT_TRUE(std::holds_alternative<std::optional<ScaleNumber>>(read)) << a.text;
    EXPECT_EQ(std::get<std::optional<ScaleNumber>>(read), a.scale) << a.text;
  }
  // Refused inputs include empty text, zero, any sign, decimals, units, a missing or doubled
  // ratio, an exponent, and one above 10000000. Each gives a DialogError titled "Invalid Scale".
  for (const char* refused :
       {"", "0", "-5", "+5", "1.5", "1000m", "1:", "1:1:1000", "fitt", "10000001", "1e3"}) {
    const auto read = readSheetScale(refused);
    ASSERT_TRUE(std::holds_alternative<DialogError>(read)) << refused;
    EXPECT_EQ(std::get<DialogError>(read).title, "Invalid Scale");
  }
}

TEST(SheetDialog, OpensWithWhatWasRememberedAndTheDesignsBlastAndToday) {
  const HoleList points = {hole("North", "1"), hole("South", "1")};
  // With nothing remembered, every field takes its default. The blast name comes from the first
  // hole, here "North", and an empty list leaves it empty.
  SheetFields fields = sheetDialogDefaults(points, std::nullopt, fifthOfMarch());
  EXPECT_EQ(fields.paper, PaperSize::A3);
  EXPECT_FALSE(fields.landscape);
  EXPECT_EQ(fields.scale, "Fit");
  EXPECT_EQ(fields.title, "Blast Plan");
  EXPECT_EQ(fields.blastName, "North");
  EXPECT_EQ(fields.date, "2025-03-05");
  EXPECT_EQ(sheetDialogDefaults(HoleList{}, std::nullopt, fifthOfMarch()).blastName, "");

  // The blast and the date belong to the design and the day: never taken from the store.
  fields = sheetDialogDefaults(
      points,
      R"({"page":"a1","landscape":true,"scale":"500","title":"T","designer":"D","notes":"",)"
      R"("holeTable":true,"timeChart":true,"blastName":"Old","date":"1999-01-01"})",
      fifthOfMarch());
  // The page, orientation, scale, title, designer, notes and both flags come from the stored text.
  // The blast name and date ignore the stored "Old" value and come from the holes and the clock.
  SheetFields expected;
  expected.paper = PaperSize::A1;
  expected.landscape = true;
  expected.scale = "500";
  expected.title = "T";
  expected.blastName = "North";
  expected.designer = "D";
  expected.date = "2025-03-05";
  expected.notes = "";
  expected.holeTable = true;
  expected.timeChart = true;
  EXPECT_EQ(fields, expected);

  // An unknown page, an empty scale and values of the wrong type each fall back to their own
  // default, while the other fields are still read.
  fields = sheetDialogDefaults(points, R"({"page":"B4","scale":"","landscape":"yes","title":7})",
                               fifthOfMarch());
  EXPECT_EQ(fields.paper, PaperSize::A3);
  EXPECT_EQ(fields.scale, "Fit");
  EXPECT_FALSE(fields.landscape);
  EXPECT_EQ(fields.title, "Blast Plan");
}

TEST(SheetDialog, OffersItsEntriesAndFourWaysOut) {
  SheetFields shown;
  shown.paper = PaperSize::Tabloid;
  shown.landscape = true;
  shown.scale = "1:750";
  shown.title = "Shot 12";
  shown.blastName = "N";
  shown.designer = "J. Smith";
  shown.date = "5 March";
  shown.notes = "Wet";
  shown.holeTable = true;
  const Form form = sheetForm(shown);
  EXPECT_EQ(form.id, "printSheetPopup");
  EXPECT_EQ(form.title, "Print Sheet");
  EXPECT_EQ(form.confirmText, "Preview");
  EXPECT_EQ(form.moreConfirmTexts, (std::vector<std::string>{"Print", "PDF", "SVG"}));
  EXPECT_EQ(form.cancelText, "Cancel");
  const FormField* page = form.field("sheetPage");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->choices,
            (std::vector<std::string>{"A4", "A3", "A2", "A1", "A0", "Letter", "Tabloid"}));
  // Reading the untouched form gives back exactly the fields it was built from, and its default
  // button is the confirm one.
  EXPECT_EQ(sheetFieldsFromAnswer(initialAnswer(form)), shown);
  EXPECT_EQ(initialAnswer(form).button(), "Preview");

  for (const auto& [button, output] :
       {std::pair{"Preview", SheetOutput::Preview}, std::pair{"Print", SheetOutput::Print},
        std::pair{"PDF", SheetOutput::PDF}, std::pair{"SVG", SheetOutput::SVG}}) {
    EXPECT_EQ(sheetOutputForButton(button), output);
  }
  EXPECT_EQ(sheetOutputForButton("Cancel"), std::nullopt);
  // The name is built from the clock time, with the extension set by the output kind.
  EXPECT_EQ(sheetFileName(SheetOutput::PDF, fifthOfMarch()), "PELTA_SHEET_20250305_120000.pdf");
  EXPECT_EQ(sheetFileName(SheetOutput::SVG, fifthOfMarch()), "PELTA_SHEET_20250305_120000.svg");
}

struct Printing {
  FakeUi ui;
  MemoryKeyValueStore store;
  // Passing fifthOfMarch as the clock fixes the date fields and file names for every test that
  // uses this fixture.
  Controller controller{ui, store, &fifthOfMarch};

  // Two holes 30 m apart, the second tied 25 ms after the first, the view between them.
  void addHoles() {
    stateOf(controller).view.centroidX = 15;
    holesOf(controller).append(hole("N", "1").at(0, 0, 10).vertical(10).startHole(0));
    holesOf(controller).append(hole("N", "2").at(30, 0, 10).vertical(10).tiedFrom("N:::1", 25));
    // Recalculated after both holes exist, so the state holds the tie's effect before any sheet is
    // drawn from it.
    recalculateContours(stateOf(controller), ui);
  }

  FormAnswer answer(const SheetFields& fields, const char* button) {
    // Starts from the form's own initial answer and changes only the button, so the submitted
    // values equal the fields given.
    FormAnswer answer = initialAnswer(sheetForm(fields));
    answer.setButton(button);
    return answer;
  }
};

TEST(SheetDialog, RemembersRefusedEntriesShowsTheErrorAndAsksAgain) {
  Printing p;
  p.addHoles();
  // A foreign member is stored first to check that saving keeps it and appends the sheet's
  // members.
  p.store.set(kSheetSettingsKey, R"({"theirs":1})");
  SheetFields wrong =
      sheetDialogDefaults(p.controller.state().points, std::nullopt, fifthOfMarch());
  // "1:0" is refused because the scale must be at least 1. The queued PDF answer therefore fails,
  // and the SVG answer that follows succeeds.
  wrong.scale = "1:0";
  wrong.paper = PaperSize::A1;
  wrong.timeChart = true;
  wrong.title = "Shot 12";
  SheetFields right = wrong;
  right.scale = "250";
  p.ui.formAnswers = {p.answer(wrong, "PDF"), p.answer(right, "SVG")};
  p.controller.pressButton(ButtonControl::printButton);

  ASSERT_EQ(p.ui.formsShown.size(), 2u);
  // The first form shows the blast taken from the holes, "N".
  EXPECT_EQ(p.ui.formsShown[0].field("sheetBlast")->text, "N");
  // The form shown again is filled with the refused entries as typed, not reset to defaults.
  EXPECT_EQ(sheetFieldsFromAnswer(initialAnswer(p.ui.formsShown[1])), wrong) << "as entered";
  ASSERT_EQ(p.ui.errors.size(), 1u);
  EXPECT_TRUE(p.ui.errors[0].starts_with("Invalid Scale|Scale must be Fit or a whole number"));
  ASSERT_EQ(p.ui.sheets.size(), 1u);
  const FakeUi::SheetAsked& sheet = p.ui.sheets[0];
  EXPECT_EQ(sheet.output, SheetOutput::SVG);
  EXPECT_EQ(sheet.name, "PELTA_SHEET_20250305_120000.svg");
  EXPECT_EQ(sheet.scale, 250);
  EXPECT_EQ(sheet.settings.page, (SheetPage{PaperSize::A1, false}));
  EXPECT_EQ(sheet.settings.date, "2025-03-05");
  // The hole table is off, so only the plan page is made.
  EXPECT_EQ(sheet.pages, 1u);
  // The plan as the view shows it, with the chart of the state's firing times.
  const std::vector<std::string>& texts = sheet.planPageTexts;
  for (const char* text :
       {"1", "2", "Shot 12", "Holes: 2", "Last firing: 25 ms", "Holes fired per 8 ms window"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  }
  // The stored text keeps "theirs" first and holds neither the blast name nor the date.
  const std::string stored = *p.store.get(kSheetSettingsKey);
  EXPECT_EQ(stored, R"({"theirs":1,"page":"A1","landscape":false,"scale":"250","title":"Shot 12",)"
                    R"("designer":"","notes":"","holeTable":false,"timeChart":true})");
}

TEST(SheetDialog, EachButtonAsksForItsOwnOutputAndCancelForNothing) {
  Printing p;
  // With no holes and no answer queued, the form is shown once, and neither a sheet nor any
  // settings come of it.
  p.controller.pressButton(ButtonControl::printButton);
  EXPECT_EQ(p.ui.formsShown.size(), 1u);
  EXPECT_EQ(p.store.get(kSheetSettingsKey), std::nullopt);
  EXPECT_TRUE(p.ui.sheets.empty());

  p.addHoles();
  SheetFields fields =
      sheetDialogDefaults(p.controller.state().points, std::nullopt, fifthOfMarch());
  fields.holeTable = true;
  // Each press takes the one answer queued just before it, so the presses produce the sheets in
  // button order.
  for (const char* button : {"Preview", "Print", "PDF"}) {
    p.ui.formAnswers = {p.answer(fields, button)};
    p.controller.pressButton(ButtonControl::printButton);
  }
  ASSERT_EQ(p.ui.sheets.size(), 3u);
  EXPECT_EQ(p.ui.sheets[0].output, SheetOutput::Preview);
  EXPECT_EQ(p.ui.sheets[1].output, SheetOutput::Print);
  EXPECT_EQ(p.ui.sheets[2].output, SheetOutput::PDF);
  EXPECT_EQ(p.ui.sheets[2].name, "PELTA_SHEET_20250305_120000.pdf");
  EXPECT_EQ(p.ui.sheets[2].pages, 2u) << "the plan and a page of the table";
  EXPECT_EQ(p.ui.sheets[2].scale, 200) << "30 m across fits 1:200 on A3";
}

}  // namespace
}  // namespace pelta
