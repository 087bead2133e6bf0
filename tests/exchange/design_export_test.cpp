/*
 * One fixed design is exported with designDXF and designGeoPackage: two blasts of holes with a
 * chain of ties, a contour, a movement arrow and one drawing of each kind. readBack reads the
 * bytes again through readFeatures, and readDXFDrawings reads the DXF back as drawings. Each test
 * checks layers or tables, WKT coordinates, styles and field values against the design. Circle
 * flattening and DXF layer naming are checked separately, and when Python with ezdxf is found, its
 * audit of the exported file runs in a child process.
 */
#include "exchange/design_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "exchange/dxf_drawings.h"
#include "exchange/ogr_exchange.h"
#include "formats/drawing_file.h"
#include "support/hole_builder.h"
#include "support/temp_dir.h"

namespace pelta {
namespace {

using testing::hole;

// Three holes of blast N (2 tied from 1, 3 from 2) and one of blast S on its own,
// a contour level and an arrow, and one drawing of each kind.
struct Design {
  // Holes are kept in push order; each tie names its source as blast:::hole.
  HoleList points;
  // This is filled by resolve from the holes' ties once all holes are in.
  TieSources sources;
  DrawingStores drawings;
  ContourLines contours;
  std::vector<DirectionArrow> arrows;

  Design() {
    // Only hole 1 has a toe apart from its collar, 12 m below it, so only hole 1 gets a
    // collar-to-toe line.
    points.push_back(hole("N", "1").at(476000.125, 6952000.5, 300).toe(476000.125, 6952000.5, 288));
    // Hole 2 is tied from hole 1 with a delay of 17, which the DXF writes as a label at the tie's
    // middle.
    points.push_back(hole("N", "2").at(476003.3, 6952000.5, 300.5).tiedFrom("N:::1", 17));
    points.push_back(hole("N", "3").at(476006.6, 6952000.5, 301).tiedFrom("N:::2", 25));
    // The slash in S/1 comes out as S_1 in layer names.
    points.push_back(hole("S/1", "A").at(476100, 6952100, 290));
    // The tie into hole 2 is drawn in this colour, written in lowercase in the feature style.
    points[1].colourHexDecimal = "#00FF00";
    points[1].holeTime = 17;
    // Hole 3 gets no firing time, so its GeoPackage field is left empty.
    points[0].holeTime = 0;
    sources.resolve(points);
    // The first contour group is empty and writes nothing; the second holds one segment, written
    // at Z 100 from output().
    contours = {{}, {{{476001, 6952000}, {476001, 6952001}}}};
    // The arrow from (476003, 6952001) to (476001, 6952001) reads back as a closed outline of 7
    // corners.
    arrows.push_back({476003, 6952001, 476001, 6952001, "goldenrod", 2});
    // Polygon and line vertices give a width before the colour, the circle gives its radius 12.5
    // first, the point gives only a colour, and the text gives its words, with &#44; standing for
    // a comma.
    readDrawingText(
        "Pit,poly,1,476000,6952000,300,2,#FF0000\n"
        "Pit,poly,2,476010,6952000,300,2,#FF0000\n"
        "Pit,poly,3,476010,6952010,301.5,2,#FF0000\n"
        "Toe,line,1,476000.001,6952000.002,290.25,1,blue\n"
        "Toe,line,2,476020.333333,6952005.777777,290.5,1,blue\n"
        "Zone,circle,1,476050.5,6952050.25,300,12.5,1,red\n"
        "Stations,point,1,476001,6952002,303.125,#123456\n"
        "Notes,text,1,476005,6952005,300,Crest&#44; north\\nRL 300,black\n",
        drawings);
  }
  // Contours are written at elevation 100.
  DesignOutput output() const { return {points, sources, drawings, contours, 100, arrows}; }
};

// One feature as read: its table, style, WKT and the requested fields. readBack leaves layer and
// text empty, because those arrive in fields.
struct ReadBack {
  std::string table;
  std::string layer;  // DXF layer
  std::string text;   // DXF Text
  std::string style;
  std::string wkt;
  std::vector<std::string> fields;
};

// Each feature reaches the callback with its table, and field k is copied for each requested name
// in the given order.
std::vector<ReadBack> readBack(const std::string& bytes, std::string_view name,
                               std::span<const std::string_view> fields) {
  std::vector<ReadBack> features;
  readFeatures(bytes, name, {}, fields, [&](std::string_view table, const FeatureView& f) {
    ReadBack r{std::string(table), {}, {}, std::string(f.style()), f.wellKnownText(), {}};
    for (std::size_t k = 0; k < fields.size(); ++k) r.fields.emplace_back(f.field(k));
    features.push_back(std::move(r));
  });
  return features;
}

TEST(DesignDXF, WritesEachBlastsLayersTheTimingAndTheDrawings) {
  const Design design;
  const std::string dxf = designDXF(design.output());
  constexpr std::string_view kFields[] = {"Layer", "Text"};
  std::map<std::string, std::vector<ReadBack>> byLayer;
  // fields[0] is the Layer, so features are grouped by layer, each group in reading order.
  for (ReadBack& r : readBack(dxf, "design.dxf", kFields)) byLayer[r.fields[0]].push_back(r);

  struct Case {
    std::string_view layer;
    std::vector<std::string_view> shapes;  // the start of each feature's WKT
  };
  // Each layer's expected features, in order, given by the start of their WKT.
  const Case cases[] = {
      // Collar and collar-to-toe line of each hole; 2 and 3 have their toe at the collar.
      {"N holes",
       {"POINT Z (476000.125 6952000.5 300)", "LINESTRING Z (476000.125 6952000.5 300,", "POINT Z",
        "POINT Z"}},
      {"N labels", {"POINT Z (476000.125", "POINT Z", "POINT Z"}},
      {"N ties",
       {"LINESTRING Z (476000.125 6952000.5 300,476003.3 6952000.5 300.5)",
        "POINT Z (476001.7125 6952000.5 300.25)", "LINESTRING Z", "POINT Z"}},
      {"S_1 holes", {"POINT Z (476100 6952100 290)"}},
      {"S_1 labels", {"POINT Z"}},
      {"contours", {"LINESTRING Z (476001 6952000 100,476001 6952001 100)"}},
      {"first movement", {"LINESTRING Z"}},  // the arrow's outline, closed
      {"Pit", {"LINESTRING Z (476000 6952000 300,476010 6952000 300,476010 6952010 301.5,"}},
      {"Toe", {"LINESTRING Z (476000.001 6952000.002 290.25"}},
      {"Zone", {"LINESTRING Z"}},  // the circle, as a closed polyline
      {"Stations", {"POINT Z (476001 6952002 303.125)"}},
      {"Notes", {"POINT Z (476005 6952005 300)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layer));
    const std::vector<ReadBack>& features = byLayer[std::string(c.layer)];
    // A layer missing from the file gives an empty list here, which fails this count.
    ASSERT_EQ(features.size(), c.shapes.size());
    for (std::size_t i = 0; i < features.size(); ++i) {
      EXPECT_TRUE(features[i].wkt.starts_with(c.shapes[i])) << features[i].wkt;
    }
  }
  EXPECT_EQ(byLayer.size(), std::size(cases));  // no S_1 ties: a start hole has none
  EXPECT_EQ(byLayer["N labels"][0].fields[1], "1");
  // The delay label sits at the tie's middle: (476000.125 + 476003.3) / 2 = 476001.7125, and Z is
  // (300 + 300.5) / 2 = 300.25.
  EXPECT_EQ(byLayer["N ties"][1].fields[1], "17");
  // The tie into hole 2 takes that hole's #00FF00, and the contour is drawn magenta; styles give
  // colours in lowercase.
  EXPECT_NE(byLayer["N ties"][0].style.find("c:#00ff00"), std::string::npos);
  EXPECT_NE(byLayer["contours"][0].style.find("c:#ff00ff"), std::string::npos);
  // The &#44; comes out as a comma, and the \n as a real line break.
  EXPECT_EQ(byLayer["Notes"][0].fields[1], "Crest, north\nRL 300");
  // The header says metres, so the reader says nothing of units.
  EXPECT_EQ(dxfHeaderUnits(dxf), 6);
}

TEST(DesignDXF, ReadsBackAsDrawingsAtTheSameCoordinates) {
  const Design design;
  std::variant<DXFDrawings, DXFRefusal> read = readDXFDrawings(designDXF(design.output()));
  ASSERT_TRUE(std::holds_alternative<DXFDrawings>(read));
  const DXFDrawings& back = std::get<DXFDrawings>(read);
  // There are no report lines: nothing was skipped, and the header units are metres.
  EXPECT_TRUE(dxfReportLines(back.report).empty());
  const DrawingStores& d = back.drawings;

  const auto expectAt = [](const DrawingVertex& v, double x, double y, double z) {
    EXPECT_NEAR(v.pointXLocation, x, 1e-6);
    EXPECT_NEAR(v.pointYLocation, y, 1e-6);
    EXPECT_NEAR(v.pointZLocation, z, 1e-6);
  };
  // Collars land in the point store under layer N holes, in hole order.
  const DrawingEntity& collars = *d.pdwPointsMap().find("N holes");
  ASSERT_EQ(collars.data.size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    const BlastHole& h = design.points[i];
    expectAt(collars.data[i], h.startXLocation, h.startYLocation, h.startZLocation);
  }
  // Line entities take the layer name and a number, so hole 1's collar-to-toe line is N holes 1;
  // vertex 1 is the toe at Z 288.
  const DrawingEntity& holeLine = *d.pdwLinesMap().find("N holes 1");
  expectAt(holeLine.data[1], 476000.125, 6952000.5, 288);
  for (const auto& [name, kind] :
       {std::pair{"Pit 1", DrawingKind::Poly}, std::pair{"Toe 1", DrawingKind::Line}}) {
    // The first three characters of Pit 1 and Toe 1 name the entity the design wrote.
    const DrawingEntity& written = *design.drawings.map(kind).find(std::string_view(name, 3));
    const DrawingEntity& again = *d.map(kind).find(name);
    ASSERT_EQ(again.data.size(), written.data.size()) << name;
    for (std::size_t i = 0; i < written.data.size(); ++i) {
      const DrawingVertex& v = written.data[i];
      expectAt(again.data[i], v.pointXLocation, v.pointYLocation, v.pointZLocation);
    }
    // The named colour blue comes back as #0000FF, and the hex colour as written.
    EXPECT_EQ(again.data[0].colour.view(), kind == DrawingKind::Poly ? "#FF0000" : "#0000FF");
  }
  const DrawingVertex& zone = d.pdwCirclesMap().find("Zone")->data.at(0);
  expectAt(zone, 476050.5, 6952050.25, 300);
  EXPECT_NEAR(zone.radius, 12.5, 1e-6);
  expectAt(d.pdwPointsMap().find("Stations")->data.at(0), 476001, 6952002, 303.125);
  // The line break in the DXF text comes back as a backslash and n, as the drawing file writes it.
  EXPECT_EQ(d.pdwTextsMap().find("Notes")->data.at(0).text.view(), "Crest, north\\nRL 300");
  // The arrow's outline closes back on itself: a polygon of 7 corners.
  EXPECT_EQ(d.pdwPolygonsMap().find("first movement 1")->data.size(), 7U);
}

TEST(DesignDXF, CirclesLeaveWithinACentimetreAndLayerNamesAsDXFAllows) {
  // From 1 mm to 20 km, the flattened circle must keep at least 64 corners and a chord-to-arc gap
  // within 1 cm.
  for (const double radius : {0.001, 1.0, 12.5, 400.0, 20000.0}) {
    const std::vector<Point3> corners = circleCorners(5, 6, 7, radius);
    ASSERT_GE(corners.size(), 64U);
    const double half = M_PI / static_cast<double>(corners.size());
    // The gap is radius × (1 − cos(π / n)); at 20000 m it stays under 1 cm only when π / n is
    // below about 0.001, so about 3142 corners or more are needed.
    EXPECT_LE(radius * (1 - std::cos(half)), 0.01) << radius;
    // Corner 0 sits at angle zero, one radius east of the centre.
    EXPECT_DOUBLE_EQ(corners[0].x, 5 + radius);
  }
  EXPECT_EQ(dxfLayerName("Pit <4>: \"west\"/*?|='\\;\t"), "Pit _4__ _west__________");
  // An empty name becomes a single underscore.
  EXPECT_EQ(dxfLayerName(""), "_");
}

TEST(DesignGeoPackage, HoldsHolesTiesContoursAndDrawingsInTheirOwnTables) {
  const Design design;
  const std::string gpkg = designGeoPackage(design.output());
  // A GeoPackage is an SQLite database, and such files begin with this header.
  ASSERT_TRUE(gpkg.starts_with("SQLite format 3"));
  constexpr std::string_view kFields[] = {"entityName",   "holeID", "fromHoleID", "initiationTime",
                                          "holeDiameter", "level",  "radius",     "text"};
  std::map<std::string, std::vector<ReadBack>> tables;
  for (ReadBack& r : readBack(gpkg, "design.gpkg", kFields)) tables[r.table].push_back(r);
  // All four holes, from both blasts, are in one holes table.
  EXPECT_EQ(tables["holes"].size(), 4U);
  const ReadBack& second = tables["holes"][1];
  EXPECT_EQ(second.wkt, "POINT Z (476003.3 6952000.5 300.5)");
  EXPECT_EQ(second.fields[0], "N");
  EXPECT_EQ(second.fields[1], "2");
  EXPECT_EQ(second.fields[2], "N:::1");
  EXPECT_EQ(second.fields[3], "17");
  EXPECT_EQ(tables["holes"][2].fields[3], "");  // no firing time: left empty
  // Ties come only from blast N: from hole 1 to 2 and from 2 to 3.
  ASSERT_EQ(tables["ties"].size(), 2U);
  EXPECT_EQ(tables["ties"][0].wkt,
            "LINESTRING Z (476000.125 6952000.5 300,476003.3 6952000.5 300.5)");
  ASSERT_EQ(tables["contours"].size(), 1U);
  // fields[5] is level, which holds the contour elevation 100.
  EXPECT_EQ(tables["contours"][0].fields[5], "100");
  EXPECT_EQ(tables["drawing polygons"].size(), 1U);
  EXPECT_EQ(tables["drawing lines"].size(), 1U);
  EXPECT_EQ(tables["drawing points"].size(), 1U);
  ASSERT_EQ(tables["drawing circles"].size(), 1U);
  EXPECT_EQ(tables["drawing circles"][0].fields[6], "12.5");
  // The circle is a polygon whose first corner is at X 476050.5 + 12.5 = 476063.0.
  EXPECT_TRUE(tables["drawing circles"][0].wkt.starts_with("POLYGON Z ((476063.0 6952050.25 300,"))
      << tables["drawing circles"][0].wkt.substr(0, 60);
  EXPECT_EQ(tables["drawing texts"][0].fields[7], "Crest, north\nRL 300");
}

// ezdxf, an independent DXF library, reads the file and its audit finds no error.
TEST(DesignDXF, EzdxfReadsItAndItsAuditFindsNoError) {
  // Looks for an interpreter that can import ezdxf, trying a fixed path first and then the search
  // path.
  const char* python = nullptr;
  for (const char* candidate : {"/usr/bin/python3", "python3"}) {
    const std::string probe = std::string(candidate) + " -c 'import ezdxf' 2>/dev/null";
    if (std::system(probe.c_str()) == 0) {
      python = candidate;
      break;
    }
  }
  // Without such an interpreter, the test is skipped rather than failed.
  if (python == nullptr) GTEST_SKIP() << "python3-ezdxf is not installed";
  const Design design;
  testing::TempDir dir;
  const std::string path = dir.write("design.dxf", designDXF(design.output()));
  const std::string script = dir.write("audit.py",
                                       "import sys, ezdxf\n"
                                       "doc = ezdxf.readfile(sys.argv[1])\n"
                                       "auditor = doc.audit()\n"
                                       "layers = sorted(l.dxf.name for l in doc.layers)\n"
                                       "print(len(auditor.errors), len(doc.modelspace()),\n"
                                       "      'N holes' in layers, 'contours' in layers)\n");
  const std::string command = std::string(python) + " " + script + " " + path;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // The script prints one line: the audit error count, the modelspace entity count, and whether
  // the two layers exist.
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  EXPECT_EQ(pclose(pipe), 0);
  ASSERT_TRUE(read);
  // 4 collars, 1 toe line, 4 labels, 2 ties with 2 delays, a contour, an arrow and
  // five drawings.
  EXPECT_EQ(std::string(line), "0 20 True True\n");
}

}  // namespace
}  // namespace pelta
