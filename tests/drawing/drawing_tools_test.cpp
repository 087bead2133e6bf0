/*
 * Tests drive the drawing tools through a fixture that holds the stores, the tool state and the
 * panel fields. Each click goes to addDrawingVertex, which either appends to the entity under
 * construction or starts one named after its kind and a number; endDrawingEntity makes the next
 * click start another. getClickedPointInMap turns a click into a vertex reference kept in
 * selectedPoint, which the delete functions use and then clear. readDrawingFields turns the
 * panel's texts into fields or a titled refusal, checking only what the vertex kind reads.
 */
#include "drawing/drawing_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/drawing_file.h"

namespace pelta {
namespace {

// Names come in the map's own iteration order, so comparing vectors also checks the order of
// entities.
std::vector<std::string> namesOf(const DrawingMap& map) {
  std::vector<std::string> names;
  for (const DrawingEntity& entity : map) names.push_back(entity.entityName);
  return names;
}

// A null entity, as from a failed find, gives an empty list, so the comparison fails instead of
// dereferencing null.
std::vector<std::string> pointIDsOf(const DrawingEntity* entity) {
  std::vector<std::string> ids;
  if (entity == nullptr) return ids;
  for (const DrawingVertex& v : entity->data) ids.push_back(v.pointID.str());
  return ids;
}

// The drawing tools of one run, with the panel's default fields.
struct Tools {
  DrawingStores stores;
  DrawingToolState state;
  DrawingFields fields;

  // The fields are read at each click, so a field changed between clicks reaches only later
  // vertices.
  DrawingVertexRef click(DrawingKind kind, double x = 0, double y = 0) {
    return addDrawingVertex(stores, state, kind, x, y, fields);
  }
};

TEST(DrawingTools, ClicksAddVerticesToTheEntityUnderConstruction) {
  Tools tools;
  // With no end between clicks, all three points join pointObject1 with IDs 1, 2 and 3.
  for (int i = 0; i < 3; ++i) tools.click(DrawingKind::Point, i, 0);
  EXPECT_EQ(namesOf(tools.stores.pdwPointsMap()), std::vector<std::string>{"pointObject1"});
  EXPECT_EQ(pointIDsOf(tools.stores.pdwPointsMap().find("pointObject1")),
            (std::vector<std::string>{"1", "2", "3"}));

  // A line tool switched off and on begins the next line.
  endDrawingEntity(tools.state);
  for (int i = 0; i < 3; ++i) tools.click(DrawingKind::Line, i, 0);
  endDrawingEntity(tools.state);
  // A second end with no click between them starts nothing more: the next click makes lineObject2,
  // not lineObject3.
  endDrawingEntity(tools.state);
  tools.click(DrawingKind::Line);
  EXPECT_EQ(namesOf(tools.stores.pdwLinesMap()),
            (std::vector<std::string>{"lineObject1", "lineObject2"}));
  EXPECT_EQ(pointIDsOf(tools.stores.pdwLinesMap().find("lineObject2")),
            std::vector<std::string>{"1"});

  // The polygon tool turned on straight from the line tool begins a polygon.
  endDrawingEntity(tools.state);
  // Numbering is kept per kind, so the first polygon is polyObject1 although two lines exist.
  tools.click(DrawingKind::Poly);
  EXPECT_EQ(namesOf(tools.stores.pdwPolygonsMap()), std::vector<std::string>{"polyObject1"});
  EXPECT_EQ(tools.stores.pdwLinesMap().find("lineObject2")->data.size(), 1U);
}

TEST(DrawingTools, AVertexTakesThePanelFieldsItsKindReads) {
  Tools tools;
  // In order: elevation 12.5 (read back as the Z), colour, line width 3, radius 7 and text.
  tools.fields = {12.5, "#00BBFF", 3, 7, "=2*3"};
  tools.click(DrawingKind::Circle, 4, 5);
  // Only the second circle sees the new radius; the first kept the 7 it had at its click.
  tools.fields.radius = 5;
  tools.click(DrawingKind::Circle, 6, 7);
  endDrawingEntity(tools.state);
  tools.click(DrawingKind::Text);
  const std::vector<DrawingVertex>& circles =
      tools.stores.pdwCirclesMap().find("circleObject1")->data;
  ASSERT_EQ(circles.size(), 2U);
  // Two circles of one entity keep their own radii.
  EXPECT_EQ(circles[0].radius, 7);
  EXPECT_EQ(circles[1].radius, 5);
  EXPECT_EQ(circles[0].lineWidth, 3);
  EXPECT_EQ(circles[0].pointZLocation, 12.5);
  EXPECT_EQ(circles[0].colour, "#00BBFF");
  EXPECT_EQ(circles[1].pointXLocation, 6);
  EXPECT_EQ(circles[1].entityType, "circle");
  const DrawingVertex& note = tools.stores.pdwTextsMap().find("textObject1")->data[0];
  EXPECT_EQ(note.text, "=2*3");
  EXPECT_EQ(note.radius, 0);  // a text has no radius
}

TEST(DrawingTools, ANameFormedAfterRemovalsContinuesTheEntityOfThatName) {
  Tools tools;
  tools.click(DrawingKind::Line);
  tools.click(DrawingKind::Line);
  endDrawingEntity(tools.state);
  tools.click(DrawingKind::Line);
  // With lineObject1 gone, one line remains, and the next name formed comes out as lineObject2,
  // which already exists.
  ASSERT_TRUE(tools.stores.removeEntity(DrawingKind::Line, "lineObject1"));
  endDrawingEntity(tools.state);
  // This click therefore appends vertex 2 to lineObject2 instead of starting a new entity.
  tools.click(DrawingKind::Line, 9, 9);
  EXPECT_EQ(namesOf(tools.stores.pdwLinesMap()), std::vector<std::string>{"lineObject2"});
  EXPECT_EQ(pointIDsOf(tools.stores.pdwLinesMap().find("lineObject2")),
            (std::vector<std::string>{"1", "2"}));
}

// Three points of one entity: (0, 0), (3, 0) and (0, 3), and a second entity at (-3, 0).
Tools pointsToPick() {
  Tools tools;
  tools.click(DrawingKind::Point, 0, 0);
  tools.click(DrawingKind::Point, 3, 0);
  tools.click(DrawingKind::Point, 0, 3);
  // Ending here puts (-3, 0) in pointObject2, 3 m from pointObject1's first vertex.
  endDrawingEntity(tools.state);
  tools.click(DrawingKind::Point, -3, 0);
  return tools;
}

TEST(DrawingTools, PicksTheNearestVertexWithinTwentyPixels) {
  const Tools tools = pointsToPick();
  const DrawingStores& stores = tools.stores;
  // Returns entity/pointID of the picked vertex, or none; the scale is in pixels per metre and is
  // 5 unless given.
  const auto picked = [&](double x, double y, double scale = 5) -> std::string {
    const auto ref = getClickedPointInMap(stores, DrawingKind::Point, x, y, scale);
    if (!ref) return "none";
    const DrawingVertex* v = stores.find(*ref);
    return v->entityName.str() + "/" + v->pointID.str();
  };
  EXPECT_EQ(drawingPickRadius(5), 4);  // 20 pixels at 5 pixels per metre
  // (2.9, 0) is 0.1 m from (3, 0) and 2.9 m from (0, 0), so the nearer one wins.
  EXPECT_EQ(picked(2.9, 0), "pointObject1/2");
  EXPECT_EQ(picked(0.1, 2.5), "pointObject1/3");
  // Equally near: the first visited stays.
  EXPECT_EQ(picked(1.5, 0), "pointObject1/1");
  // (-1.5, 0) is 1.5 m from both (0, 0) and (-3, 0), and pointObject1 keeps it as the first
  // visited; at -1.6, pointObject2 is nearer by 0.2 m.
  EXPECT_EQ(picked(-1.5, 0), "pointObject1/1");
  EXPECT_EQ(picked(-1.6, 0), "pointObject2/1");
  // Exactly 20 pixels away is not picked; closer is.
  EXPECT_EQ(picked(7, 0), "none");
  EXPECT_EQ(picked(6.999, 0), "pointObject1/2");
  EXPECT_EQ(picked(0, 7, 10), "none");  // 2 m at 10 pixels per metre
  // At 10 pixels per metre the radius is 2 m, and (0, 4.9) is 1.9 m from (0, 3).
  EXPECT_EQ(picked(0, 4.9, 10), "pointObject1/3");
  // No line exists, so the line store yields an empty optional.
  EXPECT_FALSE(getClickedPointInMap(stores, DrawingKind::Line, 0, 0, 5));
}

TEST(DrawingTools, PointRemovesTheFirstMatchingVertexAndKeepsItsEntity) {
  DrawingStores stores;
  // The same file read twice: every vertex twice.
  const std::string twoCorners = "B,poly,1,0,0,0,1,red\nB,poly,2,10,0,0,1,red\n";
  // A repeated name appends to the existing entity, so B holds IDs 1, 2, 1, 2.
  readDrawingText(twoCorners, stores);
  readDrawingText(twoCorners, stores);
  DrawingToolState tools;
  // The click at (10, 0) picks the first vertex there, the first ID 2.
  tools.selectedPoint = getClickedPointInMap(stores, DrawingKind::Poly, 10, 0, 5);
  ASSERT_TRUE(tools.selectedPoint);
  EXPECT_FALSE(deleteSelectedPoint(stores, tools, DrawingKind::Line));  // another store
  EXPECT_TRUE(tools.selectedPoint);
  // Only that first match goes, leaving 1, 1, 2, and the entity stays.
  EXPECT_TRUE(deleteSelectedPoint(stores, tools, DrawingKind::Poly));
  EXPECT_FALSE(tools.selectedPoint);
  EXPECT_EQ(pointIDsOf(stores.pdwPolygonsMap().find("B")),
            (std::vector<std::string>{"1", "1", "2"}));

  // A polygon of no vertex stays, counts in the naming and writes nothing.
  DrawingStores single;
  readDrawingText("Only,poly,1,0,0,0,1,red\n", single);
  tools.selectedPoint = getClickedPointInMap(single, DrawingKind::Poly, 0, 0, 5);
  // Removing the last vertex leaves an empty entity in the store.
  EXPECT_TRUE(deleteSelectedPoint(single, tools, DrawingKind::Poly));
  EXPECT_EQ(single.pdwPolygonsMap().size(), 1U);
  EXPECT_EQ(drawingStoreText(single), "");
  DrawingToolState naming;
  // This is a fresh state with default fields; the empty polygon still counts, so the name formed
  // is polyObject2.
  addDrawingVertex(single, naming, DrawingKind::Poly, 0, 0, {});
  EXPECT_EQ(naming.entityName, "polyObject2");
}

TEST(DrawingTools, ObjectAndAllRemoveFromTheStoreOfTheRemovalMode) {
  // The points are as in pointsToPick, followed by lineObject1 from (50, 50) to (60, 50).
  Tools tools = pointsToPick();
  endDrawingEntity(tools.state);
  tools.click(DrawingKind::Line, 50, 50);
  tools.click(DrawingKind::Line, 60, 50);
  DrawingStores& stores = tools.stores;
  DrawingToolState& state = tools.state;
  // Nothing picked: the buttons do nothing.
  EXPECT_FALSE(deleteSelectedAll(stores, state, DrawingKind::Point));
  EXPECT_FALSE(deleteSelectedObject(stores, state, DrawingKind::Point));
  EXPECT_EQ(stores.pdwPointsMap().size(), 2U);

  // (3, 0.5) picks pointObject1's vertex at (3, 0).
  state.selectedPoint = getClickedPointInMap(stores, DrawingKind::Point, 3, 0.5, 5);
  // The pick is not in the line store: "Object" removes nothing there, and forgets it.
  EXPECT_FALSE(deleteSelectedObject(stores, state, DrawingKind::Line));
  EXPECT_FALSE(state.selectedPoint);
  // The vertex is picked again, since the mismatched call cleared the selection.
  state.selectedPoint = getClickedPointInMap(stores, DrawingKind::Point, 3, 0.5, 5);
  // Object removes the whole picked entity, leaving only pointObject2.
  EXPECT_TRUE(deleteSelectedObject(stores, state, DrawingKind::Point));
  EXPECT_EQ(namesOf(stores.pdwPointsMap()), std::vector<std::string>{"pointObject2"});
  EXPECT_FALSE(state.selectedPoint);

  // A pick whose vertex has gone is no pick.
  state.selectedPoint = getClickedPointInMap(stores, DrawingKind::Line, 60, 50, 5);
  // Removing the vertex straight from the stores leaves selectedPoint set but pointing at nothing.
  ASSERT_TRUE(stores.removeVertex(*state.selectedPoint));
  // The stale pick removes nothing, and lineObject1 keeps its remaining vertex.
  EXPECT_FALSE(deleteSelectedAll(stores, state, DrawingKind::Line));
  EXPECT_EQ(stores.pdwLinesMap().size(), 1U);

  state.selectedPoint = getClickedPointInMap(stores, DrawingKind::Line, 50, 50, 5);
  // All empties the line store, while the point store keeps pointObject2.
  EXPECT_TRUE(deleteSelectedAll(stores, state, DrawingKind::Line));
  EXPECT_TRUE(stores.pdwLinesMap().empty());
  EXPECT_EQ(stores.pdwPointsMap().size(), 1U);  // other stores untouched
  EXPECT_FALSE(state.selectedPoint);
}

TEST(DrawingFields, RefuseWhatAVertexOfTheKindCannotUse) {
  // Each case names the kind, the panel texts and the refusal title expected.
  const struct {
    DrawingKind kind;
    DrawingFieldTexts texts;
    const char* refusal;  // the title, or "" when accepted
  } cases[] = {
      {DrawingKind::Point, {}, ""},
      {DrawingKind::Point, {.elevation = "high"}, "Invalid Elevation"},
      {DrawingKind::Point, {.colour = "#GG0000"}, "Invalid Colour"},
      {DrawingKind::Point, {.lineWidth = "wide", .radius = "-1"}, ""},  // not read by points
      {DrawingKind::Line, {.lineWidth = "0"}, "Invalid Line Width"},
      {DrawingKind::Poly, {.lineWidth = ""}, "Invalid Line Width"},
      {DrawingKind::Circle, {.lineWidth = "2", .radius = "-5"}, "Invalid Radius"},
      {DrawingKind::Circle, {.lineWidth = "2", .radius = "NaN"}, "Invalid Radius"},
      {DrawingKind::Circle, {.elevation = "x", .radius = "-5"}, "Invalid Elevation"},  // in order
      {DrawingKind::Text, {.lineWidth = "-1", .text = "Crest, RL 200"}, ""},
  };
  for (const auto& c : cases) {
    const auto read = readDrawingFields(c.kind, c.texts);
    // An empty title means the texts must be accepted.
    if (*c.refusal == '\0') {
      EXPECT_TRUE(std::holds_alternative<DrawingFields>(read)) << c.refusal;
    } else {
      ASSERT_TRUE(std::holds_alternative<DrawingFieldError>(read)) << c.refusal;
      EXPECT_EQ(std::get<DrawingFieldError>(read).title, c.refusal);
    }
  }
  // A leading space before the elevation and a trailing m after the radius are accepted, and a
  // colour name passes as it stands.
  const auto read = readDrawingFields(
      DrawingKind::Circle,
      {.elevation = " 250.5", .colour = "red", .lineWidth = "2", .radius = "7.5m"});
  ASSERT_TRUE(std::holds_alternative<DrawingFields>(read));
  const DrawingFields& fields = std::get<DrawingFields>(read);
  EXPECT_EQ(fields.elevation, 250.5);
  EXPECT_EQ(fields.radius, 7.5);
  EXPECT_EQ(fields.colour, "red");
}

}  // namespace
}  // namespace pelta
