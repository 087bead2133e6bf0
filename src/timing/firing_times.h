#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/blast_hole.h"
#include "model/diagnostics.h"

namespace pelta {

// One pair of the firing time result: a hole key and its time in milliseconds, or
// none when no chain of ties from a start hole reaches it. The key text belongs to
// the HoleTimes it came from.
struct HoleTime {
  std::string_view combinedHoleID;
  std::optional<std::int64_t> time;
  bool operator==(const HoleTime&) const = default;
};

// The firing time result: pairs in order of the keys' first appearance in the hole
// list. The key texts share one buffer, so a result of 250,000 holes is two
// allocations, not 250,000.
class HoleTimes {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = HoleTime;
    using difference_type = std::ptrdiff_t;
    using reference = HoleTime;
    using pointer = void;

    const_iterator() = default;
    const_iterator(const HoleTimes* owner, std::size_t index) : owner_(owner), index_(index) {}
    HoleTime operator*() const { return (*owner_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const HoleTimes* owner_ = nullptr;
    std::size_t index_ = 0;
  };

  HoleTimes() = default;

  // Where a key lies in the key text.
  struct KeyRange {
    std::size_t offset;
    std::size_t length;
  };
  // Pairs whose keys are the given ranges of `keyText`, all without a time yet.
  HoleTimes(std::string keyText, std::vector<KeyRange> ranges);

  void setTime(std::size_t index, std::optional<std::int64_t> time) {
    times_[index] = time.value_or(0);
    hasTime_[index] = time.has_value();
  }

  std::size_t size() const { return ranges_.size(); }
  bool empty() const { return ranges_.empty(); }
  HoleTime operator[](std::size_t index) const {
    const KeyRange& r = ranges_[index];
    return {std::string_view(keys_).substr(r.offset, r.length),
            hasTime_[index] ? std::optional<std::int64_t>(times_[index]) : std::nullopt};
  }
  HoleTime front() const { return (*this)[0]; }
  HoleTime back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  friend bool operator==(const HoleTimes& a, const HoleTimes& b);

 private:
  std::string keys_;
  std::vector<KeyRange> ranges_;
  std::vector<std::int64_t> times_;
  std::vector<unsigned char> hasTime_;
};

// Computes the firing time of every hole from the ties. A hole whose tie comes from
// itself is a start hole and fires at its own delay; every other hole fires at its
// source's time plus its own delay. Returns one pair per distinct key of a valid hole
// (blast name and hole ID not empty), in order of first appearance, and writes each
// time into the first hole with that key. Holes that are not valid are skipped with
// an "Invalid point data:" diagnostic. Returns nothing, after an "Error in
// calculateTimes:" diagnostic, when a time does not fit in 64 bits.
//
// The times come from a walk tie by tie, depth first from each start hole in list
// order, that passes a time on wherever it improves the arrival along a tie and never
// goes round a loop. With one record per key every tie is followed at most once. Keys
// that occur more than once can make that walk follow the same ties again and again,
// exponentially often in the worst case; when it has followed more than twice the
// number of distinct ties plus 65,536, it is dropped and every key takes its earliest
// arrival instead: the smallest start delay plus tie delays over the chains of ties
// from the start holes, leaving out each tie that a depth-first walk from the start
// holes finds leading back into its current chain. Either way the run takes time
// linear in the number of holes and ties.
std::optional<HoleTimes> calculateTimes(
    HoleList& points, const DiagnosticSink& diagnostics = writeDiagnosticToStderr);

}  // namespace pelta
