// Which blast a drill plan holds when the design has several.

#include "app/export_blast.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelta {
namespace {

// North 1 and 2, South 1 and 3, Pit 4: hole ID 1 is in two blasts.
HoleList design() {
  // South's ID is written " 1 " with spaces; exportHoles still counts it as a repeat of North's 1,
  // while a chosen blast writes it unchanged.
  HoleList points;
  for (const auto& [blast, id] :
       {std::pair{"North", "1"}, std::pair{"North", "2"}, std::pair{"South", " 1 "},
        std::pair{"South", "3"}, std::pair{"Pit 4", "4"}}) {
    BlastHole hole;
    hole.entityName = blast;
    hole.holeID = id;
    points.push_back(hole);
  }
  return points;
}

std::vector<std::string> idsOf(const HoleList& points) {
  std::vector<std::string> ids;
  for (const BlastHole& hole : points) ids.push_back(hole.holeID.str());
  return ids;
}

TEST(ExportBlast, TheListShowsEachBlastThenAllOnlyForSeveralBlasts) {
  const HoleList points = design();
  // Names come in the order each blast first appears, not sorted.
  const std::vector<std::string> blasts = blastNamesOf(points);
  EXPECT_EQ(blasts, (std::vector<std::string>{"North", "South", "Pit 4"}));

  // The field lists each blast and then All blasts last; chosen is the index of the given blast,
  // and no blast selects the last entry, index 3 here.
  const std::optional<FormField> field = exportBlastField(blasts, "South");
  ASSERT_TRUE(field);
  EXPECT_EQ(field->label, "Blast");
  EXPECT_EQ(field->choices, (std::vector<std::string>{"North", "South", "Pit 4", "All blasts"}));
  EXPECT_EQ(field->chosen, 1U);
  EXPECT_EQ(exportBlastField(blasts, std::nullopt)->chosen, 3U);

  // Read back from a confirmed dialog.
  Form form{.id = "f", .title = "F", .fields = {*field}};
  FormAnswer answer = initialAnswer(form);
  EXPECT_EQ(exportBlastFromAnswer(blasts, answer), "South");
  // Choosing the All blasts entry reads back as no blast.
  answer.setChoice(kExportBlastFieldID, 3);
  EXPECT_EQ(exportBlastFromAnswer(blasts, answer), std::nullopt);

  // One blast: the dialogs stay as they were.
  const std::vector<std::string> one{"North"};
  // With one blast no field is added, and the answer reads as no blast whatever it holds.
  EXPECT_EQ(exportBlastField(one, "North"), std::nullopt);
  EXPECT_EQ(exportBlastFromAnswer(one, answer), std::nullopt);
}

TEST(ExportBlast, AllBlastsWhileAHoleIDRepeatsIsRefusedNamingIt) {
  const std::string repeated =
      "The hole ID \"1\" is used in North and in South, and a drill rig could not tell those "
      "holes apart. Choose one blast to export.";
  // A case with a null refusal must export the listed IDs; otherwise it must fail with exactly
  // that text.
  const struct {
    const char* name;
    HoleList points;
    std::optional<std::string> blast;
    std::vector<std::string> ids;  // written, or
    const char* refusal;           // the refusal's text
  } cases[] = {
      {"one blast", {design()[0], design()[1]}, std::nullopt, {"1", "2"}, nullptr},
      {"the blast chosen", design(), "South", {" 1 ", "3"}, nullptr},
      {"all blasts without a repeat",
       {design()[0], design()[3]},
       std::nullopt,
       {"1", "3"},
       nullptr},
      {"all blasts with a repeat", design(), std::nullopt, {}, repeated.c_str()},
      {"a repeat in one blast of several",
       {design()[0], design()[0], design()[3]},
       std::nullopt,
       {},
       "The hole ID \"1\" is used twice in North, and a drill rig could not tell those holes "
       "apart. Choose one blast to export."},
      {"a blast the design does not hold",
       design(),
       "East",
       {},
       "No hole belongs to the blast \"East\" (the blasts: North, South, Pit 4)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A refusal comes back as DialogError text and a success as ExportHoles, whose holes keep
    // their input order.
    const std::variant<DialogError, ExportHoles> holes = exportHoles(c.points, c.blast);
    if (c.refusal) {
      ASSERT_TRUE(std::holds_alternative<DialogError>(holes));
      EXPECT_EQ(std::get<DialogError>(holes).text, c.refusal);
    } else {
      ASSERT_TRUE(std::holds_alternative<ExportHoles>(holes));
      EXPECT_EQ(idsOf(std::get<ExportHoles>(holes).holes()), c.ids);
    }
  }
}

TEST(ExportBlast, TheDialogsOpenOnAllBlastsUnlessAHoleIDRepeats) {
  // With IDs repeating across blasts the dialog opens on the first blast, North; without a repeat,
  // with a single blast even if it repeats an ID, or with no holes, no blast is returned.
  EXPECT_EQ(defaultExportBlast(design()), "North");
  EXPECT_EQ(defaultExportBlast({design()[0], design()[3]}), std::nullopt);
  EXPECT_EQ(defaultExportBlast({design()[0], design()[0]}), std::nullopt);  // one blast
  EXPECT_EQ(defaultExportBlast({}), std::nullopt);
}

}  // namespace
}  // namespace pelta
