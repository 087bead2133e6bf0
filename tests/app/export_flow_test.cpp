#include <gtest/gtest.h>

#include "app/aqm_export.h"
#include "app/controller.h"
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

  void addHoles() {
    for (const char* id : {"10", "2"}) {
      BlastHole h;
      h.entityName = "B1";
      h.holeID = id;
      h.endXLocation = 123.45678;
      h.holeBearing = 90;
      h.fromHoleID = combinedHoleID(h);
      holesOf(controller).append(h);
    }
  }
};

TEST(ExportButtons, DoNothingWithoutHoles) {
  Exports e;
  e.controller.pressButton(ButtonControl::saveAQM);
  e.controller.pressButton(ButtonControl::saveIREDES);
  EXPECT_TRUE(e.ui.formsShown.empty());
  EXPECT_EQ(e.store.get(kAQMSettingsKey), std::nullopt);
}

TEST(AQMExport, RemembersRefusedEntriesShowsTheErrorAndAsksAgain) {
  Exports e;
  e.addHoles();
  e.store.set(kAQMSettingsKey, R"({"theirs":1})");
  AQMExportFields noName;
  noName.blastName = "Shot 4";
  AQMExportFields named = noName;
  named.fileName = "north";
  e.ui.formAnswers = {initialAnswer(aqmExportForm(noName)), initialAnswer(aqmExportForm(named))};
  e.controller.pressButton(ButtonControl::saveAQM);

  ASSERT_EQ(e.ui.formsShown.size(), 2U);
  EXPECT_EQ(e.ui.formsShown[0].title, "Export AQM file?");
  EXPECT_EQ(e.ui.formsShown[0].field("fileName")->text, "B1_AQM");
  // Shown again as entered.
  EXPECT_EQ(aqmExportFieldsFromAnswer(initialAnswer(e.ui.formsShown[1])), noName);
  ASSERT_EQ(e.ui.errors.size(), 1U);
  EXPECT_EQ(e.ui.errors[0], "File Name is Null or Invalid||Error");
  ASSERT_EQ(e.ui.savedFiles.size(), 1U);
  EXPECT_EQ(e.ui.savedFiles[0].first, "north.aqm");
  EXPECT_TRUE(e.ui.savedFiles[0].second.starts_with(",Shot 4,10,123.4568,"));
  const std::string stored = *e.store.get(kAQMSettingsKey);
  EXPECT_TRUE(stored.starts_with(R"({"theirs":1,"fileNameValue":"north")")) << stored;
}

TEST(AQMExport, CancelStoresAndWritesNothing) {
  Exports e;
  e.addHoles();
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

}  // namespace
}  // namespace pelta
