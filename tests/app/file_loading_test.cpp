/*
 * Loads hole files through CoreFixture::upload, which takes blast-name answers and yes/no answers
 * from queues on a fake UI and returns a LoadOutcome; the fake records prompts, errors, statuses,
 * diagnostics and redraws for the checks. Fourteen-column lines carry their own blast, other
 * layouts get the name the user enters, and each load appends to the holes already held. Every
 * test builds its own fixture, so state carries over only between uploads within one test.
 */
#include "app/file_loading.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/design_access.h"
#include "support/fake_ui.h"

namespace pelta {
namespace {

using testing::FakeUi;

// Two holes of nine fields each, without a blast name, so loading them asks for one.
constexpr const char* kNineColumns =
    "1,100,200,50,100,200,40,115,Production\n"
    "2,104,200,50,104,200,40,115,Production\n";
// One hole with its blast North, its key North:::7 and a delay of 0.
constexpr const char* kFourteenColumns =
    "North,hole,7,10,20,30,10,20,20,89,Buffer,North:::7,0,red\n";

TEST(LoadHoleFile, FourteenColumnFilesAskNothingAndKeepTheirBlasts) {
  CoreFixture core;
  AppState& state = core.state;
  FakeUi& ui = core.ui;
  EXPECT_EQ(core.upload("shot.csv", kFourteenColumns), LoadOutcome::Loaded);
  EXPECT_TRUE(ui.askedBlastNames.empty());
  ASSERT_EQ(state.points.size(), 1U);
  EXPECT_EQ(state.points[0].entityName, "North");
  // A file that names its own blasts leaves the remembered blast name unset.
  EXPECT_EQ(state.blastNameValue, "");
  EXPECT_EQ(ui.redraws, 1);
}

TEST(LoadHoleFile, OtherLayoutsAskForTheBlastName) {
  CoreFixture core;
  AppState& state = core.state;
  FakeUi& ui = core.ui;
  // The first prompt offers BlastName0; the answer is trimmed before use, and the key is built
  // from it as B1:::2.
  ui.blastNameAnswers = {"  B1 "};
  EXPECT_EQ(core.upload("shot.CSV", kNineColumns), LoadOutcome::Loaded);
  EXPECT_EQ(ui.askedBlastNames, std::vector<std::string>{"BlastName0"});
  ASSERT_EQ(state.points.size(), 2U);
  EXPECT_EQ(state.points[1].entityName, "B1");
  EXPECT_EQ(state.points[1].fromHoleID, "B1:::2");
  EXPECT_EQ(state.blastNameValue, "B1");
  ASSERT_TRUE(state.holeTimes);
  EXPECT_EQ(state.holeTimes->size(), 2U);
  EXPECT_EQ(state.points[0].holeTime, 0);

  // The next prompt offers the name used last.
  ui.blastNameAnswers = {"B2"};
  core.upload("more.csv", kNineColumns);
  // The prompt's default is the name entered last, B1, and four holes show the second file was
  // appended.
  EXPECT_EQ(ui.askedBlastNames.back(), "B1");
  EXPECT_EQ(state.points.size(), 4U);  // appended
}

TEST(LoadHoleFile, MixedFilesAskNothingAndLeaveTheOtherHolesWithoutABlast) {
  CoreFixture core;
  AppState& state = core.state;
  FakeUi& ui = core.ui;
  const std::string text = std::string(kFourteenColumns) + kNineColumns;
  core.upload("mixed.csv", text);
  EXPECT_TRUE(ui.askedBlastNames.empty());
  ASSERT_EQ(state.points.size(), 3U);
  // The nine-column holes in a mixed file get no blast and so no hole time; each is reported once.
  EXPECT_EQ(state.points[2].entityName, "");
  EXPECT_FALSE(state.points[2].holeTime);
  EXPECT_EQ(ui.diagnostics.size(), 2U);  // two holes without a blast, each reported once
}

TEST(LoadHoleFile, RefusesAnEmptyNameOrOneTheFilesCannotCarryAndAsksAgain) {
  CoreFixture core;
  AppState& state = core.state;
  FakeUi& ui = core.ui;
  // Spaces-only and empty both get the required-name error; the padded key separator is refused
  // after trimming, and B7 is taken on the fifth prompt.
  ui.blastNameAnswers = {"   ", "", "B,7", " B:::7 ", "B7"};
  core.upload("shot.csv", kNineColumns);
  EXPECT_EQ(ui.askedBlastNames.size(), 5U);
  ASSERT_EQ(ui.errors.size(), 4U);
  EXPECT_EQ(ui.errors[0],
            "Invalid Blast Name|Blast Name is required and cannot be empty or contain only "
            "spaces.|Error");
  EXPECT_EQ(ui.errors[1], ui.errors[0]);
  EXPECT_EQ(ui.errors[2],
            R"(Invalid Blast Name|The blast name cannot contain a comma (",").|Error)");
  EXPECT_EQ(ui.errors[3],
            R"(Invalid Blast Name|The blast name cannot contain the key separator ":::".|Error)");
  EXPECT_EQ(state.points[0].entityName, "B7");
}

TEST(LoadHoleFile, CancellingThePromptLoadsNothing) {
  CoreFixture core;
  AppState& state = core.state;
  FakeUi& ui = core.ui;
  ui.blastNameAnswers = {std::nullopt};
  EXPECT_EQ(core.upload("shot.csv", kNineColumns), LoadOutcome::Cancelled);
  EXPECT_TRUE(state.points.empty());
  // Cancelling keeps the offered default name and draws nothing.
  EXPECT_EQ(state.blastNameValue, "BlastName0");
  EXPECT_EQ(ui.redraws, 0);
}

TEST(LoadHoleFile, RecentresOnAllCollarsAndKeepsTheCentreWhenNothingLoads) {
  CoreFixture core;
  AppState& state = core.state;
  FakeUi& ui = core.ui;
  ui.blastNameAnswers = {"B1", "B2", "B3"};
  core.upload("a.csv", "1,0,0,0,0,0,-1\n");
  EXPECT_EQ(state.view.centroidX, 0);
  core.upload("b.csv", "1,10,20,0,10,20,-1\n2,20,40,0,20,40,-1\n");
  // The centre is the mean of every collar now held, not just the new file's: (0+10+20)/3 = 10 and
  // (0+20+40)/3 = 20.
  EXPECT_EQ(state.view.centroidX, 10);
  EXPECT_EQ(state.view.centroidY, 20);

  CoreFixture empty;
  empty.state.view.centroidX = 3;
  // A file with no hole leaves the centre where it was.
  empty.upload("c.csv", "not,a,hole\n");
  EXPECT_EQ(empty.state.view.centroidX, 3);
  EXPECT_EQ(empty.state.view.centroidY, 0);
}

TEST(LoadHoleFile, AFileWithoutAHoleIsExplainedWithTheSkippedLinesByReason) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"id,x,y,z,a\nN,hole,1,1,2,3,1,2,-7,115,P,N:::1,later,red\n1,x,2,3\n\n2,4,y,5\n",
       "No hole was read: no line of the file is a hole.\n\n"
       "1 line has a number of fields that no hole layout has (4, 7, 9, 12, 14 or 20 "
       "comma-separated fields).\n"
       "2 lines have a coordinate that is not a number.\n"
       "1 line has a delay that is not a number."},
      {"\n\n", "No hole was read: the file is empty or holds only blank lines."},
  };
  // In the first case the header's five fields give the field-count line, x and y give the two
  // coordinate lines and later gives the delay line; blank lines are not counted as skipped.
  for (const auto& c : cases) {
    CoreFixture core;
    AppState& state = core.state;
    FakeUi& ui = core.ui;
    ui.blastNameAnswers = {"B"};
    EXPECT_EQ(core.upload("shot.csv", c.text), LoadOutcome::NothingRead);
    // Errors come as title, message and button joined by bars, and a failed read neither redraws
    // nor posts a status.
    EXPECT_EQ(ui.errors,
              std::vector<std::string>{std::string("No Holes Read|") + c.message + "|Ok"});
    EXPECT_EQ(ui.redraws, 0);
    EXPECT_TRUE(state.points.empty());
    EXPECT_TRUE(ui.statuses.empty());
  }
}

TEST(LoadHoleFile, AFileWithSomeBadLinesLoadsTheRestAndSaysWhatWasSkipped) {
  const struct {
    const char* text;
    const char* status;  // nothing: every line was a hole
  } cases[] = {
      {"id,x,y,z,a\n1,100,200,50,100,200,40,115,P\n1,x,2,3\n2,4,y,5\n",
       "shot.csv: 1 hole read, 3 lines skipped: 1 line has a number of fields that no hole "
       "layout has (4, 7, 9, 12, 14 or 20 comma-separated fields); 2 lines have a coordinate "
       "that is not a number."},
      {"N,hole,1,1,2,3,1,2,-7,115,P,N:::1,later,red\n"
       "N,hole,2,1,2,3,1,2,-7,115,P,N:::2,0,red\nN,hole,3,1,2,3,1,2,-7,115,P,N:::3,0,red\n",
       "shot.csv: 2 holes read, 1 line skipped: 1 line has a delay that is not a number."},
      {kNineColumns, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CoreFixture core;
    core.ui.blastNameAnswers = {"B"};
    EXPECT_EQ(core.upload("shot.csv", c.text), LoadOutcome::Loaded);
    EXPECT_FALSE(core.state.points.empty());
    EXPECT_TRUE(core.ui.errors.empty());
    // A partial load reports its skips as one status line naming the file, while a clean load
    // posts none.
    EXPECT_EQ(core.ui.statuses,
              c.status ? std::vector<std::string>{c.status} : std::vector<std::string>{});
  }
}

TEST(LoadHoleFile, AsksBeforeLoadingAFileWhoseHolesAreAllLoadedAlready) {
  CoreFixture core;
  AppState& state = core.state;
  FakeUi& ui = core.ui;
  ASSERT_EQ(core.upload("shot.csv", kFourteenColumns), LoadOutcome::Loaded);
  EXPECT_TRUE(ui.questions.empty());

  // Reloading a file whose holes are all held asks first; answering no cancels and keeps the one
  // hole.
  ui.confirmAnswers = {false};
  EXPECT_EQ(core.upload("shot.csv", kFourteenColumns), LoadOutcome::Cancelled);
  EXPECT_EQ(ui.questions,
            std::vector<std::string>{
                "Every hole of this file (1 hole) is loaded already; loading it again adds each "
                "one a second time.\n\nPress OK to load it again or Cancel to leave the holes "
                "as they are."});
  EXPECT_EQ(state.points.size(), 1U);

  ui.confirmAnswers = {true};
  EXPECT_EQ(core.upload("shot.csv", kFourteenColumns), LoadOutcome::Loaded);
  EXPECT_EQ(state.points.size(), 2U);

  // One new hole is enough to load without asking; so is another blast name.
  const std::string more =
      std::string(kFourteenColumns) + "North,hole,8,12,20,30,12,20,20,89,Buffer,North:::7,25,red\n";
  // Hole 8 is new, so this file loads without a question, and a different blast name makes the
  // nine-column reload new as well; the points reach 8.
  EXPECT_EQ(core.upload("more.csv", more), LoadOutcome::Loaded);
  ui.blastNameAnswers = {"B1", "B2"};
  core.upload("a.csv", kNineColumns);
  core.upload("a.csv", kNineColumns);
  EXPECT_EQ(ui.questions.size(), 2U);
  EXPECT_EQ(state.points.size(), 8U);

  // Reading without the window's questions (the batch command) loads again as asked.
  ToolContext tool = core.tool();
  // readHoleFile through a ToolContext asks nothing and loads the repeated file at once.
  EXPECT_EQ(readHoleFile(tool, kFourteenColumns, "shot.csv"), LoadOutcome::Loaded);
  EXPECT_EQ(ui.questions.size(), 2U);
  EXPECT_EQ(state.points.size(), 9U);
}

TEST(LoadHoleFile, ReadsTheBytesAsUtf8Text) {
  CoreFixture core;
  AppState& state = core.state;
  // The expected name shows how these bytes are read as text, and the delay column still reads as
  // 0.
  core.upload("a.csv", "\xEF\xBB\xBFN\xFF,hole,7,1,2,3,1,2,0,89,B,N\xFF:::7,0,red\n");
  ASSERT_EQ(state.points.size(), 1U);
  EXPECT_EQ(state.points[0].entityName, "N\xEF\xBF\xBD");
  EXPECT_EQ(state.points[0].holeTime, 0);
}

TEST(LoadHoleFile, ShowsTheFormatErrorWhenTheTimesFail) {
  CoreFixture core;
  AppState& state = core.state;
  FakeUi& ui = core.ui;
  // The first delay is the largest 64-bit integer, which makes working out the hole times fail;
  // the load then shows one format error and leaves holeTimes unset.
  const std::string text = "N,hole,1,0,0,0,0,0,0,0,P,N:::1," +
                           std::to_string(std::numeric_limits<std::int64_t>::max()) +
                           ",red\nN,hole,2,0,0,0,0,0,0,0,P,N:::1,5,red\n";
  EXPECT_EQ(core.upload("a.csv", text), LoadOutcome::Failed);
  EXPECT_EQ(ui.formatErrors.size(), 1U);
  EXPECT_EQ(ui.redraws, 0);
  EXPECT_FALSE(state.holeTimes);
}

TEST(LoadHoleFile, IgnoresOtherNameEndings) {
  CoreFixture core;
  AppState& state = core.state;
  FakeUi& ui = core.ui;
  // The endings .Csv and .Pdw are refused as unknown before any prompt, hole or drawing change,
  // while .csv and .CSV above load.
  EXPECT_EQ(core.upload("shot.Csv", kNineColumns), LoadOutcome::UnknownFile);
  EXPECT_EQ(core.upload("plan.Pdw", "A,point,1,0,0,0,red"), LoadOutcome::UnknownFile);
  EXPECT_TRUE(ui.askedBlastNames.empty());
  EXPECT_TRUE(state.points.empty());
  EXPECT_EQ(state.drawings.vertexCount(), 0U);
  EXPECT_EQ(ui.redraws, 0);
}

}  // namespace
}  // namespace pelta
