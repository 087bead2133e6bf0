// pelta2d-cli --timing-check: the JSON of the check, its settings and their refusals.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/batch.h"
#include "support/temp_dir.h"

namespace pelta {
namespace {

using testing::TempDir;
using Json = nlohmann::ordered_json;

// Unlike the sheet tests, this keeps standard output, because --timing-check "-" writes its JSON
// there.
struct Result {
  int status;
  std::string out;
  std::string err;
};

Result batch(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = runBatch(args, out, err);
  return {status, out.str(), err.str()};
}

// Holes 1 to 4 fire at 0, 2, 4 and 34 ms along the X axis; hole 2 carries a measured
// mass of 50 kg; hole 5 is tied from a hole that is not there.
constexpr const char* kShot =
    "P,hole,1,0,0,10,0,0,0,115,Production,P:::1,0,red\n"
    "P,hole,2,3,0,10,3,0,0,115,Production,P:::1,2,red,0,09/05/1975 00:00:00,50,5/3/2025 9:7:3,"
    "None,09/05/1975 00:00:00\n"
    "P,hole,3,6,0,10,6,0,0,115,Production,P:::2,2,red\n"
    "P,hole,4,40,0,10,40,0,0,115,Production,P:::3,30,red\n"
    "P,hole,5,9,0,10,9,0,0,115,Production,P:::9,42,red\n";

// ordered_json keeps members in insertion order, so comparing this list also checks the order of
// the output.
std::vector<std::string> members(const Json& object) {
  std::vector<std::string> names;
  for (const auto& [name, value] : object.items()) names.push_back(name);
  return names;
}

TEST(TimingCheckBatch, WritesTheCheckAsJson) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kShot);
  // No --time-window is given, so the inputs report the default of 8 ms. "Far" gives no limit and
  // takes the default of 10 used below. --charge 10 is applied to every hole without a measured
  // mass, while hole 2 keeps its 50 kg.
  const Result r = batch({"--timing-check", "-", "--max-holes", "2", "--max-kg", "60", "--charge",
                          "10", "--monitor", "House,0,30,5", "--monitor", "Far,1000,0", "--site-k",
                          "1", "--site-b", "2", holes});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json json = Json::parse(r.out);
  EXPECT_EQ(members(json), (std::vector<std::string>{"inputs", "worstByHoles", "worstByCharge",
                                                     "overloads", "smallestGap", "sharedTimes",
                                                     "untimed", "uncharged", "monitors"}));
  EXPECT_EQ(json["inputs"], Json::parse(R"({"timeWindow": 8, "maxHoles": 2, "maxKg": 60,
      "charge": 10, "siteK": 1, "siteB": 2})"));
  // [0, 8) holds holes 1 to 3 with 10 + 50 + 10 kg.
  const Json worst = Json::parse(R"({"start": 0, "end": 8, "holes": 3, "kg": 70,
      "keys": ["P:::1", "P:::2", "P:::3"]})");
  // Both kinds of worst window are the same window: three holes over --max-holes 2 and 70 kg over
  // --max-kg 60. Hole 4 at 34 ms stands alone.
  EXPECT_EQ(json["worstByHoles"], worst);
  EXPECT_EQ(json["worstByCharge"], worst);
  // [2, 10) holds 2 holes and 60 kg: at the limits, not over them.
  EXPECT_EQ(json["overloads"], Json::parse(R"([{"start": 0, "end": 8, "holes": 3, "kg": 70}])"));
  // Holes 1 to 2 and 2 to 3 are both 2 ms apart; the pair reported is the earlier one.
  EXPECT_EQ(json["smallestGap"], Json::parse(R"({"ms": 2, "from": "P:::1", "to": "P:::2"})"));
  EXPECT_EQ(json["sharedTimes"], 0);
  EXPECT_EQ(json["untimed"], Json::parse(R"(["P:::5"])"));
  // None are uncharged, because --charge fills in every hole that has no measured mass.
  EXPECT_EQ(json["uncharged"], 0);

  // With K = 1 and B = 2, PPV = Q / D^2: hole 1 is 30 m from the house in [0, 8).
  const Json& house = json["monitors"][0];
  EXPECT_EQ(members(house),
            (std::vector<std::string>{"name", "x", "y", "limit", "ppv", "windowStart", "over"}));
  EXPECT_EQ(house["name"], "House");
  EXPECT_EQ(house["limit"], 5);
  EXPECT_DOUBLE_EQ(house["ppv"].get<double>(), 70.0 / 900);
  EXPECT_EQ(house["windowStart"], 0);
  EXPECT_EQ(house["over"], false);
  EXPECT_EQ(json["monitors"][1]["limit"], 10);
  // "Far" at 1000,0 is nearest to hole 3 at x = 6 among the window's holes, which puts it 994 m
  // away.
  EXPECT_DOUBLE_EQ(json["monitors"][1]["ppv"].get<double>(), 70.0 / (994.0 * 994.0));
}

TEST(TimingCheckBatch, WithoutChargeOrHolesThereIsNothingToPredict) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kShot);
  Result r = batch({"--timing-check", "-", "--monitor", "House,0,30", holes});
  ASSERT_EQ(r.status, 0) << r.err;
  Json json = Json::parse(r.out);
  // Only hole 2 has a charge.
  EXPECT_EQ(json["uncharged"], 3);
  // No --max-holes or --max-kg is given, so no window can be over a limit.
  EXPECT_EQ(json["overloads"], Json::array());
  EXPECT_EQ(json["worstByCharge"]["start"], 0);

  r = batch(
      {"--timing-check", "-", "--monitor", "House,0,30", "--apply", dir.write("none.json", "[]")});
  ASSERT_EQ(r.status, 0) << r.err;
  json = Json::parse(r.out);
  EXPECT_EQ(json["worstByHoles"], nullptr);
  EXPECT_EQ(json["smallestGap"], nullptr);
  EXPECT_EQ(json["monitors"][0]["ppv"], nullptr);
  EXPECT_EQ(json["monitors"][0]["windowStart"], nullptr);
  EXPECT_EQ(json["monitors"][0]["over"], false);
}

// The edit list's points join those of --monitor, which are placed before the edits.
TEST(TimingCheckBatch, TheEditListPlacesAndRemovesMonitoringPoints) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kShot);
  // An added point with no name becomes "M1", and one with no limit takes 10. The removeMonitor
  // edit drops House, which --monitor created before the edits ran.
  const std::string edits = dir.write("points.json", R"([
      {"op": "addMonitor", "x": 0, "y": 40, "limit": 2},
      {"op": "addMonitor", "name": "Shed", "x": 6, "y": 0},
      {"op": "removeMonitor", "name": "House"}])");
  const Result r = batch({"--timing-check", "-", "--monitor", "House,0,30", "--site-k", "1",
                          "--site-b", "2", "--apply", edits, holes});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json monitors = Json::parse(r.out)["monitors"];
  ASSERT_EQ(monitors.size(), 2U);
  EXPECT_EQ(monitors[0]["name"], "M1");
  EXPECT_EQ(monitors[0]["limit"], 2);
  // PPV = Q / D^2: 50 kg in [0, 8), hole 1 the nearest at 40 m.
  EXPECT_DOUBLE_EQ(monitors[0]["ppv"].get<double>(), 50.0 / 1600);
  // On hole 3's collar: the 1 m floor.
  EXPECT_EQ(monitors[1]["name"], "Shed");
  EXPECT_EQ(monitors[1]["limit"], 10);
  // The distance of 0 is raised to 1 m, so PPV = 50 / 1 = 50, which is over the default limit of
  // 10.
  EXPECT_DOUBLE_EQ(monitors[1]["ppv"].get<double>(), 50.0);
  EXPECT_EQ(monitors[1]["over"], true);
}

TEST(TimingCheckBatch, RefusesBadValuesAndWritesNothing) {
  TempDir dir;
  const std::string holes = dir.write("shot.csv", kShot);
  const std::string out = dir.file("check.json");
  const struct {
    std::vector<std::string> options;
    const char* error;
  } cases[] = {
      {{"--max-holes", "-1"}, "--max-holes must be a whole number, 0 or more: -1"},
      {{"--max-holes", "2.5"}, "--max-holes must be a whole number, 0 or more: 2.5"},
      {{"--max-kg", "-3"}, "--max-kg must be a number, 0 or more: -3"},
      {{"--charge", "ten"}, "--charge must be a number, 0 or more: ten"},
      {{"--site-k", "0"}, "--site-k must be a number above 0: 0"},
      {{"--site-b", "-1.6"}, "--site-b must be a number above 0: -1.6"},
      {{"--monitor", "House,1"},
       "--monitor must be NAME,X,Y or NAME,X,Y,LIMIT with numbers: House,1"},
      {{"--monitor", "House,a,2"},
       "--monitor must be NAME,X,Y or NAME,X,Y,LIMIT with numbers: House,a,2"},
      {{"--monitor", "House,1,2,3,4"},
       "--monitor must be NAME,X,Y or NAME,X,Y,LIMIT with numbers: House,1,2,3,4"},
      {{"--monitor", "House,1,2,0"},
       "--monitor House,1,2,0: The monitoring point's PPV limit must be a number above 0 mm/s."},
      {{"--monitor", ",1,2"}, "--monitor ,1,2: The monitoring point needs a name."},
      {{"--monitor", "A,1,2", "--monitor", "A,3,4"},
       "--monitor A,3,4: There is already a monitoring point named A."},
      {{"--max-holes", "1", "--max-holes", "2"}, "option --max-holes is given more than once"},
  };
  for (const auto& c : cases) {
    // Names a file instead of "-" so that its absence after each refusal can be checked.
    std::vector<std::string> args{"--timing-check", out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(holes);
    const Result r = batch(args);
    EXPECT_EQ(r.status, 2) << c.error;
    // The whole error text is compared, including the program prefix and the trailing newline.
    EXPECT_EQ(r.err, "pelta2d-cli: " + std::string(c.error) + "\n");
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  for (const char* setting : {"--max-holes", "--monitor", "--site-b"}) {
    // Every setting of the check is refused without --timing-check, even when another output such
    // as --times is asked for.
    EXPECT_EQ(batch({"--times", "-", setting, "1", holes}).err,
              "pelta2d-cli: option " + std::string(setting) + " needs --timing-check\n");
  }
  EXPECT_EQ(batch({"--time-window", "4", "--times", "-", holes}).err,
            "pelta2d-cli: option --time-window needs --windows, --sheet or --timing-check\n");
  // The chart's window, as for --windows: at 2 ms no window holds three holes.
  const Result narrow = batch({"--timing-check", "-", "--time-window", "2", holes});
  // Hole times 0, 2 and 4 are each 2 ms apart, so a 2 ms window such as [0, 2) holds only hole 1,
  // and the worst count is 1.
  EXPECT_EQ(Json::parse(narrow.out)["worstByHoles"]["holes"], 1);
}

}  // namespace
}  // namespace pelta
