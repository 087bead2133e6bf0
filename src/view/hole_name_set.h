#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "model/blast_hole.h"

namespace pelta {

// A hole named by blast and hole ID, as selections and highlight sets match holes.
struct HoleName {
  std::string_view entityName;
  std::string_view holeID;
};

// A set of holes named by blast and hole ID. A render pass builds one from the
// selection and one from the holes fired so far on every playback tick, which may be
// most of a large list. The names must outlive the set.
class HoleNameSet {
 public:
  explicit HoleNameSet(std::span<const HoleName> names);
  bool empty() const { return names_.empty(); }
  bool contains(const BlastHole& hole) const;

 private:
  std::span<const HoleName> names_;
  // Open addressing: each slot holds a name's index + 1; 0 is empty.
  std::vector<std::size_t> slots_;
  std::size_t mask_ = 0;
};

}  // namespace pelta
