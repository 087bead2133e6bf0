#pragma once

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

  std::size_t size() const { return sources_.size(); }
  // Whether hole `i` has the name and tie text its source was resolved for.
  bool matches(std::size_t i, const BlastHole& hole) const {
    const std::size_t* s = &starts_[3 * i];
    return sameText(text(s[1], s[2]), hole.holeID) && sameText(text(s[0], s[1]), hole.entityName) &&
           sameText(text(s[2], s[3]), hole.fromHoleID);
  }
  // The index of hole `i`'s tie source; none when no hole has that name.
  std::optional<std::size_t> sourceOf(std::size_t i) const {
    const std::uint64_t source = sources_[i];
    if (source == 0) return std::nullopt;
    return static_cast<std::size_t>(source - 1);
  }

 private:
  // Names are short: comparing eight bytes at a time in place beats a library call.
  static bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    std::size_t n = a.size();
    for (; n >= 8; n -= 8, p += 8, q += 8) {
      std::uint64_t x;
      std::uint64_t y;
      std::memcpy(&x, p, 8);
      std::memcpy(&y, q, 8);
      if (x != y) return false;
    }
    for (; n > 0; --n) {
      if (*p++ != *q++) return false;
    }
    return true;
  }

  std::string_view text(std::size_t from, std::size_t to) const {
    return std::string_view(texts_.data() + from, to - from);
  }

  // Each hole's blast name, hole ID and tie text back to back; hole i's run from
  // starts_[3i], starts_[3i + 1] and starts_[3i + 2], ending at starts_[3i + 3].
  std::string texts_;
  std::vector<std::size_t> starts_{0};
  std::vector<std::uint64_t> sources_;  // index + 1; 0 for none
};

}  // namespace pelta
