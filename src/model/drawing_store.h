#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/compact_string.h"

namespace pelta {

// The five kinds of drawing entity, each kept in its own store.
enum class DrawingKind { Point, Line, Poly, Circle, Text };

// Every kind, in the order the drawing text lists them: points, polygons, lines,
// circles, texts.
inline constexpr std::array<DrawingKind, 5> kDrawingWriteOrder{
    DrawingKind::Point, DrawingKind::Poly, DrawingKind::Line, DrawingKind::Circle,
    DrawingKind::Text};

// The kind tag of entities and vertices: "point", "line", "poly", "circle", "text".
std::string_view entityTypeOf(DrawingKind kind);

// The kind a tag names, matched exactly ("Point" and "hole" name none).
std::optional<DrawingKind> drawingKindOf(std::string_view entityType);

// One vertex of a drawing entity: a point, a corner of a line or polygon, the centre
// of a circle or the anchor of a text note. Coordinates in metres.
struct DrawingVertex {
  CompactString entityName;  // the entity it belongs to
  CompactString entityType;  // the entity's kind tag
  CompactString pointID;     // vertex number or label
  double pointXLocation = 0;
  double pointYLocation = 0;
  double pointZLocation = 0;  // kept and written, not drawn
  double radius = 0;          // circles: metres
  double lineWidth = 0;       // lines, polygons and circles: pixels at any zoom
  CompactString text;         // texts: a backslash and an n inside start a new line
  CompactString colour;       // a colour name or "#" and six hexadecimal digits
  bool operator==(const DrawingVertex&) const = default;
};

// One named drawing: a point set, a polyline, a polygon, a set of circles or a set of
// text notes. Its vertices are in drawing order (the corners' order).
struct DrawingEntity {
  std::string entityName;
  std::string entityType;
  std::vector<DrawingVertex> data;
  bool operator==(const DrawingEntity&) const = default;
};

// Names one vertex for as long as it stays in its store. Removing the vertex, its
// entity or its whole store leaves the reference naming nothing; no other vertex ever
// takes it over, not even one added later under the same entity name.
class DrawingVertexRef {
 public:
  DrawingKind kind() const { return kind_; }
  const std::string& entityName() const { return entityName_; }
  bool operator==(const DrawingVertexRef&) const = default;

 private:
  friend class DrawingStores;
  DrawingVertexRef(DrawingKind kind, std::string_view entityName, std::uint64_t id)
      : kind_(kind), entityName_(entityName), id_(id) {}
  DrawingKind kind_;
  std::string entityName_;
  std::uint64_t id_;
};

// One store: entities by name, in the order their names were first added.
class DrawingMap {
 public:
  std::size_t size() const { return entities_.size(); }
  bool empty() const { return entities_.empty(); }
  std::size_t vertexCount() const { return vertexCount_; }
  const DrawingEntity* find(std::string_view name) const;
  std::span<const DrawingEntity> entities() const { return entities_; }
  auto begin() const { return entities_.cbegin(); }
  auto end() const { return entities_.cend(); }

 private:
  friend class DrawingStores;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  std::optional<std::size_t> positionOf(std::string_view name) const;
  std::size_t positionOrNew(std::string_view name, std::string_view entityType);
  // The name index after entities were inserted or removed.
  void reindex();

  std::vector<DrawingEntity> entities_;
  // Per entity, the identity of each vertex, rising in vertex order.
  std::vector<std::vector<std::uint64_t>> vertexIds_;
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> positions_;
  std::size_t vertexCount_ = 0;
  std::size_t lastPosition_ = 0;  // rows of a file name one entity many times in a row
};

// One change of one drawing store, as data, so that the change that undoes it can be
// kept: DrawingStores::apply returns it. Positions are strictly ascending, each the
// position in the store (or the entity's vertex list) as it is after the change.
struct DrawingChange {
  enum class Kind {
    InsertEntities,  // `entities` at `positions` of the store `store`
    RemoveEntities,  // the entities at `positions`
    InsertVertices,  // `vertices` at `positions` of the entity at `entity`
    RemoveVertices,  // the vertices at `positions` of the entity at `entity`
  };
  DrawingKind store = DrawingKind::Point;
  Kind kind = Kind::InsertEntities;
  std::vector<std::size_t> positions;
  std::size_t entity = 0;
  std::vector<DrawingEntity> entities;
  std::vector<DrawingVertex> vertices;
  // The identities the vertices take back (a change that undoes a removal): per entity
  // inserted, or per vertex inserted. Empty to give them new ones, which a vertex
  // inserted anywhere but at the end of its entity cannot take.
  std::vector<std::vector<std::uint64_t>> entityVertexIds;
  std::vector<std::uint64_t> vertexIds;

  bool changesNothing() const { return positions.empty(); }
  // The memory the change holds, vertices and texts included.
  std::size_t bytes() const;
};

// Receives, while it is attached, the change that undoes each change of the drawings.
class DrawingChangeRecorder {
 public:
  virtual void recordDrawingChange(DrawingChange inverse) = 0;

 protected:
  ~DrawingChangeRecorder() = default;
};

// The five drawing stores `pdwPointsMap`, `pdwLinesMap`, `pdwPolygonsMap`,
// `pdwCirclesMap` and `pdwTextsMap`, and the only way to change them. Every change
// takes the next revision, so savers and caches can tell whether the drawings changed.
class DrawingStores {
 public:
  const DrawingMap& map(DrawingKind kind) const { return maps_[static_cast<std::size_t>(kind)]; }
  const DrawingMap& pdwPointsMap() const { return map(DrawingKind::Point); }
  const DrawingMap& pdwLinesMap() const { return map(DrawingKind::Line); }
  const DrawingMap& pdwPolygonsMap() const { return map(DrawingKind::Poly); }
  const DrawingMap& pdwCirclesMap() const { return map(DrawingKind::Circle); }
  const DrawingMap& pdwTextsMap() const { return map(DrawingKind::Text); }

  std::uint64_t revision() const { return revision_; }
  // Vertices in all five stores.
  std::size_t vertexCount() const;

  // Adds an entity of the kind with no vertices, unless its store already holds one of
  // that name. Returns whether it added one.
  bool createEntity(DrawingKind kind, std::string_view name);
  // Appends a vertex to the entity `name` of the kind's store, adding the entity first
  // when the store holds none of that name. The vertex takes the entity's name and
  // kind tag, whatever it carried.
  DrawingVertexRef appendVertex(DrawingKind kind, std::string_view name, DrawingVertex vertex);

  // A reference to the vertex at `index` of the entity at `position` of the kind's store.
  DrawingVertexRef refAt(DrawingKind kind, std::size_t position, std::size_t index) const;
  // The vertex a reference names, or nothing once it has left its store.
  const DrawingVertex* find(const DrawingVertexRef& ref) const;
  // The entity holding that vertex.
  const DrawingEntity* entityOf(const DrawingVertexRef& ref) const;

  // Removes the vertex; its entity stays, even with no vertex left.
  bool removeVertex(const DrawingVertexRef& ref);
  bool removeEntity(DrawingKind kind, std::string_view name);
  // Removes every entity of the kind.
  bool clear(DrawingKind kind);

  // Applies a change and returns the change that undoes it; while a recorder is
  // attached, the recorder takes that change and an empty one is returned. Throws
  // std::invalid_argument, changing nothing, for positions out of range or out of
  // order, counts that do not match them, an entity name the store holds already, or
  // vertex identities that do not fit.
  DrawingChange apply(DrawingChange change);

  // Sends the inverse of every change from now on to `recorder` (nothing: no longer).
  // A copy of the stores starts without one.
  void setRecorder(DrawingChangeRecorder* recorder) { recorder_.to = recorder; }
  DrawingChangeRecorder* recorder() const { return recorder_.to; }

  // Calls `visit(x, y)` with the plan position of every vertex of every store.
  template <typename Visit>
  void forEachPosition(Visit&& visit) const {
    for (const DrawingKind kind : kDrawingWriteOrder) {
      for (const DrawingEntity& entity : map(kind)) {
        for (const DrawingVertex& v : entity.data) visit(v.pointXLocation, v.pointYLocation);
      }
    }
  }

 private:
  DrawingMap& mutableMap(DrawingKind kind) { return maps_[static_cast<std::size_t>(kind)]; }
  // Where a reference's vertex is: the entity's position and the vertex's.
  std::optional<std::pair<std::size_t, std::size_t>> locate(const DrawingVertexRef& ref) const;

  DrawingChange applied(DrawingChange change);
  void check(const DrawingChange& change) const;
  // Hands the inverse to the recorder, or returns it.
  DrawingChange recorded(DrawingChange inverse);

  std::array<DrawingMap, 5> maps_;
  std::uint64_t revision_ = 0;
  std::uint64_t nextVertexId_ = 1;

  // Not copied: a recorder follows the one set of stores it was attached to.
  struct Recorder {
    DrawingChangeRecorder* to = nullptr;
    Recorder() = default;
    Recorder(const Recorder& /*other*/) {}
    Recorder& operator=(const Recorder& /*other*/) { return *this; }
    ~Recorder() = default;
  } recorder_;
};

// Adds every vertex of `read` to `into`, store by store, each entity's vertices in
// order: an entity whose name `into` holds grows, the others are added in `read`'s
// order. Reading a drawing text into fresh stores and merging them gives what reading
// it into `into` gives. Returns the number of vertices added.
std::size_t mergeDrawings(DrawingStores& into, const DrawingStores& read);

}  // namespace pelta
