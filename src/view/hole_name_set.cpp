/*
 * Tests whether a hole belongs to a set named by blast and hole ID, using a linear-probing table
 * of name indexes plus one built from a span of names kept by reference. contains probes with the
 * same hash the hole key index uses. Duplicate names each take their own slot.
 */
#include "view/hole_name_set.h"

#include <bit>

#include "model/hole_key_index.h"

namespace pelta {

HoleNameSet::HoleNameSet(std::span<const HoleName> names) : names_(names) {
  // An empty set allocates no table. contains checks names_ first, so it never indexes an empty
  // vector.
  if (names.empty()) return;
  // Twice the count, rounded up to a power of two, always leaves an empty slot to end probes. For
  // example, 3 names give bit_ceil(6) = 8 slots.
  const std::size_t capacity = std::bit_ceil(names.size() * 2);
  slots_.assign(capacity, 0);
  mask_ = capacity - 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::size_t slot = holeKeyHash(names[i].entityName, names[i].holeID) & mask_;
    while (slots_[slot] != 0) slot = (slot + 1) & mask_;
    slots_[slot] = i + 1;
  }
}

bool HoleNameSet::contains(const BlastHole& hole) const {
  if (names_.empty()) return false;
  std::size_t slot = holeKeyHash(hole.entityName, hole.holeID) & mask_;
  while (slots_[slot] != 0) {
    const HoleName& name = names_[slots_[slot] - 1];
    if (hole.holeID == name.holeID && hole.entityName == name.entityName) return true;
    slot = (slot + 1) & mask_;
  }
  return false;
}

}  // namespace pelta
