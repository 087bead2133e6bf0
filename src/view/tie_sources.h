#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/blast_hole.h"

namespace pelta {

// The source of every hole's tie: the first hole in list order with the blast name
// and hole ID its `fromHoleID` names. The sources are resolved through an index by
// name, and the names and tie texts they were resolved from are kept, so that a
// later pass can check them hole by hole, in the same sweep that decides what is on
// the surface, and resolve again only when something changed. Positions play no part.
class TieSources {
 public:
  // Resolves every tie of the list afresh.
  void resolve(std::span<const BlastHole> points);

  std::size_t size() const { return entries_.size(); }
  // Whether hole `i` has the name and tie text its source was resolved for. Always
  // false for a list whose texts are too long to keep (over 64 KB in one text).
  bool matches(std::size_t i, const BlastHole& hole) const {
    const Entry& e = entries_[i];
    const char* p = texts_.data() + e.offset;
    return sameText(p + e.entityLength, e.holeIDLength, hole.holeID) &&
           sameText(p, e.entityLength, hole.entityName) &&
           sameText(p + e.entityLength + e.holeIDLength, e.fromLength, hole.fromHoleID) && kept_;
  }
  // The index of hole `i`'s tie source; none when no hole has that name.
  std::optional<std::size_t> sourceOf(std::size_t i) const {
    const std::uint32_t source = entries_[i].source;
    if (source == 0) return std::nullopt;
    return static_cast<std::size_t>(source - 1);
  }

 private:
  // Sixteen bytes a hole: the sweep reads them for every hole of the list.
  struct Entry {
    std::uint32_t offset = 0;  // of the hole's blast name in texts_
    std::uint16_t entityLength = 0;
    std::uint16_t holeIDLength = 0;
    std::uint16_t fromLength = 0;
    std::uint32_t source = 0;  // index + 1; 0 for none
  };

  // The bits of a word read from memory that hold its first `count` bytes.
  static std::uint64_t firstBytes(std::size_t count) {
    if (count >= 8) return ~std::uint64_t{0};
    const std::uint64_t low = (std::uint64_t{1} << (8 * count)) - 1;
    if constexpr (std::endian::native == std::endian::little) return low;
    return ~(~std::uint64_t{0} >> (8 * count));
  }

  // Whether the n kept bytes at p are the text. Names are short and kept in place
  // (CompactString), so they are compared eight bytes at a time, the last word
  // masked to the text's length: reading up to 24 bytes stays within the in-place
  // buffer, and texts_ ends in 24 spare bytes.
  static bool sameText(const char* p, std::size_t n, const CompactString& text) {
    if (n != text.size()) return false;
    const char* q = text.data();
    if (n > CompactString::kInlineCapacity) return std::memcmp(p, q, n) == 0;
    for (std::size_t k = 0; k < n; k += 8) {
      std::uint64_t x;
      std::uint64_t y;
      std::memcpy(&x, p + k, 8);
      std::memcpy(&y, q + k, 8);
      if (((x ^ y) & firstBytes(n - k)) != 0) return false;
    }
    return true;
  }

  // Each hole's blast name, hole ID and tie text back to back.
  std::string texts_;
  std::vector<Entry> entries_;
  bool kept_ = true;  // the texts fit the entries
};

}  // namespace pelta
