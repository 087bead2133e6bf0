/*
 * Tests DrawingStores, which keeps one map per DrawingKind of named entities, each holding an
 * ordered list of vertices. appendVertex creates an entity the first time its name is used and
 * returns a DrawingVertexRef. Such a ref keeps finding its vertex as the vertices before it shift,
 * but stops working once its entity is removed or cleared. apply(DrawingChange) returns the
 * inverse change, and a change that does not fit throws std::invalid_argument, leaving the
 * contents and the revision untouched. The revision moves only when something really changes.
 */
#include "model/drawing_store.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace pelta {
namespace {

// Test vertex at (x, y) with point ID pointID, which defaults to "1".
DrawingVertex at(double x, double y, std::string pointID = "1") {
  DrawingVertex v;
  v.pointID = pointID;
  v.pointXLocation = x;
  v.pointYLocation = y;
  return v;
}

std::vector<std::string> namesOf(const DrawingMap& map) {
  std::vector<std::string> names;
  for (const DrawingEntity& entity : map) names.push_back(entity.entityName);
  return names;
}

TEST(DrawingStores, KeepEntitiesInTheOrderTheirNamesWereFirstAdded) {
  DrawingStores stores;
  stores.appendVertex(DrawingKind::Line, "Toe", at(0, 0));
  stores.appendVertex(DrawingKind::Line, "Crest", at(1, 0));
  stores.appendVertex(DrawingKind::Line, "Toe", at(2, 0));
  // The same name in another store is another entity.
  stores.appendVertex(DrawingKind::Poly, "Crest", at(3, 0));
  EXPECT_EQ(namesOf(stores.pdwLinesMap()), (std::vector<std::string>{"Toe", "Crest"}));
  const DrawingEntity* toe = stores.pdwLinesMap().find("Toe");
  ASSERT_NE(toe, nullptr);
  ASSERT_EQ(toe->data.size(), 2U);
  EXPECT_EQ(toe->data[1].pointXLocation, 2);
  EXPECT_EQ(toe->entityType, "line");
  // A vertex names its entity and kind, whatever it carried.
  DrawingVertex stray = at(4, 0);
  stray.entityName = "Elsewhere";
  stray.entityType = "hole";
  stores.appendVertex(DrawingKind::Poly, "Crest", stray);
  EXPECT_EQ(stores.pdwPolygonsMap().find("Crest")->data[1].entityName, "Crest");
  EXPECT_EQ(stores.pdwPolygonsMap().find("Crest")->data[1].entityType, "poly");
  // The count covers every store: Line Toe has 2, Line Crest 1 and Poly Crest 2, making 5.
  EXPECT_EQ(stores.vertexCount(), 5U);
  EXPECT_EQ(stores.pdwLinesMap().find("crest"), nullptr);  // names are matched exactly
}

TEST(DrawingStores, FindEntitiesByNameAfterEarlierOnesAreRemoved) {
  DrawingStores stores;
  for (const char* name : {"A", "B", "C", "D"})
    stores.appendVertex(DrawingKind::Text, name, at(0, 0));
  ASSERT_TRUE(stores.removeEntity(DrawingKind::Text, "B"));
  EXPECT_EQ(namesOf(stores.pdwTextsMap()), (std::vector<std::string>{"A", "C", "D"}));
  stores.appendVertex(DrawingKind::Text, "D", at(5, 5));
  // B was removed, so using its name again makes a new entity at the end and does not bring back
  // its old slot.
  stores.appendVertex(DrawingKind::Text, "B", at(6, 6));  // a new entity, at the end
  EXPECT_EQ(stores.pdwTextsMap().find("D")->data.size(), 2U);
  EXPECT_EQ(stores.pdwTextsMap().find("C")->data.size(), 1U);
  EXPECT_EQ(namesOf(stores.pdwTextsMap()), (std::vector<std::string>{"A", "C", "D", "B"}));
  // A 1 + C 1 + D 2 + B 1 = 5 vertices.
  EXPECT_EQ(stores.pdwTextsMap().vertexCount(), 5U);
  EXPECT_FALSE(stores.removeEntity(DrawingKind::Text, "Z"));
}

TEST(DrawingStores, AVertexReferenceFollowsItsVertexAndNeverNamesAnother) {
  DrawingStores stores;
  const DrawingVertexRef first = stores.appendVertex(DrawingKind::Line, "L", at(0, 0, "1"));
  const DrawingVertexRef third = [&] {
    stores.appendVertex(DrawingKind::Line, "L", at(1, 0, "2"));
    return stores.appendVertex(DrawingKind::Line, "L", at(2, 0, "3"));
  }();
  ASSERT_TRUE(stores.removeVertex(first));
  ASSERT_NE(stores.find(third), nullptr);
  // Removing the first vertex moves this one from position 2 to 1, and the ref still reaches it.
  EXPECT_EQ(stores.find(third)->pointID, "3");  // moved up, still found
  EXPECT_EQ(stores.find(first), nullptr);
  EXPECT_FALSE(stores.removeVertex(first));
  EXPECT_EQ(stores.entityOf(third), stores.pdwLinesMap().find("L"));

  // The entity removed and begun again under its name: the old reference names nothing.
  stores.removeEntity(DrawingKind::Line, "L");
  stores.appendVertex(DrawingKind::Line, "L", at(2, 0, "3"));
  // The new "L" entity has a vertex at the old ref's position with the same content, yet the old
  // ref finds nothing.
  EXPECT_EQ(stores.find(third), nullptr);
  // Arguments are the store, then the entity position, then the vertex position within that
  // entity.
  const DrawingVertexRef again = stores.refAt(DrawingKind::Line, 0, 0);
  ASSERT_NE(stores.find(again), nullptr);
  stores.clear(DrawingKind::Line);
  EXPECT_EQ(stores.find(again), nullptr);
  EXPECT_EQ(stores.entityOf(again), nullptr);
}

TEST(DrawingStores, EveryChangeAndOnlyAChangeMovesTheRevision) {
  DrawingStores stores;
  std::uint64_t last = stores.revision();
  const auto moved = [&] {
    const bool changed = stores.revision() != last;
    last = stores.revision();
    return changed;
  };
  EXPECT_TRUE(stores.createEntity(DrawingKind::Circle, "C"));
  EXPECT_TRUE(moved());
  // The name is already taken, so nothing is created and the revision stays put. Clearing the
  // empty Point store likewise returns false.
  EXPECT_FALSE(stores.createEntity(DrawingKind::Circle, "C"));
  EXPECT_FALSE(moved());
  const DrawingVertexRef ref = stores.appendVertex(DrawingKind::Circle, "C", at(0, 0));
  EXPECT_TRUE(moved());
  EXPECT_TRUE(stores.removeVertex(ref));
  EXPECT_TRUE(moved());
  EXPECT_FALSE(stores.removeVertex(ref));
  EXPECT_FALSE(stores.clear(DrawingKind::Point));
  EXPECT_FALSE(moved());
  // The entity stays with no vertex left.
  EXPECT_EQ(stores.pdwCirclesMap().size(), 1U);
  EXPECT_TRUE(stores.clear(DrawingKind::Circle));
  EXPECT_TRUE(moved());
  EXPECT_EQ(stores.vertexCount(), 0U);
}

TEST(DrawingKinds, TagsAreMatchedExactly) {
  for (const DrawingKind kind : kDrawingWriteOrder) {
    // Each kind's tag maps back to the same kind. The match is exact: a different case, a leading
    // space or a non-drawing tag such as "hole" maps to nothing.
    EXPECT_EQ(drawingKindOf(entityTypeOf(kind)), kind);
  }
  EXPECT_FALSE(drawingKindOf("Point"));
  EXPECT_FALSE(drawingKindOf("hole"));
  EXPECT_FALSE(drawingKindOf(" line"));
}

}  // namespace
}  // namespace pelta

namespace pelta {
namespace {

// Every entity of every store with its vertices, in store order.
std::string drawingsText(const DrawingStores& stores) {
  // Lists each store in kDrawingWriteOrder, giving each vertex's point ID, x, and its own
  // entityName. That last field makes the comparison also catch a vertex left carrying the wrong
  // entity name after an apply.
  std::string text;
  for (const DrawingKind kind : kDrawingWriteOrder) {
    for (const DrawingEntity& entity : stores.map(kind)) {
      text += entityTypeOf(kind);
      text += ' ';
      text += entity.entityName;
      text += ':';
      for (const DrawingVertex& v : entity.data) {
        text += ' ';
        text += v.pointID.view();
        text += '@';
        text += std::to_string(v.pointXLocation);
        text += '/';
        text += v.entityName.view();
      }
      text += '\n';
    }
  }
  return text;
}

DrawingVertex vertexAt(double x, std::string pointID) {
  DrawingVertex v;
  v.pointXLocation = x;
  v.pointID = std::move(pointID);
  return v;
}

// Each change undone by its inverse, and redone by the inverse of that: the stores, and
// every reference to a vertex, are as they were.
TEST(DrawingChanges, EachIsUndoneByItsInverseAndRedoneByTheInverseOfThat) {
  DrawingStores stores;
  for (const char* name : {"A", "B", "C"}) {
    // Line entities A, B and C, each with three vertices at x = 0, 1 and 2.
    for (int i = 0; i < 3; ++i) stores.appendVertex(DrawingKind::Line, name, vertexAt(i, "v"));
  }
  // Entity 1 is B, and vertex 1 is its vertex at x = 1.
  const DrawingVertexRef middleOfB = stores.refAt(DrawingKind::Line, 1, 1);
  const auto change = [](DrawingChange::Kind kind, std::vector<std::size_t> positions,
                         std::size_t entity = 0) {
    DrawingChange c;
    c.store = DrawingKind::Line;
    c.kind = kind;
    c.positions = std::move(positions);
    c.entity = entity;
    return c;
  };
  using Kind = DrawingChange::Kind;
  DrawingChange insertEntity = change(Kind::InsertEntities, {1});
  insertEntity.entities.push_back({"New", "ignored", {vertexAt(9, "n1"), vertexAt(8, "n2")}});
  // C already has three vertices, so positions 3 and 4 add the new ones at its end.
  DrawingChange insertVertices = change(Kind::InsertVertices, {3, 4}, 2);
  insertVertices.vertices = {vertexAt(5, "x"), vertexAt(6, "y")};
  // RemoveEntities {0,2} takes out A and C. RemoveVertices {0,1} on entity 1 takes B's first two
  // vertices, including middleOfB, so undoing it must bring that vertex back under its old
  // identity.
  const DrawingChange changes[] = {
      change(Kind::RemoveEntities, {0, 2}),
      change(Kind::RemoveVertices, {0, 1}, 1),
      insertEntity,
      insertVertices,
  };
  for (const DrawingChange& c : changes) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    DrawingStores s = stores;
    const std::string before = drawingsText(s);
    // Applying a change returns its inverse, and applying that inverse returns the change again,
    // here kept as redo.
    DrawingChange inverse = s.apply(c);
    const std::string after = drawingsText(s);
    EXPECT_NE(after, before);
    DrawingChange redo = s.apply(std::move(inverse));
    EXPECT_EQ(drawingsText(s), before);
    ASSERT_NE(s.find(middleOfB), nullptr);  // the same vertex, back with its identity
    EXPECT_EQ(s.find(middleOfB)->pointXLocation, 1);
    s.apply(std::move(redo));
    EXPECT_EQ(drawingsText(s), after);
  }
  // New vertices take new identities at the end of their entity only: an identity is
  // never given to a vertex out of order.
  DrawingStores s = stores;
  DrawingChange inside = change(Kind::InsertVertices, {1}, 2);
  inside.vertices = {vertexAt(5, "x")};
  // Position 1 would put a new vertex ahead of C's existing ones and is refused. Position 3 on A
  // (three vertices) is its end and is accepted.
  EXPECT_THROW(s.apply(inside), std::invalid_argument);
  DrawingChange atTheEnd = change(Kind::InsertVertices, {3}, 0);
  atTheEnd.vertices = {vertexAt(7, "z")};
  EXPECT_NO_THROW(s.apply(atTheEnd));
}

TEST(DrawingChanges, RefuseWhatDoesNotFitAndChangeNothing) {
  DrawingStores stores;
  stores.appendVertex(DrawingKind::Poly, "Pit", vertexAt(0, "1"));
  const std::string before = drawingsText(stores);
  const std::uint64_t revision = stores.revision();
  DrawingChange taken;
  taken.store = DrawingKind::Poly;
  taken.kind = DrawingChange::Kind::InsertEntities;
  taken.positions = {0};
  taken.entities.push_back({"Pit", "poly", {}});
  DrawingChange past;
  past.store = DrawingKind::Poly;
  past.kind = DrawingChange::Kind::RemoveVertices;
  past.positions = {1};
  DrawingChange unordered = past;
  unordered.positions = {0, 0};
  DrawingChange noEntity = past;
  noEntity.entity = 3;
  noEntity.positions = {0};
  // The refused cases are an entity name already in use, a vertex position past Pit's only vertex,
  // a repeated position, and an entity index 3 when there is one entity. Each throws, and nothing
  // changes.
  for (const DrawingChange& bad : {taken, past, unordered, noEntity}) {
    EXPECT_THROW(stores.apply(bad), std::invalid_argument);
  }
  EXPECT_EQ(drawingsText(stores), before);
  EXPECT_EQ(stores.revision(), revision);
}

}  // namespace
}  // namespace pelta
