/*
 * Tests the AQM export dialog from opening to confirmation. aqmExportDefaults fills the entries
 * from the first hole and from any remembered settings JSON. aqmExportForm and
 * aqmExportFieldsFromAnswer turn the entries into a form and read them back. confirmAQMExport
 * turns the entries into settings text in every case, then yields either an ExportFile or the
 * first DialogError. The cases cover unusable or partial stored settings, keeping unknown JSON
 * members in place, the checks for commas and line breaks, and the column order.
 */
#include "app/aqm_export.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace pelta {
namespace {

// Two holes that differ only in blast name and ID, so all defaults come from B1.
HoleList twoBlasts() {
  HoleList points;
  BlastHole first;
  first.entityName = "B1";
  first.holeID = "7";
  first.endXLocation = 123.45678;
  first.endYLocation = 456.7;
  first.endZLocation = 310;
  first.holeBearing = 90;
  first.holeDiameter = 115;
  first.holeType = "Production";
  points.push_back(first);
  BlastHole second = first;
  second.entityName = "B2";
  second.holeID = "8";
  points.push_back(second);
  return points;
}

// std::get throws if the outcome holds a DialogError, so callers check the alternative first.
const ExportFile& fileOf(const AQMConfirmation& confirmed) {
  return std::get<ExportFile>(confirmed.outcome);
}

TEST(AQMExportDefaults, NamesComeFromTheFirstHole) {
  const std::optional<AQMExportFields> fields = aqmExportDefaults(twoBlasts(), std::nullopt);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->fileName, "B1_AQM");
  EXPECT_EQ(fields->blastName, "B1");
  EXPECT_EQ(fields->patternName, "B1");
  EXPECT_EQ(fields->materialType, "Material");
  EXPECT_EQ(fields->instruction, "Instruction");
  EXPECT_FALSE(fields->useHoleTypeAsInstruction);
  EXPECT_TRUE(fields->writeIgnoreColumn);
  EXPECT_EQ(fields->columnOrder, kDefaultAQMColumnOrder);
  // Labels are numbered from 1: index 0 reads "Column 1:".
  EXPECT_EQ(aqmColumnLabel(0), "Column 1:");
  EXPECT_EQ(aqmColumnLabel(10), "Column 11:");
}

TEST(AQMExportDefaults, TheDialogDoesNotOpenWithoutHoles) {
  EXPECT_EQ(aqmExportDefaults(HoleList{}, std::nullopt), std::nullopt);
  // Without holes there is nothing to export, even when settings are remembered.
  EXPECT_EQ(aqmExportDefaults(HoleList{}, R"({"blastName":"X"})"), std::nullopt);
}

TEST(AQMExportDefaults, TakeWhatIsRememberedAndDefaultsForTheRest) {
  // The stored file name sits under fileNameValue. materialType is a number, so it is ignored. In
  // columnOrderArray, "Bogus" at index 2 names no kind and leaves that position's default.
  const std::string stored =
      R"({"fileNameValue":"drill","blastName":"","patternName":"Pat 4","materialType":5,)"
      R"("useHoleTypeAsInstruction":true,"writeIgnoreColumn":false,)"
      R"("columnOrderArray":["Name","Ignore","Bogus","Azimuth"],"somethingNew":[1,2]})";
  const std::optional<AQMExportFields> fields = aqmExportDefaults(twoBlasts(), stored);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->fileName, "drill");
  EXPECT_EQ(fields->blastName, "B1");  // an empty remembered text shows the default
  EXPECT_EQ(fields->patternName, "Pat 4");
  EXPECT_EQ(fields->materialType, "Material");  // not a text
  EXPECT_EQ(fields->instruction, "Instruction");
  EXPECT_TRUE(fields->useHoleTypeAsInstruction);
  EXPECT_FALSE(fields->writeIgnoreColumn);
  AQMColumnOrder expected = kDefaultAQMColumnOrder;
  expected[0] = AQMColumn::Name;
  expected[1] = AQMColumn::Ignore;
  expected[3] = AQMColumn::Azimuth;  // position 3 held no known kind: its default stays
  EXPECT_EQ(fields->columnOrder, expected);

  // Empty text, non-JSON, an array, a bare string and a truncated object all read as if nothing
  // were stored.
  for (const char* unusable : {"", "not json", "[1,2]", "\"text\"", "{\"blastName\":"}) {
    EXPECT_EQ(aqmExportDefaults(twoBlasts(), unusable),
              aqmExportDefaults(twoBlasts(), std::nullopt))
        << unusable;
  }
}

TEST(ConfirmAQMExport, StoresTheSettingsInTheirOrder) {
  AQMExportFields fields = *aqmExportDefaults(twoBlasts(), std::nullopt);
  fields.writeIgnoreColumn = false;
  fields.columnOrder[10] = AQMColumn::Ignore;
  const AQMConfirmation confirmed = confirmAQMExport(fields, twoBlasts(), std::nullopt);
  // Keys come out in a fixed order in compact JSON, with each column written as its kind's name.
  EXPECT_EQ(confirmed.settingsText,
            R"({"fileNameValue":"B1_AQM","blastName":"B1","patternName":"B1",)"
            R"("materialType":"Material","instruction":"Instruction",)"
            R"("useHoleTypeAsInstruction":false,"writeIgnoreColumn":false,)"
            R"("columnOrderArray":["Pattern","Blast","Name","Easting","Northing","Elevation",)"
            R"("Angle","Azimuth","Diameter","Instruction","Ignore"]})");
  // The next opening shows this confirmation's entries, the off switch included.
  EXPECT_EQ(aqmExportDefaults(twoBlasts(), confirmed.settingsText), fields);
}

TEST(ConfirmAQMExport, KeepsMembersItDoesNotKnow) {
  const std::string stored =
      R"({"theme":{"dark":true},"blastName":"old","columnOrderArray":"broken","later":[1]})";
  AQMExportFields fields = *aqmExportDefaults(twoBlasts(), stored);
  fields.blastName = "Blast \xC3\xA4";
  const AQMConfirmation confirmed = confirmAQMExport(fields, twoBlasts(), stored);
  const auto settings = nlohmann::ordered_json::parse(confirmed.settingsText);
  EXPECT_EQ(settings["theme"], nlohmann::ordered_json::parse(R"({"dark":true})"));
  EXPECT_EQ(settings["later"], nlohmann::ordered_json::parse("[1]"));
  EXPECT_EQ(settings["blastName"], "Blast \xC3\xA4");
  EXPECT_EQ(settings["columnOrderArray"].size(), 11U);
  // Four stored members plus the six written new ones (fileNameValue, patternName, materialType,
  // instruction and the two switches) make 10.
  EXPECT_EQ(settings.size(), 10U);
  EXPECT_EQ(settings.begin().key(), "theme");  // members stay where they were
}

TEST(ConfirmAQMExport, WritesTheFileUnderTheNamePlusAqm) {
  AQMExportFields fields = *aqmExportDefaults(twoBlasts(), std::nullopt);
  fields.fileName = "shot 12";
  fields.useHoleTypeAsInstruction = true;
  const AQMConfirmation confirmed = confirmAQMExport(fields, twoBlasts(), std::nullopt);
  ASSERT_TRUE(std::holds_alternative<ExportFile>(confirmed.outcome));
  EXPECT_EQ(fileOf(confirmed).fileName, "shot 12.aqm");
  // The easting is written with four decimals, 123.45678 becoming 123.4568. With the switch on,
  // the instruction column carries the hole type, Production.
  EXPECT_EQ(fileOf(confirmed).text,
            "B1,B1,7,123.4568,456.7,310,0,270,115,Production,Material\n"
            "B1,B1,8,123.4568,456.7,310,0,270,115,Production,Material\n");
}

TEST(ConfirmAQMExport, RefusesTheFirstBadEntryInDialogOrderAfterStoring) {
  const DialogError fileName{"File Name is Null or Invalid", "", "Error"};
  // Builds the expected error for a field holding a comma, CR or LF, from the field's label.
  const auto commaIn = [](const std::string& label) {
    return DialogError{"Invalid " + label,
                       label +
                           " cannot contain a comma or a line break: the AQM file separates its "
                           "columns with commas and cannot quote them.",
                       "OK"};
  };
  const struct {
    const char* name;
    void (*edit)(AQMExportFields&);
    std::optional<DialogError> error;
  } cases[] = {
      {"empty file name first",
       [](AQMExportFields& f) {
         f.fileName = "";
         f.blastName = "a,b";
       },
       fileName},
      {"blast before pattern",
       [](AQMExportFields& f) {
         f.patternName = "p,q";
         f.blastName = "a,b";
       },
       commaIn("Blast Name")},
      {"line break", [](AQMExportFields& f) { f.patternName = "p\nq"; }, commaIn("Pattern Name")},
      {"material", [](AQMExportFields& f) { f.materialType = "Emulsion, wet"; },
       commaIn("Material Type")},
      {"instruction", [](AQMExportFields& f) { f.instruction = "x\r"; }, commaIn("Instruction")},
      {"instruction not written: hole type instead",
       [](AQMExportFields& f) {
         // The typed instruction is not checked when the hole type replaces it.
         f.instruction = "a,b";
         f.useHoleTypeAsInstruction = true;
       },
       std::nullopt},
      {"entry in no column",
       [](AQMExportFields& f) {
         // Once column 11 shows diameter, no column writes the material, so its comma is not
         // checked.
         f.materialType = "a,b";
         f.columnOrder[10] = AQMColumn::Diameter;
       },
       std::nullopt},
      {"commas in the file name are fine", [](AQMExportFields& f) { f.fileName = "a,b"; },
       std::nullopt},
      {"other entries may be empty",
       [](AQMExportFields& f) {
         f.blastName = "";
         f.instruction = "";
       },
       std::nullopt},
  };
  for (const auto& c : cases) {
    AQMExportFields fields = *aqmExportDefaults(twoBlasts(), std::nullopt);
    c.edit(fields);
    const AQMConfirmation confirmed = confirmAQMExport(fields, twoBlasts(), std::nullopt);
    // The entries are remembered whether or not the export goes ahead.
    EXPECT_EQ(aqmExportDefaults(twoBlasts(), confirmed.settingsText)->fileName,
              fields.fileName.empty() ? "B1_AQM" : fields.fileName)
        << c.name;
    EXPECT_EQ(nlohmann::ordered_json::parse(confirmed.settingsText)["blastName"], fields.blastName)
        << c.name;
    if (c.error) {
      ASSERT_TRUE(std::holds_alternative<DialogError>(confirmed.outcome)) << c.name;
      EXPECT_EQ(std::get<DialogError>(confirmed.outcome), *c.error) << c.name;
    } else {
      EXPECT_TRUE(std::holds_alternative<ExportFile>(confirmed.outcome)) << c.name;
    }
  }
}

}  // namespace
}  // namespace pelta

namespace pelta {
namespace {

TEST(AQMExportForm, ShowsTheEntriesInDialogOrder) {
  AQMExportFields shown;
  shown.fileName = "B1_AQM";
  const Form form = aqmExportForm(shown);
  EXPECT_EQ(form.title, "Export AQM file?");
  EXPECT_EQ(form.confirmText, "Confirm");
  EXPECT_EQ(form.cancelText, "Cancel");
  std::vector<std::string> labels;
  for (const FormField& field : form.fields) labels.push_back(field.label);
  // 5 text entries, a help line, 2 switches and 11 column lists make 19.
  ASSERT_EQ(labels.size(), 19U);
  EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 9),
            (std::vector<std::string>{
                "File Name", "Blast Name", "Pattern Name", "Material Type", "Instruction",
                "AQM file outputs Select the column order below:", "Use hole type as instruction:",
                "Write Ignore Columns:", "Column 1:"}));
  EXPECT_EQ(labels.back(), "Column 11:");
  EXPECT_EQ(form.fields[5].kind, FieldKind::HelpLine);
  const FormField* last = form.field("column11Dropdown");
  ASSERT_NE(last, nullptr);
  // Each list offers 12 kinds. The default order chooses Material Type for the last column and
  // Pattern for the first.
  EXPECT_EQ(last->choices.size(), 12U);
  EXPECT_EQ(last->choices[8], "Material Type");
  EXPECT_EQ(last->choices[last->chosen], "Material Type");
  EXPECT_EQ(form.field("column1Dropdown")->choices[form.field("column1Dropdown")->chosen],
            "Pattern");
}

TEST(AQMExportForm, TheAnswerReadsBackAsTheEntries) {
  AQMExportFields shown;
  shown.fileName = "north";
  shown.blastName = "Shot 4";
  shown.patternName = "";
  shown.useHoleTypeAsInstruction = true;
  shown.writeIgnoreColumn = false;
  shown.columnOrder.fill(AQMColumn::Diameter);
  // A form built from the entries, answered unchanged, reads back as the same entries.
  EXPECT_EQ(aqmExportFieldsFromAnswer(initialAnswer(aqmExportForm(shown))), shown);

  // The lists answer by position in the list of twelve kinds.
  FormAnswer answer = initialAnswer(aqmExportForm(AQMExportFields{}));
  answer.setChoice("column10Dropdown", 6);
  answer.setChoice("column11Dropdown", 11);
  // Index 99 lies outside the 12 choices, so column 2 keeps its default, Blast.
  answer.setChoice("column2Dropdown", 99);  // no such entry: the column keeps its default
  const AQMExportFields read = aqmExportFieldsFromAnswer(answer);
  EXPECT_EQ(read.columnOrder[9], AQMColumn::Ignore);
  EXPECT_EQ(read.columnOrder[10], AQMColumn::Pattern);
  EXPECT_EQ(read.columnOrder[1], AQMColumn::Blast);
}

}  // namespace
}  // namespace pelta
