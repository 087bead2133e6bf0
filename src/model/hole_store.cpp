/*
 * Carries out every change of the hole list through one checked path and returns the change that
 * undoes it. The HoleChange factories build a change as data. apply passes it to applied, which
 * first runs check and refuses with std::invalid_argument before touching anything. applied then
 * edits points_ and handles_ together, keeping one handle per hole, and calls changed to move the
 * revisions the edit could affect. The caches for handle positions, the key index and the tie
 * sources are rebuilt lazily, once the revision they were built at is no longer current.
 */
#include "model/hole_store.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <stdexcept>
#include <unordered_set>

namespace pelta {

namespace {

// Empty and one-element lists pass. Any pair with a >= b, a repeat included, fails.
bool strictlyAscending(const std::vector<std::size_t>& positions) {
  return std::adjacent_find(positions.begin(), positions.end(),
                            [](std::size_t a, std::size_t b) { return a >= b; }) == positions.end();
}

// These are the three texts behind keyRevision: a difference in any of them can change what the
// key index or the tie sources hold.
bool sameKey(const BlastHole& a, const BlastHole& b) {
  return a.entityName == b.entityName && a.holeID == b.holeID && a.fromHoleID == b.fromHoleID;
}

// Compared as stored: a collar that is not a number counts as moved.
bool sameCollar(const BlastHole& a, const BlastHole& b) {
  return a.startXLocation == b.startXLocation && a.startYLocation == b.startYLocation;
}

// It is called only from the checks, which all run before applied touches the list, so a refused
// change leaves the store as it was.
[[noreturn]] void refuse(const char* why) {
  throw std::invalid_argument(std::string("hole list change refused: ") + why);
}

}  // namespace

namespace {

// A text longer than CompactString::kInlineCapacity counts its size plus one byte. A shorter one
// adds nothing beyond the record's own size, which is counted already.
std::size_t textBytes(const CompactString& text) {
  return text.size() > CompactString::kInlineCapacity ? text.size() + 1 : 0;
}

}  // namespace

std::size_t HoleChange::bytes() const {
  std::size_t total = sizeof(HoleChange) + holes.capacity() * sizeof(BlastHole) +
                      (positions.capacity() + handles.capacity()) * sizeof(std::size_t);
  for (const BlastHole& h : holes) {
    for (const CompactString* text :
         {&h.entityName, &h.entityType, &h.holeID, &h.holeType, &h.fromHoleID, &h.colourHexDecimal,
          &h.measuredLengthTimeStamp, &h.measuredMassTimeStamp, &h.measuredComment,
          &h.measuredCommentTimeStamp}) {
      total += textBytes(*text);
    }
  }
  return total;
}

HoleChange HoleChange::append(HoleList holes) { return make(Kind::Append, {}, std::move(holes)); }

HoleChange HoleChange::insert(std::vector<std::size_t> positions, HoleList holes) {
  return make(Kind::Insert, std::move(positions), std::move(holes));
}

HoleChange HoleChange::remove(std::vector<std::size_t> positions) {
  return make(Kind::Remove, std::move(positions), {});
}

HoleChange HoleChange::replace(std::vector<std::size_t> positions, HoleList holes) {
  return make(Kind::Replace, std::move(positions), std::move(holes));
}

HoleChange HoleChange::rebuild(HoleList holes) { return make(Kind::Rebuild, {}, std::move(holes)); }

HoleChange HoleChange::make(Kind kind, std::vector<std::size_t> positions, HoleList holes) {
  HoleChange change;
  change.kind = kind;
  change.positions = std::move(positions);
  change.holes = std::move(holes);
  return change;
}

std::optional<std::size_t> HoleStore::positionOf(HoleHandle handle) const {
  if (handle.id_ == 0) return std::nullopt;
  // The map is rebuilt in full only once the structure revision has moved since it was built.
  // positionsRevision starts at UINT64_MAX, so the first call always builds it. Replacements and
  // time writes keep it.
  if (caches_.positionsRevision != structureRevision_) {
    caches_.positions.clear();
    caches_.positions.reserve(handles_.size());
    for (std::size_t i = 0; i < handles_.size(); ++i) caches_.positions.emplace(handles_[i].id_, i);
    caches_.positionsRevision = structureRevision_;
  }
  const auto it = caches_.positions.find(handle.id_);
  if (it == caches_.positions.end()) return std::nullopt;
  return it->second;
}

const BlastHole* HoleStore::find(HoleHandle handle) const {
  const std::optional<std::size_t> position = positionOf(handle);
  return position ? &points_[*position] : nullptr;
}

const HoleKeyIndex& HoleStore::keyIndex() const {
  // The index keeps a span over points_, so it is rebuilt whenever the key revision moves. Every
  // structure change moves that revision, which covers any reallocation of the list.
  if (!caches_.keyIndex || caches_.keyIndexRevision != keyRevision_) {
    caches_.keyIndex = std::make_unique<HoleKeyIndex>(points_);
    caches_.keyIndexRevision = keyRevision_;
  }
  return *caches_.keyIndex;
}

const TieSources& HoleStore::tieSources() const {
  if (!caches_.tieSources || caches_.tieSourcesRevision != keyRevision_) {
    auto sources = std::make_unique<TieSources>();
    sources->resolve(points_, keyIndex());
    caches_.tieSources = std::move(sources);
    caches_.tieSourcesRevision = keyRevision_;
  }
  return *caches_.tieSources;
}

// This lets removeAll and modify accept positions in any order and with repeats. For example, {4,
// 1, 4} becomes {1, 4}, which passes the strictly ascending check.
void HoleStore::sortUnique(std::vector<std::size_t>& positions) {
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
}

void HoleStore::checkNewHandles(std::span<const HoleHandle> handles, bool listIsReplaced) const {
  if (handles.empty()) return;
  std::unordered_set<std::uint64_t> seen;
  seen.reserve(handles.size());
  for (const HoleHandle handle : handles) {
    // A handle must be one this store gave out (not 0 and below nextHandle_) and must appear once
    // in the change. Unless the whole list is replaced, no hole now in the list may hold it. When
    // the list is replaced, the current holes give up their handles.
    if (handle.id_ == 0 || handle.id_ >= nextHandle_) refuse("a handle this list never gave out");
    if (!seen.insert(handle.id_).second) refuse("a handle given twice");
    if (!listIsReplaced && contains(handle)) refuse("a handle still in use");
  }
}

void HoleStore::check(const HoleChange& change) const {
  using Kind = HoleChange::Kind;
  // A removal counts 0 holes, so any handles given to it are refused by the next test.
  const std::size_t count = change.kind == Kind::Remove ? 0 : change.holes.size();
  if (!change.handles.empty() && change.handles.size() != count) {
    refuse("not one handle per hole");
  }
  switch (change.kind) {
    case Kind::Append:
      if (!change.positions.empty()) refuse("positions given to an append");
      checkNewHandles(change.handles, false);
      return;
    case Kind::Insert:
      if (change.positions.size() != count) refuse("not one position per hole");
      if (!strictlyAscending(change.positions)) refuse("positions out of order");
      // Insert positions name places in the list after the change, so the last may be as high as
      // size + count - 1. For example, inserting 2 holes into a list of 3 allows positions up to
      // 4.
      if (!change.positions.empty() && change.positions.back() >= points_.size() + count) {
        refuse("a position past the end of the list");
      }
      checkNewHandles(change.handles, false);
      return;
    case Kind::Remove:
    case Kind::Replace:
      if (change.kind == Kind::Remove ? !change.holes.empty() || !change.handles.empty()
                                      : change.positions.size() != count) {
        refuse("not one position per hole");
      }
      if (change.kind == Kind::Replace && !change.handles.empty()) {
        refuse("handles given to a replacement");
      }
      if (!strictlyAscending(change.positions)) refuse("positions out of order");
      // Remove and Replace name holes already in the list, so each position must be below its
      // current size.
      if (!change.positions.empty() && change.positions.back() >= points_.size()) {
        refuse("a position past the end of the list");
      }
      return;
    case Kind::Rebuild:
      if (!change.positions.empty()) refuse("positions given to a rebuild");
      checkNewHandles(change.handles, true);
      return;
  }
}

std::vector<HoleHandle> HoleStore::takeHandles(std::vector<HoleHandle> given, std::size_t count) {
  // check has already matched given handles against the hole count. With none given, each hole
  // takes the next number, so no number is handed out twice.
  if (!given.empty()) return given;
  std::vector<HoleHandle> handles;
  handles.reserve(count);
  for (std::size_t i = 0; i < count; ++i) handles.push_back(HoleHandle(nextHandle_++));
  return handles;
}

// A structure change moves every finer revision, and a key change also moves timing. For example,
// a replacement that alters only a delay moves revision() and timingRevision() and nothing else.
void HoleStore::changed(bool structure, bool keys, bool collars, bool delays) {
  ++revision_;
  if (structure) structureRevision_ = revision_;
  if (structure || keys) keyRevision_ = revision_;
  if (structure || collars) collarRevision_ = revision_;
  if (structure || keys || delays) timingRevision_ = revision_;
}

HoleChange HoleStore::apply(HoleChange change) {
  HoleChange inverse = applied(std::move(change));
  // With a recorder attached, the inverse goes to it and the caller gets an empty removal, whose
  // changesNothing() is true.
  if (recorder_.to == nullptr) return inverse;
  recorder_.to->recordHoleChange(std::move(inverse));
  return HoleChange::remove({});
}

HoleChange HoleStore::applied(HoleChange change) {
  check(change);
  using Kind = HoleChange::Kind;
  switch (change.kind) {
    case Kind::Append: {
      const std::size_t first = points_.size();
      const std::size_t count = change.holes.size();
      std::vector<HoleHandle> handles = takeHandles(std::move(change.handles), count);
      if (count == 0) return HoleChange::remove({});
      // Appending keeps the handle positions up to date, so a pick after each placed
      // hole does not rebuild them.
      const bool positionsFresh = caches_.positionsRevision == structureRevision_;
      if (points_.empty()) {
        points_ = std::move(change.holes);
      } else {
        points_.insert(points_.end(), std::make_move_iterator(change.holes.begin()),
                       std::make_move_iterator(change.holes.end()));
      }
      handles_.insert(handles_.end(), handles.begin(), handles.end());
      changed(true, true, true);
      // The map can be extended in place only if it was current before the append. The new holes
      // take positions from first onward, and the map is then marked with the structure revision
      // that changed just set.
      if (positionsFresh) {
        for (std::size_t i = first; i < handles_.size(); ++i) {
          caches_.positions.emplace(handles_[i].id_, i);
        }
        caches_.positionsRevision = structureRevision_;
      }
      std::vector<std::size_t> added(count);
      for (std::size_t i = 0; i < count; ++i) added[i] = first + i;
      return HoleChange::remove(std::move(added));
    }
    case Kind::Insert: {
      const std::size_t count = change.holes.size();
      std::vector<HoleHandle> handles = takeHandles(std::move(change.handles), count);
      if (count == 0) return HoleChange::remove({});
      // One merge of the old list and the new holes, whatever their number.
      const std::size_t total = points_.size() + count;
      HoleList merged;
      merged.reserve(total);
      std::vector<HoleHandle> mergedHandles;
      mergedHandles.reserve(total);
      std::size_t next = 0;
      std::size_t old = 0;
      // Example: list [A, B, C], positions {1, 3} and holes [X, Y] give [A, X, B, Y, C]. Because
      // the positions are ascending and checked against the new length, both inputs run out
      // exactly at total. The inverse removes {1, 3}.
      for (std::size_t i = 0; i < total; ++i) {
        if (next < count && change.positions[next] == i) {
          merged.push_back(std::move(change.holes[next]));
          mergedHandles.push_back(handles[next]);
          ++next;
        } else {
          merged.push_back(std::move(points_[old]));
          mergedHandles.push_back(handles_[old]);
          ++old;
        }
      }
      points_ = std::move(merged);
      handles_ = std::move(mergedHandles);
      changed(true, true, true);
      return HoleChange::remove(std::move(change.positions));
    }
    case Kind::Remove: {
      const std::size_t count = change.positions.size();
      if (count == 0) return HoleChange::insert({}, {});
      // The inverse puts the removed records back at the same positions with their own handles, so
      // undoing the removal restores both.
      HoleChange inverse = HoleChange::insert(std::move(change.positions), {});
      inverse.holes.reserve(count);
      inverse.handles.reserve(count);
      // One pass that closes the gaps, whatever the number of holes removed.
      std::size_t next = 0;
      std::size_t kept = 0;
      for (std::size_t i = 0; i < points_.size(); ++i) {
        // Example: [A, B, C, D] with positions {1, 2} keeps [A, D], and the inverse holds [B, C]
        // at {1, 2}. Records move down only after the first gap opens.
        if (next < count && inverse.positions[next] == i) {
          inverse.holes.push_back(std::move(points_[i]));
          inverse.handles.push_back(handles_[i]);
          ++next;
        } else {
          if (kept != i) {
            points_[kept] = std::move(points_[i]);
            handles_[kept] = handles_[i];
          }
          ++kept;
        }
      }
      points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(kept), points_.end());
      handles_.resize(kept);
      changed(true, true, true);
      return inverse;
    }
    case Kind::Replace: {
      bool keys = false;
      bool collars = false;
      bool delays = false;
      // The change keeps, in place, the records it replaced, and only those: it then
      // undoes itself.
      std::size_t kept = 0;
      for (std::size_t k = 0; k < change.positions.size(); ++k) {
        BlastHole& stored = points_[change.positions[k]];
        BlastHole& incoming = change.holes[k];
        // A record equal to the stored one is dropped from the change. An edit that alters nothing
        // therefore moves no revision, and its inverse changes nothing.
        if (sameRecord(stored, incoming)) continue;
        keys = keys || !sameKey(stored, incoming);
        collars = collars || !sameCollar(stored, incoming);
        delays = delays || stored.timingDelayMilliseconds != incoming.timingDelayMilliseconds;
        // After the swap, incoming holds the old record. It is compacted to slot kept, so the
        // returned change carries the old records at their positions, and applying it swaps them
        // back.
        std::swap(stored, incoming);
        if (kept != k) {
          change.positions[kept] = change.positions[k];
          change.holes[kept] = std::move(incoming);
        }
        ++kept;
      }
      change.positions.resize(kept);
      change.holes.erase(change.holes.begin() + static_cast<std::ptrdiff_t>(kept),
                         change.holes.end());
      // The structure flag stays false because a replacement leaves every hole at its position
      // with its handle.
      if (kept > 0) changed(false, keys, collars, delays);
      return change;
    }
    case Kind::Rebuild: {
      if (points_.empty() && change.holes.empty()) return HoleChange::rebuild({});
      std::vector<HoleHandle> handles = takeHandles(std::move(change.handles), change.holes.size());
      // The inverse takes the whole old list and its handles, so undoing a rebuild brings back the
      // old holes under their old handles. checkNewHandles allows this because the list is being
      // replaced.
      HoleChange inverse = HoleChange::rebuild(std::move(points_));
      inverse.handles = std::move(handles_);
      points_ = std::move(change.holes);
      handles_ = std::move(handles);
      changed(true, true, true);
      return inverse;
    }
  }
  assert(false);
  return {};
}

HoleChange HoleStore::append(BlastHole hole) {
  HoleList holes;
  holes.push_back(std::move(hole));
  return apply(HoleChange::append(std::move(holes)));
}

HoleChange HoleStore::appendAll(HoleList holes) {
  return apply(HoleChange::append(std::move(holes)));
}

HoleChange HoleStore::insert(std::size_t position, BlastHole hole) {
  HoleList holes;
  holes.push_back(std::move(hole));
  return apply(HoleChange::insert({position}, std::move(holes)));
}

HoleChange HoleStore::remove(std::size_t position) { return apply(HoleChange::remove({position})); }

HoleChange HoleStore::removeAll(std::vector<std::size_t> positions) {
  sortUnique(positions);
  return apply(HoleChange::remove(std::move(positions)));
}

HoleChange HoleStore::replace(std::size_t position, BlastHole hole) {
  HoleList holes;
  holes.push_back(std::move(hole));
  return apply(HoleChange::replace({position}, std::move(holes)));
}

HoleChange HoleStore::clear() { return apply(HoleChange::rebuild({})); }

HoleChange HoleStore::rebuild(HoleList holes) {
  return apply(HoleChange::rebuild(std::move(holes)));
}

std::optional<Point3> calculateEndXYZ(HoleStore& points, const BlastHole& hole, double newValue,
                                      HoleProperty modeLAB) {
  // The lookup goes through the cached key index, so the first hole with this name is the one
  // edited. With no match, the toe comes from `hole` itself and the store is left as it is.
  const std::optional<std::size_t> index = points.keyIndex().find(hole.entityName, hole.holeID);
  if (!index) return toeForProperty(hole, newValue, modeLAB);
  // The toe is placed from the collar and geometry of the hole it is stored in: a later
  // hole with the same key must not put the first one's toe beside its own collar.
  const std::optional<Point3> toe = toeForProperty(points[*index], newValue, modeLAB);
  // modify stores the edit as a Replace through apply, so it reaches any attached recorder and
  // moves only the revisions the new record calls for. A record that ends equal to the stored one
  // moves none.
  points.modify(*index,
                [&](BlastHole& target) { storeHoleProperty(target, newValue, modeLAB, toe); });
  return toe;
}

}  // namespace pelta
