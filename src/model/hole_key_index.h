#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/blast_hole.h"
#include "model/large_block_allocator.h"

namespace pelta {

// Finds holes by blast name and hole ID in constant time, with the answer a scan
// of the list from its start would give: the first hole in list order. The list
// must stay as it is while the index is used.
class HoleKeyIndex {
 public:
  explicit HoleKeyIndex(std::span<const BlastHole> points);

  std::optional<std::size_t> find(std::string_view entityName, std::string_view holeID) const;
  // Splits a combinedHoleID ("blast:::hole") as a tie's source is read. `hint` is a
  // likely answer (ties mostly run from the hole just before), checked first.
  std::optional<std::size_t> findCombined(std::string_view key, std::size_t hint = SIZE_MAX) const;
  // Whether no hole before `position` has its blast name and hole ID: the one a
  // lookup by its name finds.
  bool isFirstOfName(std::size_t position) const { return firstOfName_[position]; }

 private:
  std::span<const BlastHole> points_;
  std::vector<bool> firstOfName_;  // whether no earlier hole has the same name
  // Each slot holds the upper half of the key's hash and the hole's index + 1; 0 is empty.
  std::vector<std::uint64_t, LargeBlockAllocator<std::uint64_t>> slots_;
  std::size_t mask_ = 0;
};

// The hash the index files a hole under; also used by the sets that match holes by name.
std::uint64_t holeKeyHash(std::string_view entityName, std::string_view holeID);

}  // namespace pelta
