#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/blast_hole.h"
#include "model/hole_key_index.h"
#include "model/tie_sources.h"

namespace pelta {

// Names one hole for as long as it stays in the hole list, wherever it moves. A hole
// gets a new handle when it enters the list (loaded, placed, or read back by a
// rebuild); a handle is never given to another hole. A default handle names no hole.
class HoleHandle {
 public:
  HoleHandle() = default;
  bool operator==(const HoleHandle&) const = default;
  std::uint64_t value() const { return id_; }  // for hashing and diagnostics only

 private:
  friend class HoleStore;
  explicit HoleHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

// One change of the hole list, as data, so that the change that undoes it can be
// kept: HoleStore::apply returns it.
struct HoleChange {
  enum class Kind {
    Append,   // `holes` after the last hole
    Insert,   // `holes` at `positions`, each the position in the changed list
    Remove,   // the holes at `positions`
    Replace,  // the records at `positions` become `holes`; the holes keep their handles
    Rebuild,  // the whole list becomes `holes`
  };
  Kind kind = Kind::Append;
  HoleList holes;
  // Strictly ascending.
  std::vector<std::size_t> positions;
  // Append, Insert and Rebuild: the handles the holes take back (a change that undoes a
  // removal or a rebuild), one per hole; empty to give the holes new handles.
  std::vector<HoleHandle> handles;

  // Whether applying it leaves the list as it is: no positions and no holes (a rebuild
  // may empty the list, so it always counts).
  bool changesNothing() const {
    return kind != Kind::Rebuild && holes.empty() && positions.empty();
  }
  // The memory the change holds, records and texts included.
  std::size_t bytes() const;

  static HoleChange append(HoleList holes);
  static HoleChange insert(std::vector<std::size_t> positions, HoleList holes);
  static HoleChange remove(std::vector<std::size_t> positions);
  static HoleChange replace(std::vector<std::size_t> positions, HoleList holes);
  static HoleChange rebuild(HoleList holes);

 private:
  static HoleChange make(Kind kind, std::vector<std::size_t> positions, HoleList holes);
};

// Receives, while it is attached to a store, the change that undoes each change the
// store applies: the command being carried out keeps them as its undo step.
class HoleChangeRecorder {
 public:
  virtual void recordHoleChange(HoleChange inverse) = 0;

 protected:
  ~HoleChangeRecorder() = default;
};

// The one owner of the hole list `points` and the only way to change it. Each hole
// carries a stable handle, so selections survive changes elsewhere in the list and
// name no hole once theirs has left it.
//
// Revisions let caches rebuild only when what they depend on may have changed. Each
// change takes the next revision number; the finer revisions hold the number of the
// last change that could have touched what they name:
//   revision()           every change of the list;
//   structureRevision()  holes added, removed or reordered, or the list rebuilt;
//   keyRevision()        structure, or a blast name, hole ID or tie source
//                        (`entityName`, `holeID`, `fromHoleID`) replaced;
//   collarRevision()     structure, or a collar moved in plan (`startXLocation`,
//                        `startYLocation`): what a triangulation of the collars
//                        depends on;
//   timingRevision()     keys, or a delay (`timingDelayMilliseconds`) replaced: what
//                        the firing times depend on;
// and timesRevision() counts the writes of firing times, which are results of the
// design rather than changes to it and leave the others alone. A change that changes
// nothing (no holes, or records equal to the stored ones) moves no revision.
//
// A cache built from one store object stays with that object: a copy of the store
// starts without caches, and counts on from the same revisions.
class HoleStore {
 public:
  using const_iterator = HoleList::const_iterator;

  HoleStore() = default;
  explicit HoleStore(HoleList holes) { rebuild(std::move(holes)); }

  // Reading.
  const HoleList& points() const { return points_; }
  // Reads as the plain list wherever a list is only read.
  operator const HoleList&() const { return points_; }  // NOLINT(google-explicit-constructor)
  std::size_t size() const { return points_.size(); }
  bool empty() const { return points_.empty(); }
  const BlastHole& operator[](std::size_t position) const { return points_[position]; }
  const BlastHole& front() const { return points_.front(); }
  const BlastHole& back() const { return points_.back(); }
  const_iterator begin() const { return points_.begin(); }
  const_iterator end() const { return points_.end(); }
  const BlastHole* data() const { return points_.data(); }

  // Handles.
  HoleHandle handleAt(std::size_t position) const { return handles_[position]; }
  std::span<const HoleHandle> handles() const { return handles_; }
  // Where the hole is now; none once it has left the list.
  std::optional<std::size_t> positionOf(HoleHandle handle) const;
  bool contains(HoleHandle handle) const { return positionOf(handle).has_value(); }
  // The hole itself; none once it has left the list.
  const BlastHole* find(HoleHandle handle) const;

  // Revisions (see above).
  std::uint64_t revision() const { return revision_; }
  std::uint64_t structureRevision() const { return structureRevision_; }
  std::uint64_t keyRevision() const { return keyRevision_; }
  std::uint64_t collarRevision() const { return collarRevision_; }
  std::uint64_t timingRevision() const { return timingRevision_; }
  std::uint64_t timesRevision() const { return timesRevision_; }

  // The first hole by blast name and hole ID, kept until the key revision moves.
  const HoleKeyIndex& keyIndex() const;
  // Every hole's tie source, kept until the key revision moves.
  const TieSources& tieSources() const;

  // Applies a change and returns the change that undoes it; while a recorder is
  // attached, the recorder takes that change and an empty one is returned. Throws
  // std::invalid_argument, changing nothing, for positions out of range or out of
  // order, a record count that does not match them, or handles that are in use or
  // were never given out.
  HoleChange apply(HoleChange change);

  // Sends the inverse of every change from now on to `recorder` (nothing: no longer).
  // A copy of the store starts without one.
  void setRecorder(HoleChangeRecorder* recorder) { recorder_.to = recorder; }
  HoleChangeRecorder* recorder() const { return recorder_.to; }

  // The usual changes; each returns the change that undoes it.
  HoleChange append(BlastHole hole);
  HoleChange appendAll(HoleList holes);
  HoleChange insert(std::size_t position, BlastHole hole);
  HoleChange remove(std::size_t position);
  // The holes at these positions, in any order, repeats counted once.
  HoleChange removeAll(std::vector<std::size_t> positions);
  template <typename Predicate>
  HoleChange removeIf(Predicate&& matches) {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      if (matches(std::as_const(points_[i]))) positions.push_back(i);
    }
    return apply(HoleChange::remove(std::move(positions)));
  }
  HoleChange replace(std::size_t position, BlastHole hole);
  // Edits a copy of each record at these positions (any order, repeats once) with
  // `edit(BlastHole&)` and stores the copies as one change.
  template <typename Edit>
  HoleChange modify(std::vector<std::size_t> positions, Edit&& edit) {
    sortUnique(positions);
    HoleList edited;
    edited.reserve(positions.size());
    for (const std::size_t position : positions) {
      edited.push_back(points_.at(position));
      edit(edited.back());
    }
    return apply(HoleChange::replace(std::move(positions), std::move(edited)));
  }
  template <typename Edit>
  HoleChange modify(std::size_t position, Edit&& edit) {
    return modify(std::vector<std::size_t>{position}, std::forward<Edit>(edit));
  }
  HoleChange clear();
  // The list read afresh (from the saved text): every hole is new.
  HoleChange rebuild(HoleList holes);

  // The one door for firing times, which the calculation writes into the records'
  // `holeTime`: `write` gets the list to write them into and must change nothing
  // else. Returns what `write` returns.
  template <typename Write>
  std::invoke_result_t<Write&, HoleList&> writeHoleTimes(Write&& write) {
    ++timesRevision_;
    // The list's structure is the store's to keep.
    struct SizeKept {
      const HoleList& list;
      std::size_t size;
      ~SizeKept() { assert(list.size() == size); }
    } kept{points_, points_.size()};
    return write(points_);
  }

 private:
  static void sortUnique(std::vector<std::size_t>& positions);
  void check(const HoleChange& change) const;
  void checkNewHandles(std::span<const HoleHandle> handles, bool listIsReplaced) const;
  std::vector<HoleHandle> takeHandles(std::vector<HoleHandle> given, std::size_t count);
  void changed(bool structure, bool keys, bool collars, bool delays = false);

  HoleChange applied(HoleChange change);

  HoleList points_;
  std::vector<HoleHandle> handles_;  // one per hole, in list order
  std::uint64_t nextHandle_ = 1;
  std::uint64_t revision_ = 0;
  std::uint64_t structureRevision_ = 0;
  std::uint64_t keyRevision_ = 0;
  std::uint64_t collarRevision_ = 0;
  std::uint64_t timingRevision_ = 0;
  std::uint64_t timesRevision_ = 0;

  // Built on demand from the list. A copied store starts without them, and so do
  // both sides of a move: the key index refers to the list it was built from.
  struct Caches {
    std::unordered_map<std::uint64_t, std::size_t> positions;  // handle to position
    std::uint64_t positionsRevision = UINT64_MAX;  // the structure revision they describe
    std::unique_ptr<HoleKeyIndex> keyIndex;
    std::uint64_t keyIndexRevision = 0;
    std::unique_ptr<TieSources> tieSources;
    std::uint64_t tieSourcesRevision = 0;

    Caches() = default;
    Caches(const Caches& /*other*/) {}
    Caches(Caches&& other) noexcept { other.reset(); }
    Caches& operator=(const Caches& other) {
      if (this != &other) reset();
      return *this;
    }
    Caches& operator=(Caches&& other) noexcept {
      reset();
      other.reset();
      return *this;
    }
    ~Caches() = default;
    void reset() noexcept {
      positions.clear();
      positionsRevision = UINT64_MAX;
      keyIndex.reset();
      tieSources.reset();
    }
  };
  mutable Caches caches_;

  // Not copied, nor moved: a recorder follows the one store it was attached to.
  struct Recorder {
    HoleChangeRecorder* to = nullptr;
    Recorder() = default;
    Recorder(const Recorder& /*other*/) {}
    Recorder& operator=(const Recorder& /*other*/) { return *this; }
    ~Recorder() = default;
  } recorder_;
};

// Sets one property of the first hole in the store matching `hole` by blast name and
// hole ID and, for length, angle and bearing, moves its toe, placed from that hole's
// own collar and geometry. Returns the new toe for the geometric properties (also
// when no hole matched: placed from `hole`, and nothing is stored).
std::optional<Point3> calculateEndXYZ(HoleStore& points, const BlastHole& hole, double newValue,
                                      HoleProperty modeLAB);

}  // namespace pelta
