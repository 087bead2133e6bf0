/*
 * Presses the AQM and IREDES save buttons on a Controller wired to a fake UI and an in-memory
 * settings store, then checks what the fake recorded: forms shown, errors, saved files and stored
 * settings. Dialog answers are queued on the fake before the press and used one per dialog. A
 * refused answer brings an error and the dialog again, so two answers yield two forms.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/aqm_export.h"
#include "app/controller.h"
#include "app/export_blast.h"
#include "app/iredes_export.h"
#include "support/design_access.h"
#include "support/fake_ui.h"

namespace pelta {
namespace {

using testing::FakeUi;

struct Exports {
  FakeUi ui;
  MemoryKeyValueStore store;
  Controller controller{ui, store};

  void addHoles(const char* blast = "B1") {
    for (const char* id : {"10", "2"}) {
      BlastHole h;
      h.entityName = blast;
      h.holeID = id;
      h.endXLocation = 123.45678;
      h.holeBearing = 90;
      // Each hole's key is derived from its own blast and ID, so B1 and B2 holes differ by key
      // while sharing IDs.
      h.fromHoleID = combinedHoleID(h);
      holesOf(controller).append(h);
    }
  }
  // The dialog last shown, confirmed with the blast list at `choice`.
  static FormAnswer choosing(const Form& form, std::size_t choice) {
    // Starting from the form's own initial values means only the blast choice differs from what
    // was shown.
    FormAnswer answer = initialAnswer(form);
    answer.setChoice(kExportBlastFieldID, choice);
    return answer;
  }
};

TEST(ExportButtons, DoNothingWithoutHoles) {
  Exports e;
  e.controller.pressButton(ButtonControl::saveAQM);
  e.controller.pressButton(ButtonControl::saveIREDES);
  // With no holes neither button opens a dialog or touches the stored settings.
  EXPECT_TRUE(e.ui.formsShown.empty());
  EXPECT_EQ(e.store.get(kAQMSettingsKey), std::nullopt);
}

TEST(AQMExport, RemembersRefusedEntriesShowsTheErrorAndAsksAgain) {
  Exports e;
  e.addHoles();
  // A settings entry already in the store must survive the save; the stored text keeps theirs
  // first and adds the file name after it.
  e.store.set(kAQMSettingsKey, R"({"theirs":1})");
  AQMExportFields noName;
  noName.blastName = "Shot 4";
  AQMExportFields named = noName;
  named.fileName = "north";
  // The first answer has no file name and is refused; the second, named north, is saved.
  e.ui.formAnswers = {initialAnswer(aqmExportForm(noName)), initialAnswer(aqmExportForm(named))};
  e.controller.pressButton(ButtonControl::saveAQM);

  ASSERT_EQ(e.ui.formsShown.size(), 2U);
  EXPECT_EQ(e.ui.formsShown[0].title, "Export AQM file?");
  EXPECT_EQ(e.ui.formsShown[0].field("fileName")->text, "B1_AQM");
  EXPECT_EQ(e.ui.formsShown[0].field(kExportBlastFieldID), nullptr);  // one blast
  // Shown again as entered.
  EXPECT_EQ(aqmExportFieldsFromAnswer(initialAnswer(e.ui.formsShown[1])), noName);
  ASSERT_EQ(e.ui.errors.size(), 1U);
  EXPECT_EQ(e.ui.errors[0], "File Name is Null or Invalid||Error");
  ASSERT_EQ(e.ui.savedFiles.size(), 1U);
  EXPECT_EQ(e.ui.savedFiles[0].first, "north.aqm");
  // The end X of 123.45678 is written rounded to four places, after the blast name and hole ID.
  EXPECT_TRUE(e.ui.savedFiles[0].second.starts_with(",Shot 4,10,123.4568,"));
  const std::string stored = *e.store.get(kAQMSettingsKey);
  EXPECT_TRUE(stored.starts_with(R"({"theirs":1,"fileNameValue":"north")")) << stored;
}

TEST(AQMExport, CancelStoresAndWritesNothing) {
  Exports e;
  e.addHoles();
  // No answer is queued, so the single dialog is not confirmed and nothing is stored or saved.
  e.controller.pressButton(ButtonControl::saveAQM);
  EXPECT_EQ(e.ui.formsShown.size(), 1U);
  EXPECT_EQ(e.store.get(kAQMSettingsKey), std::nullopt);
  EXPECT_TRUE(e.ui.savedFiles.empty());
}

TEST(IREDESExport, ChecksInOrderThenSortsWithTheUsersCollation) {
  Exports e;
  e.addHoles();
  IREDESExportFields noPlan;
  noPlan.fileName = "plan";
  IREDESExportFields complete = noPlan;
  complete.planID = "P1";
  e.ui.formAnswers = {initialAnswer(iredesExportForm(noPlan)),
                      initialAnswer(iredesExportForm(complete))};
  e.controller.pressButton(ButtonControl::saveIREDES);
  ASSERT_EQ(e.ui.formsShown.size(), 2U);
  EXPECT_EQ(e.ui.formsShown[0].title, "Export IREDES file?");
  // The plan ID defaults to the blast name, yet the answer built from noPlan leaves it empty and
  // is refused first.
  EXPECT_EQ(e.ui.formsShown[0].field("planID")->text, "B1");
  ASSERT_EQ(e.ui.errors.size(), 1U);
  EXPECT_TRUE(e.ui.errors[0].starts_with("Invalid Plan ID|Please enter a Drill Plan ID.|"));
  ASSERT_EQ(e.ui.savedFiles.size(), 1U);
  EXPECT_EQ(e.ui.savedFiles[0].first, "plan.xml");
  const std::string& xml = e.ui.savedFiles[0].second;
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
  EXPECT_LT(xml.find("<HoleId>10</HoleId>"), xml.find("<HoleId>2</HoleId>"));
  EXPECT_TRUE(xml.ends_with("</DRPPlan>"));
}

// B1 and B2 with the same hole IDs: all blasts is refused, each blast is written alone.
TEST(DrillPlanExports, OfferEachBlastAndRefuseAllWhileHoleIDsRepeat) {
  const std::string refusal =
      "Repeated Hole ID|The hole ID \"10\" is used in B1 and in B2, and a drill rig could not "
      "tell those holes apart. Choose one blast to export.|OK";
  for (const ButtonControl button : {ButtonControl::saveAQM, ButtonControl::saveIREDES}) {
    Exports e;
    e.addHoles("B1");
    e.addHoles("B2");
    const std::vector<std::string> blasts{"B1", "B2"};
    // The form is rebuilt from the same defaults and blast list, so the queued answers fit the
    // dialog's fields.
    const Form shown =
        button == ButtonControl::saveAQM
            ? aqmExportForm(*aqmExportDefaults(e.controller.state().points, {}), blasts)
            : iredesExportForm(*iredesExportDefaults(e.controller.state().points), blasts);
    // Index 2 is All blasts and is refused for the repeated IDs; index 1 then writes B2 alone.
    e.ui.formAnswers = {Exports::choosing(shown, 2), Exports::choosing(shown, 1)};
    e.controller.pressButton(button);

    ASSERT_EQ(e.ui.formsShown.size(), 2U);
    const FormField* list = e.ui.formsShown[0].field(kExportBlastFieldID);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->label, "Blast");
    EXPECT_EQ(list->choices, (std::vector<std::string>{"B1", "B2", "All blasts"}));
    EXPECT_EQ(list->chosen, 0U);  // all blasts cannot be written
    EXPECT_EQ(e.ui.formsShown[1].field(kExportBlastFieldID)->chosen, 2U);  // as chosen
    EXPECT_EQ(e.ui.errors, std::vector<std::string>{refusal});
    ASSERT_EQ(e.ui.savedFiles.size(), 1U);
    const std::string& text = e.ui.savedFiles[0].second;
    if (button == ButtonControl::saveAQM) {
      // Two newlines mean two rows, the two holes of B2.
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    } else {
      EXPECT_NE(text.find("<NumberOfHoles>2</NumberOfHoles>"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace pelta
