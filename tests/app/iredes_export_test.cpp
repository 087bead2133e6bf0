/*
 * Checks the IREDES export flow. iredesExportDefaults fills the dialog's entries from the first
 * hole, iredesExportForm shows them and iredesExportFieldsFromAnswer reads them back.
 * confirmIREDESExport checks the entries before it sorts the holes and builds an ExportFile whose
 * text matches convertPointsToIREDESXML for the same plan. Sorting is passed in as a HoleSorter,
 * so the tests can count how often it runs and give it a known order.
 */
#include "app/iredes_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace pelta {
namespace {

// Two holes in different blasts with IDs "2" and "10"; the defaults must take the first hole's
// blast name, and ordering by text puts "10" before "2".
HoleList holes() {
  HoleList points;
  for (const char* id : {"2", "10"}) {
    BlastHole hole;
    hole.entityName = "North 3";
    hole.holeID = id;
    points.push_back(hole);
  }
  points[1].entityName = "South";
  return points;
}

// Plain lexical comparison, used as the ID order when sorting.
bool byText(std::string_view a, std::string_view b) { return a < b; }

TEST(IREDESExportDefaults, NamesComeFromTheFirstHole) {
  const std::optional<IREDESExportFields> fields = iredesExportDefaults(holes());
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->fileName, "North 3_XML");
  EXPECT_EQ(fields->planID, "North 3");
  EXPECT_EQ(fields->siteID, "SiteName");
  EXPECT_TRUE(fields->holeOptions);
  EXPECT_TRUE(fields->mwdOn);
  EXPECT_EQ(fields->checksum, IREDESChecksum::CRC32);
  // With no holes there is no blast to name the file after, so no defaults are given.
  EXPECT_EQ(iredesExportDefaults(HoleList{}), std::nullopt);
}

TEST(ConfirmIREDESExport, ChecksTheEntriesInOrder) {
  const DialogError fileName{"File Name is Null or Invalid", "", "Error"};
  const DialogError planID{"Invalid Plan ID", "Please enter a Drill Plan ID.", "OK"};
  const DialogError siteID{"Invalid Site ID", "Please enter a Site ID.", "OK"};
  // The expected error is always the first empty entry, checked in the order file, plan, site,
  // whatever the later entries hold.
  const struct {
    const char* file;
    const char* plan;
    const char* site;
    std::optional<DialogError> error;
  } cases[] = {
      {"", "", "", fileName}, {"", "P", "S", fileName},
      {"f", "", "", planID},  {"f", "", "S", planID},
      {"f", "P", "", siteID}, {"f", " ", " ", std::nullopt},  // only an empty entry is refused
  };
  for (const auto& c : cases) {
    IREDESExportFields fields = *iredesExportDefaults(holes());
    fields.fileName = c.file;
    fields.planID = c.plan;
    fields.siteID = c.site;
    int sorts = 0;
    // This sorter wraps holeOrderByID and counts its calls, to show that sorting runs once and
    // only after the entries pass.
    const HoleSorter sortByID = [&sorts](const HoleList& points) {
      ++sorts;
      return holeOrderByID(points, byText);
    };
    const auto outcome =
        confirmIREDESExport(fields, holes(), sortByID, std::chrono::system_clock::now());
    if (c.error) {
      ASSERT_TRUE(std::holds_alternative<DialogError>(outcome));
      EXPECT_EQ(std::get<DialogError>(outcome), *c.error);
      EXPECT_EQ(sorts, 0);  // refused entries cost no collation
    } else {
      EXPECT_TRUE(std::holds_alternative<ExportFile>(outcome));
      EXPECT_EQ(sorts, 1);
    }
  }
}

TEST(ConfirmIREDESExport, WritesThePlanUnderTheNamePlusXml) {
  IREDESExportFields fields = *iredesExportDefaults(holes());
  fields.checksum = IREDESChecksum::Zero;
  fields.siteID = "Pit 4";
  // TZ is forced to UTC so that the local timestamp written from a fixed system_clock moment can
  // be predicted. Afterwards it is restored, or removed if it was unset, and tzset is called again
  // so that later tests see the previous zone.
  const char* saved = std::getenv("TZ");
  const std::string previous = saved ? saved : "";
  setenv("TZ", "UTC0", 1);
  tzset();
  using namespace std::chrono;
  const sys_seconds now = sys_days{year{2024} / 9 / 17} + hours{22} + minutes{4} + seconds{5};
  const auto outcome = confirmIREDESExport(fields, holes(), sortHolesWith(byText), now);
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  ASSERT_TRUE(std::holds_alternative<ExportFile>(outcome));
  const ExportFile& file = std::get<ExportFile>(outcome);
  // The entered name gains a .xml suffix.
  EXPECT_EQ(file.fileName, "North 3_XML.xml");
  IREDESPlan plan;
  plan.planID = "North 3";
  plan.siteID = "Pit 4";
  plan.checksum = IREDESChecksum::Zero;
  plan.timeStamp = "2024-09-17T22:04:05";
  // The whole text must equal a direct conversion with the same plan fields, so the export adds
  // nothing beyond the entries and the timestamp.
  EXPECT_EQ(file.text, convertPointsToIREDESXML(holes(), plan, byText));
}

}  // namespace
}  // namespace pelta

namespace pelta {
namespace {

TEST(IREDESExportForm, ShowsTheEntriesAndReadsThemBack) {
  const IREDESExportFields shown = *iredesExportDefaults(holes());
  const Form form = iredesExportForm(shown);
  EXPECT_EQ(form.title, "Export IREDES file?");
  std::vector<std::string> labels;
  for (const FormField& field : form.fields) labels.push_back(field.label);
  EXPECT_EQ(labels,
            (std::vector<std::string>{
                "File Name", "Drill Plan ID", "Site ID", "Hole Options On (required for mwd)",
                "Set Measure While Drilling On", "Checksum Type:",
                "This is an XML file in the format of an Epiroc Drill Plan Export"}));
  // The MWD switch can be used only while the hole options switch is on.
  EXPECT_EQ(form.field("mwdOn")->enabledBy, "holeOptions");
  EXPECT_EQ(form.field("chksumValue")->choices,
            (std::vector<std::string>{"CRC32", "ZERO", "NONE"}));
  // Reading back the form's initial answer must give the shown fields, so every entry round-trips.
  EXPECT_EQ(iredesExportFieldsFromAnswer(initialAnswer(form)), shown);

  // Each checksum choice, together with an empty site and hole options off, must also round-trip;
  // this checks how the choice and the switch states are read back.
  for (const IREDESChecksum type :
       {IREDESChecksum::CRC32, IREDESChecksum::Zero, IREDESChecksum::None}) {
    IREDESExportFields entered = shown;
    entered.checksum = type;
    entered.siteID = "";
    entered.holeOptions = false;
    EXPECT_EQ(iredesExportFieldsFromAnswer(initialAnswer(iredesExportForm(entered))), entered);
  }
}

}  // namespace
}  // namespace pelta
