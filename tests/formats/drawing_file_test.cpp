/*
 * Checks reading and writing of drawing text files. Each row holds a name, a kind tag, a point ID,
 * X, Y and Z, followed by fields that depend on the kind. readDrawingText appends rows into
 * DrawingStores, which keeps one map per kind keyed by entity name, each entity holding its
 * vertices in row order. drawingStoreText writes the stores back in a fixed kind order. The tests
 * cover the per-kind layouts, skipped rows, merging into existing stores, byte order marks,
 * escaping of commas and line breaks, the round trip through text, and the stamped export file
 * names.
 */
#include "formats/drawing_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace pelta {
namespace {

DrawingStores read(std::string_view text) {
  DrawingStores stores;
  readDrawingText(text, stores);
  return stores;
}

// Expects the kind's map to hold exactly one entity with one vertex and returns that vertex, so
// each layout row in a test must use its own kind.
const DrawingVertex& only(const DrawingStores& stores, DrawingKind kind) {
  const DrawingMap& map = stores.map(kind);
  EXPECT_EQ(map.size(), 1U);
  EXPECT_EQ(map.entities()[0].data.size(), 1U);
  return map.entities()[0].data[0];
}

TEST(DrawingFile, ReadsEachKindsLayout) {
  // The layouts are: point, with a colour; line and poly, with a width and then a colour; circle,
  // with radius, width and colour; text, with the text and then a colour.
  const DrawingStores stores = read(
      "Survey,point,P1,100,200,300,#00FF00\n"
      "Road,line,1,1,2,3,4,blue\n"
      "Pit,poly,1,1000,2000,300,2,#FF0000\r\n"
      "Zone,circle,7,5,6,7,10,3,red\n"
      "Note,text,1,8,9,10,Crest\\nRL 200,#FF0000\n");
  const DrawingVertex& point = only(stores, DrawingKind::Point);
  EXPECT_EQ(point.pointID, "P1");
  EXPECT_EQ(point.pointXLocation, 100);
  EXPECT_EQ(point.pointYLocation, 200);
  EXPECT_EQ(point.pointZLocation, 300);
  EXPECT_EQ(point.colour, "#00FF00");
  const DrawingVertex& line = only(stores, DrawingKind::Line);
  EXPECT_EQ(line.lineWidth, 4);
  EXPECT_EQ(line.colour, "blue");
  // A carriage return before the line feed is not part of the colour.
  const DrawingVertex& corner = only(stores, DrawingKind::Poly);
  EXPECT_EQ(corner.colour, "#FF0000");
  EXPECT_EQ(corner.lineWidth, 2);
  EXPECT_EQ(corner.entityName, "Pit");
  EXPECT_EQ(corner.entityType, "poly");
  const DrawingVertex& circle = only(stores, DrawingKind::Circle);
  EXPECT_EQ(circle.radius, 10);
  EXPECT_EQ(circle.lineWidth, 3);
  EXPECT_EQ(circle.colour, "red");
  // The backslash and the n stay as two characters; reading does not turn them into a line break.
  EXPECT_EQ(only(stores, DrawingKind::Text).text, "Crest\\nRL 200");
}

TEST(DrawingFile, SkipsRowsItCannotUseAndReadsOn) {
  // Each row below is dropped on its own while reading goes on: tags are case-sensitive, unknown
  // kinds are not drawings, and short rows or rows with an unreadable X or Y are skipped.
  const DrawingStores stores = read(
      "A,Point,1,0,0,0,red\n"                     // tags are lower case
      "A,hole,1,0,0,0,0,0,0,115\n"                // not a drawing
      "\n"                                        // blank
      "B,circle,1,0,0,0,10,red\n"                 // a circle needs nine fields
      "C,text,1,0,0,0,Note\n"                     // a text needs eight
      "D,line,1,east,0,0,1,red\n"                 // X is not a number
      "D,line,2,0,,0,1,red\n"                     // nor is an empty Y
      "E,poly,1,12m,3,high,1,red,extra,fields\n"  // leading numbers count; Z may be missing
      "E,poly,2,4,5,6,1,red");
  // Only the two poly rows of E are kept: "12m" reads as 12, the Z of "high" becomes NaN, and
  // fields past the colour are dropped.
  EXPECT_EQ(stores.vertexCount(), 2U);
  // No entity is begun by a row that is skipped.
  EXPECT_TRUE(stores.pdwCirclesMap().empty());
  EXPECT_TRUE(stores.pdwTextsMap().empty());
  EXPECT_TRUE(stores.pdwLinesMap().empty());
  ASSERT_EQ(stores.pdwPolygonsMap().size(), 1U);
  const std::vector<DrawingVertex>& corners = stores.pdwPolygonsMap().find("E")->data;
  ASSERT_EQ(corners.size(), 2U);
  EXPECT_EQ(corners[0].pointXLocation, 12);
  EXPECT_TRUE(std::isnan(corners[0].pointZLocation));
  EXPECT_EQ(corners[0].colour, "red");  // the fields beyond a kind's last are ignored
  EXPECT_EQ(corners[1].pointYLocation, 5);
}

TEST(DrawingFile, ReadingMergesIntoWhatIsThere) {
  DrawingStores stores;
  // readDrawingText adds to the stores it is given and returns the number of rows read in that
  // call, 2 here, not the running total.
  readDrawingText("B1,poly,1,0,0,0,1,red\nB1,poly,2,10,0,0,1,red\n", stores);
  EXPECT_EQ(readDrawingText("B1,poly,3,10,10,0,1,red\nB2,poly,1,5,5,0,1,red\n", stores), 2U);
  const DrawingEntity* b1 = stores.pdwPolygonsMap().find("B1");
  ASSERT_NE(b1, nullptr);
  // The third B1 corner follows the two read in the earlier call, so row order holds across calls.
  ASSERT_EQ(b1->data.size(), 3U);
  EXPECT_EQ(b1->data[2].pointID, "3");
  EXPECT_EQ(stores.pdwPolygonsMap().size(), 2U);
}

// Two files joined keep the byte order mark of the second: wherever a mark stands in
// a row it is dropped, so "\ufeffPit" is "Pit".
TEST(DrawingFile, DropsEveryByteOrderMark) {
  // The marks stand at the start of rows, inside names and texts, before fields and after the last
  // colour. The fourth input also lacks a final line feed, which the writer still adds.
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {mark + "Pit,poly,1,0,0,0,1,red\n" + mark + "Pit,poly,2,10,0,0,1,red\n",
       "Pit,poly,1,0,0,0,1,red\nPit,poly,2,10,0,0,1,red\n"},
      {"P" + mark + "it,poly,1,0,0,0,1,red\nPit,poly,2,10,0,0,1,red" + mark + "\n",
       "Pit,poly,1,0,0,0,1,red\nPit,poly,2,10,0,0,1,red\n"},
      {"N,text,1,0,0,0," + mark + "A&#44;" + mark + " B,red\n", "N,text,1,0,0,0,A&#44; B,red\n"},
      {"S,point," + mark + "7," + mark + "5,6,7,blue" + mark, "S,point,7,5,6,7,blue\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drawingStoreText(read(c.text)), c.written) << c.text;
  }
}

// Builds a vertex with only its ID and position set, leaving every other field at its default.
DrawingVertex vertex(std::string pointID, double x, double y, double z) {
  DrawingVertex v;
  v.pointID = pointID;
  v.pointXLocation = x;
  v.pointYLocation = y;
  v.pointZLocation = z;
  return v;
}

TEST(DrawingFile, WritesPointsPolygonsLinesCirclesTextsInThatOrder) {
  DrawingStores stores;
  DrawingVertex note = vertex("1", 0.5, -2, 1e-7);
  note.text = "Toe";
  note.colour = "black";
  // Entities are added in the reverse of the write order, so the expected text shows that
  // drawingStoreText orders rows by kind, not by insertion.
  stores.appendVertex(DrawingKind::Text, "T", note);
  DrawingVertex zone = vertex("1", 1, 2, 3);
  zone.radius = 10;
  zone.lineWidth = 1.5;
  zone.colour = "#FF0000";
  stores.appendVertex(DrawingKind::Circle, "Z", zone);
  for (int i = 1; i <= 3; ++i) {
    DrawingVertex corner = vertex(std::to_string(i), i, 0, 200);
    corner.lineWidth = 1;
    corner.colour = "red";
    stores.appendVertex(DrawingKind::Line, "L", corner);
  }
  stores.createEntity(DrawingKind::Poly, "Empty");  // writes nothing
  DrawingVertex corner = vertex("1", 7, 8, 9);
  corner.lineWidth = 2;
  corner.colour = "blue";
  stores.appendVertex(DrawingKind::Poly, "P", corner);
  DrawingVertex point = vertex("9", 1, 1, 1);
  point.colour = "green";
  stores.appendVertex(DrawingKind::Point, "S", point);
  // The Z of 1e-7 is expected as "1e-7", with no zero padding in the exponent.
  EXPECT_EQ(drawingStoreText(stores),
            "S,point,9,1,1,1,green\n"
            "P,poly,1,7,8,9,2,blue\n"
            "L,line,1,1,0,200,1,red\n"
            "L,line,2,2,0,200,1,red\n"
            "L,line,3,3,0,200,1,red\n"
            "Z,circle,1,1,2,3,10,1.5,#FF0000\n"
            "T,text,1,0.5,-2,1e-7,Toe,black\n");
  // Empty stores write an empty text.
  EXPECT_EQ(drawingStoreText(DrawingStores{}), "");
}

TEST(DrawingFile, AWrittenFileReadsBackToTheSameEntitiesInTheSameOrder) {
  // The rows are already in write order and no text holds a comma or a line break, so writing
  // reproduces the input exactly. Crest appears as both a poly and a line, which are separate
  // entities under separate kinds.
  const std::string original =
      "S,point,1,1,2,3,red\n"
      "Pit,poly,1,1000,2000,300,2,#FF0000\n"
      "Pit,poly,2,1010,2000,300,2,#FF0000\n"
      "Crest,poly,1,0,0,0,1,blue\n"
      "Crest,line,1,0.1,0.2,0.3,1,blue\n"
      "Z,circle,1,5,5,5,10,1,red\n"
      "Z,circle,2,6,6,6,5,1,red\n"
      "Note,text,1,8,9,10,Crest\\nRL 200,#FF0000\n"
      "Note,text,2,8,9,10,=((Math.PI * 2)).toFixed(2),#FF0000\n";
  const DrawingStores first = read(original);
  // Files without commas or line breaks in their texts are written as they were read.
  EXPECT_EQ(drawingStoreText(first), original);
  const DrawingStores second = read(drawingStoreText(first));
  // Comparing kind by kind checks entity names, vertex values and vertex order after a second
  // read.
  for (const DrawingKind kind : kDrawingWriteOrder) {
    EXPECT_TRUE(std::ranges::equal(first.map(kind).entities(), second.map(kind).entities()))
        << entityTypeOf(kind);
  }
}

TEST(DrawingFile, CommasAndLineBreaksInTextsSurviveASaveAndReload) {
  DrawingStores stores;
  // The notes mix a real comma, a line feed with a carriage return, a text that already holds the
  // comma escape, a bare ampersand sequence and a formula with a comma. Each is expected back
  // unchanged, so a literal escape in a note must not be read as a written comma.
  const std::vector<std::string> notes = {"Crest, RL 200", "a\nb\r", "&#44; stays", "&# and &",
                                          "=Math.max(1, 2)"};
  for (const std::string& text : notes) {
    DrawingVertex v = vertex("1,a", 0, 0, 0);
    v.text = text;
    v.colour = "rgba(255, 0, 0, 0.5)";
    stores.appendVertex(DrawingKind::Text, "Notes, north", v);
  }
  const std::string text = drawingStoreText(stores);
  // Still one line of eight fields per note.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  // A comma in a text is written as the character reference &#44;, so the row keeps its eight
  // fields.
  EXPECT_NE(text.find("Crest&#44; RL 200"), std::string::npos) << text;
  const DrawingStores back = read(text);
  // The entity name, point ID and colour also contain commas, and all are expected back intact.
  const DrawingEntity* entity = back.pdwTextsMap().find("Notes, north");
  ASSERT_NE(entity, nullptr);
  ASSERT_EQ(entity->data.size(), notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(entity->data[i].text, notes[i]);
    EXPECT_EQ(entity->data[i].pointID, "1,a");
    EXPECT_EQ(entity->data[i].colour, "rgba(255, 0, 0, 0.5)");
  }
}

TEST(DrawingFile, ExportNamesCarryTheStamp) {
  // The names carry the time as year, month and day, an underscore, then hours, minutes and
  // seconds, each padded to a fixed width.
  const auto when = std::chrono::sys_days{std::chrono::year{2024} / 3 / 7} + std::chrono::hours{9} +
                    std::chrono::minutes{5} + std::chrono::seconds{1};
  EXPECT_EQ(pdwFileName(when), "PDW_EXPORT20240307_090501.pdw");
  EXPECT_EQ(txtFileName(when), "TXT_EXPORT20240307_090501.txt");
}

}  // namespace
}  // namespace pelta
