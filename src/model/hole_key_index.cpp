/*
 * Builds an open-addressing hash table over a hole list so that a blast name and hole ID find the
 * first hole that has that name. The constructor files each hole once. A later hole whose name is
 * already filed gets no slot and is marked in firstOfName_. find probes from the slot the hash
 * picks, and findCombined tries the hinted position before falling back to find. The table holds
 * positions into the span it was given, so it answers only for the list as it was built.
 */
#include "model/hole_key_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pelta {

namespace {

// An entry keeps the hash's upper 32 bits as a tag and the hole's index plus one in the lower 32
// bits. The plus one leaves 0 free to mean an empty slot, so index 0 is stored as 1.
constexpr std::uint64_t kTagMask = 0xFFFFFFFF00000000ull;
constexpr std::uint64_t kIndexMask = 0x00000000FFFFFFFFull;

// A quick hash for the short texts of hole names, eight bytes at a time.
std::uint64_t hashText(std::string_view text, std::uint64_t h) {
  // The text's length is mixed in first. Then come whole 8-byte words, read in the machine's byte
  // order, and last the 0 to 7 remaining bytes packed into one word, lowest byte first.
  const char* p = text.data();
  std::size_t n = text.size();
  h ^= n * 0x9E3779B97F4A7C15ull;
  while (n >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    p += 8;
    n -= 8;
  }
  std::uint64_t tail = 0;
  for (std::size_t i = 0; i < n; ++i)
    tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  h = (h ^ tail) * 0x94D049BB133111EBull;
  h ^= h >> 29;
  return h;
}

bool sameName(const BlastHole& hole, std::string_view entityName, std::string_view holeID) {
  return hole.holeID == holeID && hole.entityName == entityName;
}

}  // namespace

std::uint64_t holeKeyHash(std::string_view entityName, std::string_view holeID) {
  // The blast name's hash seeds the hole ID's, and each text's length enters its own step, so the
  // pair is hashed as two texts rather than as their characters joined together.
  std::uint64_t h = hashText(holeID, hashText(entityName, 0x632BE59BD9B4E019ull));
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  return h;
}

HoleKeyIndex::HoleKeyIndex(std::span<const BlastHole> points)
    : points_(points), firstOfName_(points.size(), true) {
  // A power of two at least twice the hole count, and never below 16, keeps the table at most half
  // full, so every probe reaches an empty slot. For example, 100 holes give 256 slots and a mask
  // of 255.
  const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, points.size() * 2));
  slots_.assign(capacity, 0);
  mask_ = capacity - 1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const BlastHole& hole = points[i];
    const std::uint64_t hash = holeKeyHash(hole.entityName, hole.holeID);
    const std::uint64_t tag = hash & kTagMask;
    std::size_t slot = static_cast<std::size_t>(hash) & mask_;
    while (true) {
      const std::uint64_t entry = slots_[slot];
      if (entry == 0) {
        slots_[slot] = tag | static_cast<std::uint64_t>(i + 1);
        break;
      }
      // An earlier hole with the same name keeps the place.
      if ((entry & kTagMask) == tag &&
          sameName(points[(entry & kIndexMask) - 1], hole.entityName, hole.holeID)) {
        firstOfName_[i] = false;
        break;
      }
      // Linear probing: the mask wraps the last slot round to slot 0.
      slot = (slot + 1) & mask_;
    }
  }
}

std::optional<std::size_t> HoleKeyIndex::find(std::string_view entityName,
                                              std::string_view holeID) const {
  const std::uint64_t hash = holeKeyHash(entityName, holeID);
  const std::uint64_t tag = hash & kTagMask;
  std::size_t slot = static_cast<std::size_t>(hash) & mask_;
  while (true) {
    const std::uint64_t entry = slots_[slot];
    // An empty slot ends the probe, because a filed name would have been placed at or before it.
    if (entry == 0) return std::nullopt;
    if ((entry & kTagMask) == tag) {
      const std::size_t index = (entry & kIndexMask) - 1;
      if (sameName(points_[index], entityName, holeID)) return index;
    }
    slot = (slot + 1) & mask_;
  }
}

std::optional<std::size_t> HoleKeyIndex::findCombined(std::string_view key,
                                                      std::size_t hint) const {
  const SplitHoleKey split = splitCombinedHoleID(key);
  // The hint is taken only when it is the first hole of its name, so the answer stays the one find
  // would give.
  if (hint < points_.size() && firstOfName_[hint] &&
      sameName(points_[hint], split.entityName, split.holeID)) {
    return hint;
  }
  return find(split.entityName, split.holeID);
}

}  // namespace pelta
