/*
 * Builds a read-only hash index from (entity name, hole ID) pairs to positions in a span of holes,
 * using linear probing over a power-of-two table of 64-bit slots. The constructor fills the table
 * once, and find and findCombined only read it afterwards. Each slot packs the top 32 bits of the
 * key's hash as a tag with the hole's index plus one in the low 32 bits, so 0 marks an empty slot
 * and most mismatches are rejected without comparing strings. The index keeps the span, not the
 * holes, so they must stay alive and unchanged while it is used.
 */
#include "view/hole_key_index.h"

#include <bit>
#include <functional>

namespace pelta {

std::uint64_t holeKeyHash(std::string_view entityName, std::string_view holeID) {
  const std::uint64_t a = std::hash<std::string_view>{}(entityName);
  const std::uint64_t b = std::hash<std::string_view>{}(holeID);
  // The two string hashes are combined asymmetrically, so swapping name and ID gives a different
  // hash. The shifts and multiply that follow spread bits across the whole word, because the low
  // bits pick the slot and the high bits form the tag.
  std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

HoleKeyIndex::HoleKeyIndex(std::span<const BlastHole> points) : points_(points) {
  // The table has at least twice as many slots as holes, and at least 16, rounded up to a power of
  // two so that masking acts as a modulo. For example, 100 holes give 200, then 256 slots and a
  // mask of 255. At most half the slots fill, so every probe reaches an empty slot and ends.
  const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, points.size() * 2));
  slots_.assign(capacity, 0);
  mask_ = capacity - 1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const BlastHole& hole = points[i];
    const std::uint64_t hash = holeKeyHash(hole.entityName, hole.holeID);
    const std::uint64_t tag = hash & 0xFFFFFFFF00000000ull;
    std::size_t slot = static_cast<std::size_t>(hash) & mask_;
    while (true) {
      const std::uint64_t entry = slots_[slot];
      if (entry == 0) {
        // The index is stored plus one so that hole 0 is not taken for an empty slot.
        slots_[slot] = tag | static_cast<std::uint64_t>(i + 1);
        break;
      }
      if ((entry & 0xFFFFFFFF00000000ull) == tag) {
        const BlastHole& other = points[(entry & 0xFFFFFFFFull) - 1];
        // An earlier hole with the same name keeps the place.
        if (other.holeID == hole.holeID && other.entityName == hole.entityName) break;
      }
      // On a collision the probe steps to the next slot, wrapping from the last slot to the first
      // through the mask.
      slot = (slot + 1) & mask_;
    }
  }
}

std::optional<std::size_t> HoleKeyIndex::find(std::string_view entityName,
                                              std::string_view holeID) const {
  const std::uint64_t hash = holeKeyHash(entityName, holeID);
  const std::uint64_t tag = hash & 0xFFFFFFFF00000000ull;
  std::size_t slot = static_cast<std::size_t>(hash) & mask_;
  while (true) {
    const std::uint64_t entry = slots_[slot];
    // Nothing is ever removed, so an empty slot proves the key was never inserted.
    if (entry == 0) return std::nullopt;
    if ((entry & 0xFFFFFFFF00000000ull) == tag) {
      // Different keys can share a tag, so a tag match only narrows the search and the strings
      // decide.
      const std::size_t index = (entry & 0xFFFFFFFFull) - 1;
      const BlastHole& hole = points_[index];
      if (hole.holeID == holeID && hole.entityName == entityName) return index;
    }
    slot = (slot + 1) & mask_;
  }
}

std::optional<std::size_t> HoleKeyIndex::findCombined(std::string_view key) const {
  // A combined key is split into its entity name and hole ID, then looked up like any other key.
  const SplitHoleKey split = splitCombinedHoleID(key);
  return find(split.entityName, split.holeID);
}

}  // namespace pelta
