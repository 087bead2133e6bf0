/*
 * Checks the text shown for a hole under the pointer. holeReadoutText writes one hole's fields as
 * labelled lines with fixed rounding. holeReadoutAt finds the hole that a click at a surface
 * position would pick, and returns its text only while no click-taking mode is on. The tests build
 * holes with the hole helper, then compare either the whole text or single lines found within it.
 */
#include "app/hole_readout.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/modes.h"
#include "support/design_access.h"

namespace pelta {
namespace {

// Builds a hole of blast B1 whose fromHoleID is its own combined ID, which the readout shows as a
// start hole. The other fields are fixed, so each expected text differs only where a test changes
// them.
BlastHole hole(std::string id, double x, double y) {
  BlastHole h;
  h.entityName = "B1";
  h.holeID = std::move(id);
  h.startXLocation = x;
  h.startYLocation = y;
  h.fromHoleID = combinedHoleID(h);
  h.holeType = "Production";
  h.holeDiameter = 115;
  h.holeLengthCalculated = 10.5;
  h.holeAngle = 15;
  h.holeBearing = 92.25;
  return h;
}

TEST(HoleReadout, NamesEveryFieldWithTheTieAndTheTime) {
  BlastHole start = hole("1", 0, 0);
  start.timingDelayMilliseconds = -20;
  // The firing time line prints holeTime, while the tie line prints timingDelayMilliseconds; with
  // no toe set, the toe reads all zeros.
  start.holeTime = -20;
  EXPECT_EQ(holeReadoutText(start),
            "B1:::1\nType: Production\nCollar: X 0.000 m, Y 0.000 m, Z 0.000 m\n"
            "Toe: X 0.000 m, Y 0.000 m, Z 0.000 m\nDiameter: 115.0 mm\nLength: 10.500 m\n"
            "Angle: 15.00 deg\nBearing: 92.25 deg\nFiring time: -20 ms\nTie: start hole, -20 ms");

  BlastHole tied = hole("2", 4, 0);
  tied.fromHoleID = "B1:::9";  // a source no hole has: no time reaches it
  tied.timingDelayMilliseconds = 42;
  // A zero diameter is still printed with one decimal, as 0.0 mm.
  tied.holeDiameter = 0;
  // With the tie source missing, the firing time reads none, yet the tie line still names the
  // stored source ID and its delay.
  EXPECT_EQ(holeReadoutText(tied),
            "B1:::2\nType: Production\nCollar: X 4.000 m, Y 0.000 m, Z 0.000 m\n"
            "Toe: X 0.000 m, Y 0.000 m, Z 0.000 m\nDiameter: 0.0 mm\nLength: 10.500 m\n"
            "Angle: 15.00 deg\nBearing: 92.25 deg\nFiring time: none\nTie: from B1:::9, 42 ms");
}

TEST(HoleReadout, RoundsLengthsAndCoordinatesTo3DecimalsAndAnglesTo2) {
  // The collar rounds to 476123.456, and -6952000.0004 keeps its sign as -6952000.000.
  BlastHole h = hole("7", 476123.45649, -6952000.0004);
  h.startZLocation = 312.5;
  h.endXLocation = 0.0625;  // exactly half way: away from zero
  // 6951998.9996 carries up to 6951999.000.
  h.endYLocation = 6951998.9996;
  // A NaN coordinate is printed as NaN, not as a number.
  h.endZLocation = std::numeric_limits<double>::quiet_NaN();
  h.holeLengthCalculated = 12.100000000000023;
  h.holeAngle = 10.00078871803899;
  // 359.996 rounds up to 360.00 rather than wrapping to 0.
  h.holeBearing = 359.996;
  h.holeDiameter = 114.3;
  const std::string text = holeReadoutText(h);
  for (const char* line :
       {"\nCollar: X 476123.456 m, Y -6952000.000 m, Z 312.500 m\n",
        "\nToe: X 0.063 m, Y 6951999.000 m, Z NaN m\n", "\nDiameter: 114.3 mm\n",
        "\nLength: 12.100 m\n", "\nAngle: 10.00 deg\n", "\nBearing: 360.00 deg\n"}) {
    // Each line is searched for with its surrounding newlines, so a match cannot be part of a
    // longer line.
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
}

TEST(HoleReadout, ShowsTheHoleAClickWouldPickOnlyWithNoClickToolOn) {
  AppState state;
  state.view.surfaceWidth = 1000;
  state.view.surfaceHeight = 800;
  holesOf(state).append(hole("1", 0, 0));
  holesOf(state).append(hole("2", 1, 0));  // within 1.5 m as well: list order wins
  holesOf(state).append(hole("3", 50, 0));
  // A hole is selected first, so the test can show that asking for a readout leaves the selection
  // alone.
  state.selectedHole = state.points.handleAt(2);
  // The surface position of hole 2's collar. Hole 1 is also within reach and is returned because
  // it comes first in the list.
  const SurfacePoint over = worldToSurface(state.view, 1, 0);
  const std::optional<std::string> text = holeReadoutAt(state, over.x, over.y);
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->starts_with("B1:::1\n")) << *text;
  EXPECT_FALSE(holeReadoutAt(state, over.x + 20, over.y));  // 4 m off at 5 px per metre
  // The selection stays, where a click's pick would clear it.
  EXPECT_EQ(state.selectedHole, state.points.handleAt(2));

  // Multiple selection alone takes no clicks; a tie tool does.
  setModeSwitch(state, ModeSwitch::selectionModeButton, true);
  EXPECT_TRUE(holeReadoutAt(state, over.x, over.y));
  // A tie tool takes clicks, so no readout is given while it is on; turning it off brings the
  // readout back.
  setModeSwitch(state, ModeSwitch::addConnectorButton, true);
  EXPECT_FALSE(holeReadoutAt(state, over.x, over.y));
  setModeSwitch(state, ModeSwitch::addConnectorButton, false);
  EXPECT_TRUE(holeReadoutAt(state, over.x, over.y));
}

}  // namespace
}  // namespace pelta
