/*
 * Tests readDXFDrawings, which turns DXF text into drawing stores plus a report of what was
 * skipped, or into a refusal saying why nothing was loaded. Files come from the fixture's
 * everyKindDXF or from groups wrapped by entities. The checks cover where each entity kind lands
 * and with what layer, Z and colour, and how closely curves are flattened. They also cover when a
 * closed polyline is taken as a circle, refusals, header units, and how mergeDrawings with
 * withNewNames adds read entities under free names.
 */
#include "exchange/dxf_drawings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/dxf_fixture.h"

namespace pelta {
namespace {

using testing::dxfGroups;
using testing::everyKindDXF;

// Records a failure with the refusal reason and returns empty drawings.
DXFDrawings readOrFail(std::string_view bytes) {
  std::variant<DXFDrawings, DXFRefusal> read = readDXFDrawings(bytes);
  if (const auto* refusal = std::get_if<DXFRefusal>(&read)) {
    ADD_FAILURE() << "refused: " << refusal->reason;
    return {};
  }
  return std::move(std::get<DXFDrawings>(read));
}

// An entities section of the given groups, in a file that ends as a DXF does.
std::string entities(std::string_view groups) {
  // Groups are written one per line as code then value; the closing ENDSEC and EOF are added
  // because a file without the end-of-file mark is refused.
  return dxfGroups("0 SECTION\n2 ENTITIES\n" + std::string(groups) + "\n0 ENDSEC\n0 EOF\n");
}

TEST(ReadDXF, EveryKindGoesToItsStoreWithItsLayerZAndColour) {
  const DXFDrawings read = readOrFail(everyKindDXF());
  const DrawingStores& d = read.drawings;
  struct Case {
    DrawingKind kind;
    std::string_view name;
    std::size_t vertices;
    double x, y, z;
    std::string_view colour;
  };
  // Lines and polygons are named by layer and number, while points, circles and texts are named by
  // layer alone.
  const Case cases[] = {
      {DrawingKind::Point, "Survey", 2, 1, 2, 3, "#FF0000"},        // ACI 1
      {DrawingKind::Line, "Crest 1", 2, 0, 0, 5, "#00FF00"},        // LINE, layer colour
      {DrawingKind::Poly, "Crest 1", 3, 0, 0, 100, "#00FF00"},      // closed, elevation
      {DrawingKind::Line, "String 1", 2, 0, 0, 1, "#000000"},       // 3D POLYLINE
      {DrawingKind::Line, "Blocks 1", 2, 100, 100, 10, "#0000FF"},  // ByBlock, turned
      {DrawingKind::Circle, "Zone", 1, 50, 50, 7, "#000000"},       // CIRCLE
      {DrawingKind::Circle, "Blocks", 1, 100, 100, 10, "#000000"},  // in a block
      {DrawingKind::Text, "Notes", 2, 3, 4, 5, "#000000"},          // TEXT, then MTEXT
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const DrawingEntity* entity = d.map(c.kind).find(c.name);
    ASSERT_NE(entity, nullptr);
    ASSERT_EQ(entity->data.size(), c.vertices);
    const DrawingVertex& v = entity->data.front();
    EXPECT_NEAR(v.pointXLocation, c.x, 1e-9);
    EXPECT_NEAR(v.pointYLocation, c.y, 1e-9);
    EXPECT_EQ(v.pointZLocation, c.z);
    EXPECT_EQ(v.colour.view(), c.colour);
  }
  EXPECT_EQ(d.pdwPointsMap().find("Survey")->data[1].colour.view(), "#123456");  // true colour
  EXPECT_NEAR(d.pdwCirclesMap().find("Zone")->data[0].radius, 5, 1e-9);
  EXPECT_NEAR(d.pdwCirclesMap().find("Blocks")->data[0].radius, 2, 1e-9);  // scaled by 2
  const DrawingVertex& blockEnd = d.pdwLinesMap().find("Blocks 1")->data[1];
  EXPECT_NEAR(blockEnd.pointXLocation, 100, 1e-9);  // (1, 0) turned a quarter, doubled
  EXPECT_NEAR(blockEnd.pointYLocation, 102, 1e-9);
  EXPECT_EQ(d.pdwTextsMap().find("Notes")->data[0].text.view(), "Hello");
  EXPECT_EQ(d.pdwTextsMap().find("Notes")->data[1].text.view(), "Bold\\nLine2");
  // Curves become lines: a full ellipse a polygon, the rest open lines.
  EXPECT_EQ(d.pdwPolygonsMap().find("Oval 1")->data.size(), 90U);
  for (std::string_view curve : {"Bulge 1", "Arc 1", "Spline 1"}) {
    EXPECT_GT(d.pdwLinesMap().find(curve)->data.size(), 10U) << curve;
  }
  // The SOLID and 3DFACE by their kind, the paper-space line apart.
  EXPECT_EQ(
      dxfReportLines(read.report),
      (std::vector<std::string>{
          "3 entities were skipped: 1 SOLID, 1 3DFACE, 1 in paper space.",
          "The file's units are feet, not metres; its coordinates were read as they stand."}));
}

// Every vertex must lie on the curve and every chord's midpoint within 1 cm of it; a bulge of 1 is
// a half turn, so the polyline from (-500, 0) to (500, 0) is a half circle of 500 m about the
// origin.
TEST(ReadDXF, ArcsAndBulgesStayWithinACentimetreOfTheCurve) {
  // A 90-degree arc of 300 m and a half circle of 500 m by a bulge.
  const DXFDrawings read = readOrFail(entities(R"(
      0 ARC
      8 Big
      10 0
      20 0
      30 0
      40 300
      50 0
      51 90
      0 LWPOLYLINE
      8 Big
      90 2
      70 0
      10 -500
      20 0
      42 1
      10 500
      20 0)"));
  for (const DrawingEntity& line : read.drawings.pdwLinesMap()) {
    SCOPED_TRACE(line.entityName);
    // The ARC comes first on layer Big and is Big 1; the bulged polyline is the other line.
    const double radius = line.entityName == "Big 1" ? 300 : 500;
    for (std::size_t i = 0; i + 1 < line.data.size(); ++i) {
      const DrawingVertex& a = line.data[i];
      const DrawingVertex& b = line.data[i + 1];
      EXPECT_NEAR(std::hypot(a.pointXLocation, a.pointYLocation), radius, 1e-6);
      const double middle = std::hypot((a.pointXLocation + b.pointXLocation) / 2,
                                       (a.pointYLocation + b.pointYLocation) / 2);
      // radius − middle is the sagitta of the chord from a to b.
      EXPECT_LE(radius - middle, 0.01);
    }
  }
  EXPECT_EQ(read.drawings.pdwLinesMap().size(), 2U);
}

TEST(ReadDXF, AClosedLineOnACircleIsTheCircleAndAnOpenOrUnevenOneIsNot) {
  // 32 evenly spaced corners of radius 3 about (7, 8), at elevation 4 from group 38, are read as
  // one circle.
  std::string evenRing = "0 LWPOLYLINE\n8 Ring\n90 32\n70 1\n38 4\n";
  std::string unevenRing = "0 LWPOLYLINE\n8 Uneven\n90 32\n70 1\n";
  for (int i = 0; i < 32; ++i) {
    const double a = 2 * M_PI * i / 32;
    // Odd corners are pushed 0.3 of a step along the same circle, so the spacing is uneven and the
    // ring stays a 32-corner polygon.
    const double b = 2 * M_PI * (i + (i % 2 ? 0.3 : 0)) / 32;
    evenRing += "10 " + std::to_string(7 + 3 * std::cos(a)) + "\n20 " +
                std::to_string(8 + 3 * std::sin(a)) + "\n";
    unevenRing +=
        "10 " + std::to_string(3 * std::cos(b)) + "\n20 " + std::to_string(3 * std::sin(b)) + "\n";
  }
  // std::to_string keeps six decimals: well within the reader's micrometre.
  const DXFDrawings read = readOrFail(entities(evenRing + unevenRing));
  const DrawingEntity* ring = read.drawings.pdwCirclesMap().find("Ring");
  ASSERT_NE(ring, nullptr);
  EXPECT_NEAR(ring->data[0].pointXLocation, 7, 1e-6);
  EXPECT_NEAR(ring->data[0].pointYLocation, 8, 1e-6);
  // The circle's Z comes from the polyline's elevation.
  EXPECT_EQ(ring->data[0].pointZLocation, 4);
  EXPECT_NEAR(ring->data[0].radius, 3, 1e-6);
  EXPECT_EQ(read.drawings.pdwPolygonsMap().find("Uneven 1")->data.size(), 32U);
}

TEST(ReadDXF, RefusesWhatItCannotReadAndLoadsNothing) {
  const std::string whole = everyKindDXF();
  struct Case {
    std::string bytes;
    std::string_view reason;  // the start of it
  };
  // Each input must give a refusal whose reason starts with the text given.
  const Case cases[] = {
      {"", "it is empty"},
      {" \r\n\n", "it is empty"},
      {"AutoCAD Binary DXF\r\n\x1a", "it is a binary DXF"},
      {std::string("AC1027\0\0\0\x05garbage", 17), "it is a DWG drawing"},
      {whole.substr(0, whole.size() / 2), "it ends before the end-of-file mark"},
      {whole.substr(0, whole.find("0\nEOF")), "it ends before the end-of-file mark"},
      {"this is a letter\nnot a drawing\n0\nEOF\n", "the DXF reader cannot read it"},
  };
  for (const Case& c : cases) {
    std::variant<DXFDrawings, DXFRefusal> read = readDXFDrawings(c.bytes);
    ASSERT_TRUE(std::holds_alternative<DXFRefusal>(read)) << c.reason;
    EXPECT_TRUE(std::get<DXFRefusal>(read).reason.starts_with(c.reason))
        << std::get<DXFRefusal>(read).reason;
  }
}

TEST(ReadDXF, NamesTheUnitsOnlyWhenTheyAreNotMetres) {
  // Wraps the header groups in a header section followed by an empty entities section.
  const auto unitsOf = [](std::string_view header) {
    return dxfHeaderUnits(dxfGroups("0 SECTION\n2 HEADER\n" + std::string(header) +
                                    "\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n0 ENDSEC\n0 EOF\n"));
  };
  EXPECT_EQ(unitsOf("9 $INSUNITS\n70 6"), 6);
  EXPECT_EQ(unitsOf("9 $ACADVER\n1 AC1018\n9 $INSUNITS\n70 4"), 4);
  // Without $INSUNITS, no units are known.
  EXPECT_EQ(unitsOf("9 $ACADVER\n1 AC1018"), std::nullopt);
  EXPECT_EQ(dxfHeaderUnits(everyKindDXF()), 2);
  // Code 6 is metres and 0 is unitless, and neither gets a name, since the report names units only
  // when they are not metres.
  EXPECT_EQ(nonMetricUnitName(6), std::nullopt);
  EXPECT_EQ(nonMetricUnitName(0), std::nullopt);
  EXPECT_EQ(nonMetricUnitName(4), "millimetres");
  EXPECT_EQ(nonMetricUnitName(21), "US survey feet");
  // An unknown code is named by its number.
  EXPECT_EQ(nonMetricUnitName(99), "units of code 99");
}

TEST(MergeDrawings, EveryEntityReadIsAddedAsANewOne) {
  DrawingStores target;
  DrawingVertex corner;
  corner.pointXLocation = 1;
  target.appendVertex(DrawingKind::Line, "Crest 1", corner);
  target.appendVertex(DrawingKind::Line, "Crest 1 (2)", corner);
  DrawingStores read;
  corner.pointXLocation = 2;
  read.appendVertex(DrawingKind::Line, "Crest 1", corner);
  // Both appends go to one entity, which arrives with two vertices as Crest 1 (3).
  read.appendVertex(DrawingKind::Line, "Crest 1", corner);
  read.appendVertex(DrawingKind::Line, "Crest 1 (3)", corner);
  read.appendVertex(DrawingKind::Point, "Crest 1", corner);
  // This entity has no vertex, and the merge leaves it out of the target.
  read.createEntity(DrawingKind::Text, "Empty");

  // Read Crest 1 finds Crest 1 and Crest 1 (2) taken and becomes Crest 1 (3); read Crest 1 (3)
  // then finds that name taken and becomes Crest 1 (3) (2). The point named Crest 1 keeps its name
  // in its own store.
  mergeDrawings(target, withNewNames(target, read));
  std::vector<std::string> lines;
  for (const DrawingEntity& entity : target.pdwLinesMap()) lines.push_back(entity.entityName);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Crest 1", "Crest 1 (2)", "Crest 1 (3)", "Crest 1 (3) (2)"}));
  EXPECT_EQ(target.pdwLinesMap().find("Crest 1")->data.size(), 1U);  // not extended
  EXPECT_EQ(target.pdwLinesMap().find("Crest 1 (3)")->data.size(), 2U);
  // Another store: the name is free there.
  EXPECT_EQ(target.pdwPointsMap().find("Crest 1")->data.size(), 1U);
  EXPECT_EQ(target.pdwTextsMap().size(), 0U);
}

}  // namespace
}  // namespace pelta
