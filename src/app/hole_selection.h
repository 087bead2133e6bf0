#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "model/hole_store.h"

namespace pelta {

// A list of holes picked by handle that counts the times it was changed other than by
// appending. The firing playback adds the holes of each tick to what its last tick
// left, and can tell when anything else has emptied or replaced the list in between.
class HoleSelection {
 public:
  using const_iterator = std::vector<HoleHandle>::const_iterator;

  HoleSelection() = default;
  HoleSelection(std::vector<HoleHandle> holes)  // NOLINT: a list of handles reads as one
      : holes_(std::move(holes)) {}
  HoleSelection& operator=(std::vector<HoleHandle> holes) {
    holes_ = std::move(holes);
    ++replacements_;
    return *this;
  }

  const std::vector<HoleHandle>& holes() const { return holes_; }
  // Reads as the plain list wherever a list is only read.
  operator const std::vector<HoleHandle>&() const { return holes_; }  // NOLINT
  operator std::span<const HoleHandle>() const { return holes_; }     // NOLINT
  const_iterator begin() const { return holes_.begin(); }
  const_iterator end() const { return holes_.end(); }
  std::size_t size() const { return holes_.size(); }
  bool empty() const { return holes_.empty(); }
  HoleHandle operator[](std::size_t i) const { return holes_[i]; }

  void clear() {
    holes_.clear();
    ++replacements_;
  }
  void append(std::span<const HoleHandle> more) {
    holes_.insert(holes_.end(), more.begin(), more.end());
  }
  // Counts every change but appending.
  std::uint64_t replacements() const { return replacements_; }

  bool operator==(const HoleSelection& other) const { return holes_ == other.holes_; }
  bool operator==(const std::vector<HoleHandle>& other) const { return holes_ == other; }

 private:
  std::vector<HoleHandle> holes_;
  std::uint64_t replacements_ = 0;
};

}  // namespace pelta
