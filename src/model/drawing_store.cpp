#include "model/drawing_store.h"

#include <algorithm>

namespace pelta {

namespace {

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
    vertexIds_.emplace_back();
    positions_.emplace(entities_.back().entityName, *position);
  }
  lastPosition_ = *position;
  return *position;
}

std::size_t DrawingStores::vertexCount() const {
  std::size_t count = 0;
  for (const DrawingMap& m : maps_) count += m.vertexCount();
  return count;
}

bool DrawingStores::createEntity(DrawingKind kind, std::string_view name) {
  DrawingMap& m = mutableMap(kind);
  const std::size_t before = m.size();
  m.positionOrNew(name, entityTypeOf(kind));
  if (m.size() == before) return false;
  ++revision_;
  return true;
}

DrawingVertexRef DrawingStores::appendVertex(DrawingKind kind, std::string_view name,
                                             DrawingVertex vertex) {
  DrawingMap& m = mutableMap(kind);
  const std::size_t position = m.positionOrNew(name, entityTypeOf(kind));
  // The entity's own name from here on: `name` may have been a view of a name the
  // store held before it grew.
  DrawingEntity& entity = m.entities_[position];
  vertex.entityName = entity.entityName;
  vertex.entityType = entityTypeOf(kind);
  entity.data.push_back(std::move(vertex));
  const std::uint64_t id = nextVertexId_++;
  m.vertexIds_[position].push_back(id);
  ++m.vertexCount_;
  ++revision_;
  return DrawingVertexRef(kind, entity.entityName, id);
}

DrawingVertexRef DrawingStores::refAt(DrawingKind kind, std::size_t position,
                                      std::size_t index) const {
  const DrawingMap& m = map(kind);
  return DrawingVertexRef(kind, m.entities_[position].entityName, m.vertexIds_[position][index]);
}

std::optional<std::pair<std::size_t, std::size_t>> DrawingStores::locate(
    const DrawingVertexRef& ref) const {
  const DrawingMap& m = map(ref.kind_);
  const std::optional<std::size_t> position = m.positionOf(ref.entityName_);
  if (!position) return std::nullopt;
  // Identities rise in vertex order: vertices are only appended or removed.
  const std::vector<std::uint64_t>& ids = m.vertexIds_[*position];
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
  DrawingMap& m = mutableMap(ref.kind_);
  const auto [position, index] = *where;
  std::vector<DrawingVertex>& data = m.entities_[position].data;
  data.erase(data.begin() + static_cast<std::ptrdiff_t>(index));
  std::vector<std::uint64_t>& ids = m.vertexIds_[position];
  ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(index));
  --m.vertexCount_;
  ++revision_;
  return true;
}

bool DrawingStores::removeEntity(DrawingKind kind, std::string_view name) {
  DrawingMap& m = mutableMap(kind);
  const std::optional<std::size_t> found = m.positionOf(name);
  if (!found) return false;
  const std::size_t position = *found;
  m.vertexCount_ -= m.entities_[position].data.size();
  m.positions_.erase(m.positions_.find(name));
  m.entities_.erase(m.entities_.begin() + static_cast<std::ptrdiff_t>(position));
  m.vertexIds_.erase(m.vertexIds_.begin() + static_cast<std::ptrdiff_t>(position));
  for (auto& [entityName, p] : m.positions_) {
    if (p > position) --p;
  }
  m.lastPosition_ = 0;
  ++revision_;
  return true;
}

bool DrawingStores::clear(DrawingKind kind) {
  DrawingMap& m = mutableMap(kind);
  if (m.empty()) return false;
  m = DrawingMap();
  ++revision_;
  return true;
}

}  // namespace pelta
