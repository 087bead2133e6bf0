/*
 * Keeps drawing entities of five kinds, each kind in its own DrawingMap of named entities holding
 * vertices, with a parallel list of vertex identities per entity. Edits either go through apply,
 * which checks a DrawingChange, performs it and yields the change that undoes it, or append and
 * build that inverse themselves; the inverse goes to the recorder when one is set. Identities come
 * from one counter shared by every kind and rise in vertex order inside an entity, so a
 * DrawingVertexRef is found by entity name and binary search. The revision rises on each change
 * that alters the store.
 */
#include "model/drawing_store.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace pelta {

namespace {

// Order must follow DrawingKind: entityTypeOf indexes this array by the enum value and
// drawingKindOf casts the index back.
constexpr std::array<std::string_view, 5> kEntityTypes{"point", "line", "poly", "circle", "text"};

}  // namespace

std::string_view entityTypeOf(DrawingKind kind) {
  return kEntityTypes[static_cast<std::size_t>(kind)];
}

std::optional<DrawingKind> drawingKindOf(std::string_view entityType) {
  for (std::size_t i = 0; i < kEntityTypes.size(); ++i) {
    if (kEntityTypes[i] == entityType) return static_cast<DrawingKind>(i);
  }
  return std::nullopt;
}

const DrawingEntity* DrawingMap::find(std::string_view name) const {
  const std::optional<std::size_t> position = positionOf(name);
  return position ? &entities_[*position] : nullptr;
}

std::optional<std::size_t> DrawingMap::positionOf(std::string_view name) const {
  // Repeated lookups of one name, as when many vertices go to one entity, skip the hash. The
  // bounds and name checks keep the cached position usable after entities are removed or shifted.
  if (lastPosition_ < entities_.size() && entities_[lastPosition_].entityName == name) {
    return lastPosition_;
  }
  const auto it = positions_.find(name);
  if (it == positions_.end()) return std::nullopt;
  return it->second;
}

std::size_t DrawingMap::positionOrNew(std::string_view name, std::string_view entityType) {
  std::optional<std::size_t> position = positionOf(name);
  if (!position) {
    position = entities_.size();
    entities_.push_back({std::string(name), std::string(entityType), {}});
    // vertexIds_ runs parallel to entities_, one identity list per entity, so a new entity gets an
    // empty list.
    vertexIds_.emplace_back();
    positions_.emplace(entities_.back().entityName, *position);
  }
  lastPosition_ = *position;
  return *position;
}

// Called after entities are inserted or removed, since every later position shifts; the cached
// position falls back to 0, which positionOf checks before trusting.
void DrawingMap::reindex() {
  positions_.clear();
  positions_.reserve(entities_.size());
  for (std::size_t i = 0; i < entities_.size(); ++i) positions_.emplace(entities_[i].entityName, i);
  lastPosition_ = 0;
}

namespace {

std::size_t textBytes(const CompactString& text) {
  // Text that fits inline adds nothing beyond the vertex's own size.
  return text.size() > CompactString::kInlineCapacity ? text.size() + 1 : 0;
}

std::size_t vertexBytes(const DrawingVertex& v) {
  return sizeof(DrawingVertex) + textBytes(v.entityName) + textBytes(v.entityType) +
         textBytes(v.pointID) + textBytes(v.text) + textBytes(v.colour);
}

[[noreturn]] void refuse(const char* why) {
  throw std::invalid_argument(std::string("drawing change refused: ") + why);
}

// Positions or vertex identities, each greater than the one before.
template <typename Number>
bool strictlyAscending(const std::vector<Number>& numbers) {
  // Equal neighbours fail too, so duplicates are refused; empty and one-element lists pass.
  return std::adjacent_find(numbers.begin(), numbers.end(),
                            [](Number a, Number b) { return a >= b; }) == numbers.end();
}

DrawingChange changeOf(DrawingKind store, DrawingChange::Kind kind,
                       std::vector<std::size_t> positions, std::size_t entity = 0) {
  DrawingChange change;
  change.store = store;
  change.kind = kind;
  change.positions = std::move(positions);
  change.entity = entity;
  return change;
}

// Merges `inserted` into `items` at the ascending positions of the merged list.
template <typename T>
void mergeAt(std::vector<T>& items, std::span<const std::size_t> positions,
             std::vector<T>& inserted) {
  // Positions index the merged result, not `items`. Example: items [A,B], positions {0,2},
  // inserted [X,Y]: i=0 takes X, i=1 A, i=2 Y, i=3 B, giving [X,A,Y,B]. Positions must be
  // ascending and below the total, which check ensures before any merge.
  std::vector<T> merged;
  merged.reserve(items.size() + inserted.size());
  std::size_t next = 0;
  std::size_t old = 0;
  const std::size_t total = items.size() + inserted.size();
  for (std::size_t i = 0; i < total; ++i) {
    if (next < positions.size() && positions[next] == i) {
      merged.push_back(std::move(inserted[next++]));
    } else {
      merged.push_back(std::move(items[old++]));
    }
  }
  items = std::move(merged);
}

// Moves the items at the ascending positions out of `items`, in order.
template <typename T>
std::vector<T> extractAt(std::vector<T>& items, std::span<const std::size_t> positions) {
  // Kept items shift down in place. Example: items [A,B,C,D], positions {1,3}: taken [B,D], items
  // [A,C].
  std::vector<T> taken;
  taken.reserve(positions.size());
  std::size_t next = 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (next < positions.size() && positions[next] == i) {
      taken.push_back(std::move(items[i]));
      ++next;
    } else {
      if (kept != i) items[kept] = std::move(items[i]);
      ++kept;
    }
  }
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
  return taken;
}

}  // namespace

std::size_t DrawingChange::bytes() const {
  // Capacities are counted, not sizes, since that is the memory held.
  std::size_t total = sizeof(DrawingChange) + positions.capacity() * sizeof(std::size_t) +
                      vertexIds.capacity() * sizeof(std::uint64_t);
  for (const DrawingEntity& inserted : entities) {
    total +=
        sizeof(DrawingEntity) + inserted.entityName.capacity() + inserted.entityType.capacity();
    for (const DrawingVertex& v : inserted.data) total += vertexBytes(v);
  }
  for (const DrawingVertex& v : vertices) total += vertexBytes(v);
  for (const std::vector<std::uint64_t>& ids : entityVertexIds) {
    total += sizeof ids + ids.capacity() * sizeof(std::uint64_t);
  }
  return total;
}

std::size_t DrawingStores::vertexCount() const {
  std::size_t count = 0;
  for (const DrawingMap& m : maps_) count += m.vertexCount();
  return count;
}

DrawingChange DrawingStores::recorded(DrawingChange inverse) {
  // Without a recorder the caller gets the inverse. With one, the recorder takes it and the caller
  // gets an empty change of the same store, kind and entity, which applied hands back at once
  // without touching the store.
  if (recorder_.to == nullptr) return inverse;
  DrawingChange nothing = changeOf(inverse.store, inverse.kind, {}, inverse.entity);
  recorder_.to->recordDrawingChange(std::move(inverse));
  return nothing;
}

bool DrawingStores::createEntity(DrawingKind kind, std::string_view name) {
  DrawingMap& m = mutableMap(kind);
  const std::size_t before = m.size();
  const std::size_t position = m.positionOrNew(name, entityTypeOf(kind));
  // An existing name adds nothing: no revision, no inverse, false.
  if (m.size() == before) return false;
  ++revision_;
  recorded(changeOf(kind, DrawingChange::Kind::RemoveEntities, {position}));
  return true;
}

DrawingVertexRef DrawingStores::appendVertex(DrawingKind kind, std::string_view name,
                                             DrawingVertex vertex) {
  DrawingMap& m = mutableMap(kind);
  const std::size_t before = m.size();
  const std::size_t position = m.positionOrNew(name, entityTypeOf(kind));
  // The entity's own name from here on: `name` may have been a view of a name the
  // store held before it grew.
  DrawingEntity& entity = m.entities_[position];
  vertex.entityName = entity.entityName;
  vertex.entityType = entityTypeOf(kind);
  entity.data.push_back(std::move(vertex));
  // One counter serves every kind, so the new identity exceeds each one this entity holds and its
  // list stays ascending.
  const std::uint64_t id = nextVertexId_++;
  m.vertexIds_[position].push_back(id);
  ++m.vertexCount_;
  ++revision_;
  DrawingVertexRef ref(kind, entity.entityName, id);
  if (recorder_.to != nullptr) {
    // Inverses go to the recorder in the order made, entity first, so undoing removes the vertex
    // before the entity. Without a recorder no inverse is kept at all.
    if (m.size() != before) {
      recorded(changeOf(kind, DrawingChange::Kind::RemoveEntities, {position}));
    }
    recorded(changeOf(kind, DrawingChange::Kind::RemoveVertices,
                      {m.entities_[position].data.size() - 1}, position));
  }
  return ref;
}

DrawingVertexRef DrawingStores::refAt(DrawingKind kind, std::size_t position,
                                      std::size_t index) const {
  const DrawingMap& m = map(kind);
  // No bounds check: position and index must lie within the map.
  return DrawingVertexRef(kind, m.entities_[position].entityName, m.vertexIds_[position][index]);
}

std::optional<std::pair<std::size_t, std::size_t>> DrawingStores::locate(
    const DrawingVertexRef& ref) const {
  const DrawingMap& m = map(ref.kind_);
  const std::optional<std::size_t> position = m.positionOf(ref.entityName_);
  if (!position) return std::nullopt;
  // Identities rise in vertex order: a vertex goes in at the end of its entity with a
  // new identity, or back where it was with its own.
  const std::vector<std::uint64_t>& ids = m.vertexIds_[*position];
  // Example: ids [3,5,9] and id 5 give index 1; id 6 finds 9 and returns nothing, as for a removed
  // vertex.
  const auto it = std::lower_bound(ids.begin(), ids.end(), ref.id_);
  if (it == ids.end() || *it != ref.id_) return std::nullopt;
  return std::pair{*position, static_cast<std::size_t>(it - ids.begin())};
}

const DrawingVertex* DrawingStores::find(const DrawingVertexRef& ref) const {
  const auto where = locate(ref);
  if (!where) return nullptr;
  return &map(ref.kind_).entities_[where->first].data[where->second];
}

const DrawingEntity* DrawingStores::entityOf(const DrawingVertexRef& ref) const {
  const auto where = locate(ref);
  return where ? &map(ref.kind_).entities_[where->first] : nullptr;
}

bool DrawingStores::removeVertex(const DrawingVertexRef& ref) {
  const auto where = locate(ref);
  if (!where) return false;
  // Going through apply checks the removal and hands its inverse to the recorder like any other
  // change.
  apply(changeOf(ref.kind_, DrawingChange::Kind::RemoveVertices, {where->second}, where->first));
  return true;
}

bool DrawingStores::removeEntity(DrawingKind kind, std::string_view name) {
  const std::optional<std::size_t> found = map(kind).positionOf(name);
  if (!found) return false;
  apply(changeOf(kind, DrawingChange::Kind::RemoveEntities, {*found}));
  return true;
}

bool DrawingStores::clear(DrawingKind kind) {
  const DrawingMap& m = map(kind);
  if (m.empty()) return false;
  // Every position 0 to size-1 in one change, so one inverse puts the whole kind back.
  std::vector<std::size_t> all(m.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  apply(changeOf(kind, DrawingChange::Kind::RemoveEntities, std::move(all)));
  return true;
}

void DrawingStores::check(const DrawingChange& change) const {
  using Kind = DrawingChange::Kind;
  const DrawingMap& m = map(change.store);
  // Runs before applied touches anything, so a refused change throws std::invalid_argument and
  // leaves the store as it was.
  if (!strictlyAscending(change.positions)) refuse("positions out of order");
  const auto idsFit = [this](const std::vector<std::uint64_t>& ids) {
    // An identity must be above 0 and below the next one to be handed out.
    return std::all_of(ids.begin(), ids.end(),
                       [this](std::uint64_t id) { return id > 0 && id < nextVertexId_; });
  };
  switch (change.kind) {
    case Kind::InsertEntities: {
      const std::size_t count = change.entities.size();
      if (change.positions.size() != count) refuse("not one position per entity");
      // Positions index the store after insertion, which holds m.size() + count entities.
      if (count > 0 && change.positions.back() >= m.size() + count)
        refuse("a position past the end");
      // An empty identity list means applied hands out new identities for every vertex.
      if (!change.entityVertexIds.empty() && change.entityVertexIds.size() != count) {
        refuse("not one identity list per entity");
      }
      std::unordered_set<std::string_view> names;
      for (std::size_t k = 0; k < count; ++k) {
        const DrawingEntity& entity = change.entities[k];
        // Names must be new to the store and to each other, since a name looks up a single
        // position.
        if (m.positionOf(entity.entityName) || !names.insert(entity.entityName).second) {
          refuse("an entity name the store holds already");
        }
        if (change.entityVertexIds.empty()) continue;
        const std::vector<std::uint64_t>& ids = change.entityVertexIds[k];
        if (ids.size() != entity.data.size() || !strictlyAscending(ids) || !idsFit(ids)) {
          refuse("vertex identities that do not fit");
        }
      }
      return;
    }
    case Kind::RemoveEntities:
      if (!change.positions.empty() && change.positions.back() >= m.size()) {
        refuse("a position past the end");
      }
      return;
    case Kind::InsertVertices: {
      if (change.entity >= m.size()) refuse("no such entity");
      const std::size_t count = change.vertices.size();
      const std::size_t held = m.entities_[change.entity].data.size();
      if (change.positions.size() != count) refuse("not one position per vertex");
      if (count > 0 && change.positions.back() >= held + count) refuse("a position past the end");
      if (change.vertexIds.empty()) {
        // New identities rise past every other: only at the end of the entity.
        if (count > 0 && change.positions.front() != held) refuse("new vertices inside an entity");
        return;
      }
      if (change.vertexIds.size() != count || !idsFit(change.vertexIds)) {
        refuse("vertex identities that do not fit");
      }
      // Merging a copy shows whether identities stay ascending, which locate's binary search
      // needs. Example: held [3,8], 5 at position 1 gives [3,5,8]; 9 at position 0 gives [9,3,8]
      // and is refused.
      std::vector<std::uint64_t> merged = m.vertexIds_[change.entity];
      std::vector<std::uint64_t> inserted = change.vertexIds;
      mergeAt(merged, change.positions, inserted);
      if (!strictlyAscending(merged)) refuse("vertex identities out of order");
      return;
    }
    case Kind::RemoveVertices:
      if (change.entity >= m.size()) refuse("no such entity");
      if (!change.positions.empty() &&
          change.positions.back() >= m.entities_[change.entity].data.size()) {
        refuse("a position past the end");
      }
      return;
  }
}

DrawingChange DrawingStores::apply(DrawingChange change) {
  return recorded(applied(std::move(change)));
}

DrawingChange DrawingStores::applied(DrawingChange change) {
  check(change);
  using Kind = DrawingChange::Kind;
  DrawingMap& m = mutableMap(change.store);
  // An empty change returns an empty change of the same kind and moves no revision.
  if (change.positions.empty()) return changeOf(change.store, change.kind, {}, change.entity);
  const std::string_view type = entityTypeOf(change.store);
  switch (change.kind) {
    case Kind::InsertEntities: {
      std::vector<std::vector<std::uint64_t>> ids = std::move(change.entityVertexIds);
      // Every inserted entity gets a list; an empty one is filled with new identities.
      ids.resize(change.entities.size());
      for (std::size_t k = 0; k < change.entities.size(); ++k) {
        DrawingEntity& entity = change.entities[k];
        // Type and entity name are set from the store and the entity, whatever the change carried.
        entity.entityType = type;
        if (ids[k].empty()) {
          for (std::size_t v = 0; v < entity.data.size(); ++v) ids[k].push_back(nextVertexId_++);
        }
        for (DrawingVertex& v : entity.data) {
          v.entityName = entity.entityName;
          v.entityType = type;
        }
        m.vertexCount_ += entity.data.size();
      }
      mergeAt(m.entities_, change.positions, change.entities);
      mergeAt(m.vertexIds_, change.positions, ids);
      m.reindex();
      ++revision_;
      // The inserted entities now sit at exactly these positions, so removing them undoes the
      // insert.
      return changeOf(change.store, Kind::RemoveEntities, std::move(change.positions));
    }
    case Kind::RemoveEntities: {
      // The inverse keeps entities and identities at their old positions, so inserting it restores
      // them in place, identities included.
      DrawingChange inverse = changeOf(change.store, Kind::InsertEntities, change.positions);
      inverse.entities = extractAt(m.entities_, change.positions);
      inverse.entityVertexIds = extractAt(m.vertexIds_, change.positions);
      for (const DrawingEntity& entity : inverse.entities) m.vertexCount_ -= entity.data.size();
      m.reindex();
      ++revision_;
      return inverse;
    }
    case Kind::InsertVertices: {
      DrawingEntity& entity = m.entities_[change.entity];
      std::vector<std::uint64_t> ids = std::move(change.vertexIds);
      if (ids.empty()) {
        // Fresh identities pass check only when appended at the end, so they keep the list
        // ascending.
        for (std::size_t v = 0; v < change.vertices.size(); ++v) ids.push_back(nextVertexId_++);
      }
      for (DrawingVertex& v : change.vertices) {
        v.entityName = entity.entityName;
        v.entityType = type;
      }
      m.vertexCount_ += change.vertices.size();
      mergeAt(entity.data, change.positions, change.vertices);
      mergeAt(m.vertexIds_[change.entity], change.positions, ids);
      ++revision_;
      return changeOf(change.store, Kind::RemoveVertices, std::move(change.positions),
                      change.entity);
    }
    case Kind::RemoveVertices: {
      DrawingEntity& entity = m.entities_[change.entity];
      DrawingChange inverse =
          changeOf(change.store, Kind::InsertVertices, change.positions, change.entity);
      // The vertices keep their identities in the inverse, so reinserting them lets old refs find
      // them again.
      inverse.vertices = extractAt(entity.data, change.positions);
      inverse.vertexIds = extractAt(m.vertexIds_[change.entity], change.positions);
      m.vertexCount_ -= inverse.vertices.size();
      ++revision_;
      return inverse;
    }
  }
  return {};
}

std::size_t mergeDrawings(DrawingStores& into, const DrawingStores& read) {
  // Copies every entity of `read` into `into`, kind by kind in kDrawingWriteOrder, and returns the
  // number of vertices copied. Vertices join an entity of the same name when `into` has one, take
  // new identities there, and each append is recorded if `into` has a recorder.
  std::size_t added = 0;
  for (const DrawingKind kind : kDrawingWriteOrder) {
    for (const DrawingEntity& entity : read.map(kind)) {
      // An entity without vertices would otherwise not appear in `into` at all.
      if (entity.data.empty()) into.createEntity(kind, entity.entityName);
      for (const DrawingVertex& vertex : entity.data) {
        into.appendVertex(kind, entity.entityName, vertex);
        ++added;
      }
    }
  }
  return added;
}

}  // namespace pelta
