#include "timing/time_chart.h"

#include <gtest/gtest.h>

#include "support/hole_builder.h"

namespace pelta {
namespace {

using testing::hole;

// A store of holes timed by the calculation, each a start hole at its delay unless tied.
struct Timed {
  HoleStore points;
  HoleTimes holeTimes;

  explicit Timed(HoleList holes) : points(std::move(holes)) {
    holeTimes =
        *points.writeHoleTimes([](HoleList& list) { return calculateTimes(list, nullptr); });
  }
  TimeWindows windows(int w) const {
    std::string failure;
    const std::optional<TimeChartBins> bins = timeChartBins(holeTimes, w, failure);
    EXPECT_TRUE(bins) << failure;
    return TimeWindows::build(points, bins.value_or(TimeChartBins()));
  }
  std::vector<std::string> ids(std::span<const HoleHandle> holes) const {
    std::vector<std::string> out;
    for (const HoleHandle h : holes) out.push_back(points.find(h)->holeID.str());
    return out;
  }
};

HoleList startHoles(std::initializer_list<std::int64_t> delays) {
  HoleList holes;
  int n = 0;
  for (const std::int64_t delay : delays)
    holes.push_back(hole("B", std::to_string(++n)).startHole(delay));
  return holes;
}

using Ids = std::vector<std::string>;

TEST(TimeChart, EachBarCountsTheTimesFromItsStart) {
  const Timed t(startHoles({16, 0, 8}));
  const TimeWindows w = t.windows(8);
  ASSERT_EQ(w.size(), 3U);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(w.start(k), 8.0 * k);
    EXPECT_EQ(w.count(k), 1);
  }
  EXPECT_EQ(t.ids(w.holes(0)), Ids{"2"});
  EXPECT_EQ(t.ids(w.holes(2)), Ids{"1"});  // the latest time is counted
  EXPECT_EQ(t.windows(16).count(1), 1);
  EXPECT_EQ(t.windows(17).size(), 1U);
}

TEST(TimeChart, TimesBeforeZeroCountNowhereAndMissingTimesCountAsZero) {
  HoleList holes = startHoles({-5, 3, 9});
  holes.push_back(hole("B", "untied").tiedFrom("B:::nowhere", 10));
  holes.push_back(hole("B", "2").startHole(0));  // a later copy of 2: its time is not the result's
  holes.push_back(hole("", "no blast").startHole(1));
  const Timed t(std::move(holes));
  const TimeWindows w = t.windows(8);
  ASSERT_EQ(w.size(), 2U);
  EXPECT_EQ(w.count(0), 2);
  EXPECT_EQ(t.ids(w.holes(0)), (Ids{"2", "untied"}));
  EXPECT_EQ(w.count(1), 1);
  EXPECT_EQ(t.ids(w.holes(1)), Ids{"3"});
}

TEST(TimeChart, OneMillisecondWindowsOverThreeSecondsMakeThreeThousandAndOneBars) {
  const Timed t(startHoles({0, 1500, 3000}));
  const TimeWindows w = t.windows(1);
  ASSERT_EQ(w.size(), 3001U);
  EXPECT_EQ(w.start(3000), 3000);
  EXPECT_EQ(w.count(1500), 1);
  EXPECT_EQ(w.count(1499), 0);
}

TEST(TimeChart, HoverTextsNameEveryHoleAsBlastColonID) {
  HoleList holes;
  holes.push_back(hole("Pit:North", "1").startHole(0));
  holes.push_back(hole("B", "7:a").startHole(2));
  holes.push_back(hole("B", "8").startHole(9));
  const Timed t(std::move(holes));
  const TimeWindows w = t.windows(8);
  // Colons in names no longer hide a hole.
  EXPECT_EQ(hoverText(t.points, w.holes(0)), "Pit:North:1, B:7:a");
  EXPECT_EQ(hoverText(t.points, w.holes(1)), "B:8");
}

// Bars 0 to 5 of a chart with w = 1, one hole each, named by its bar.
struct Chart {
  Timed timed{startHoles({0, 1, 2, 3, 4, 5})};
  TimeChart chart{timed.windows(1)};

  Ids ids(const std::vector<HoleHandle>& holes) const { return timed.ids(holes); }
  std::string lime() const {
    std::string bars;
    for (std::size_t k = 0; k < chart.windows().size(); ++k) {
      if (chart.isSelected(k)) bars += std::to_string(k);
    }
    return bars;
  }
};

TEST(TimeChart, AClickSelectsItsBarAndReleasesTheBarClickedBefore) {
  Chart c;
  EXPECT_EQ(c.ids(c.chart.clickBar(2)), Ids{"3"});
  EXPECT_EQ(c.ids(c.chart.clickBar(5)), Ids{"6"});
  EXPECT_EQ(c.lime(), "5");
  EXPECT_EQ(c.chart.lastClicked(), 5U);

  // A box selection leaves the bar clicked last where it is: the next click releases it.
  const std::size_t box[] = {4, 1, 3};
  EXPECT_EQ(c.ids(c.chart.selectBox(box)), (Ids{"5", "2", "4"}));
  EXPECT_EQ(c.lime(), "134");
  EXPECT_EQ(c.ids(c.chart.clickBar(0)), Ids{"1"});
  EXPECT_EQ(c.lime(), "0134");

  // A click beside the bars selects no holes and forgets the bar clicked last, but the
  // colours stay: the next click releases nothing.
  EXPECT_TRUE(c.chart.clickBar(std::nullopt).empty());
  EXPECT_EQ(c.chart.lastClicked(), std::nullopt);
  c.chart.clickBar(2);
  EXPECT_EQ(c.lime(), "01234");
}

TEST(TimeChart, AnEmptyBoxAndTheClearGestureReleaseEveryBar) {
  Chart c;
  const std::size_t box[] = {1, 2};
  c.chart.selectBox(box);
  c.chart.clickBar(4);
  EXPECT_TRUE(c.chart.selectBox({}).empty());
  EXPECT_EQ(c.lime(), "");
  c.chart.clickBar(4);
  c.chart.clearSelection();
  EXPECT_EQ(c.lime(), "");
  EXPECT_EQ(c.chart.lastClicked(), std::nullopt);
}

TEST(TimeChart, TheModelShowsSelectedBarsInLime) {
  Chart c;
  c.chart.clickBar(1);
  const TimeChartModel model = c.chart.model(265);
  EXPECT_EQ(model.widthPixels, 265);
  EXPECT_EQ(model.barStarts, (std::vector<double>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(model.counts, (std::vector<int>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(model.barColours[1], kTimeChartSelectedColour);
  EXPECT_EQ(model.barColours[0], (Colour{255, 0, 0}));
}

}  // namespace
}  // namespace pelta
