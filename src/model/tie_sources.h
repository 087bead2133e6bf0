#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/blast_hole.h"
#include "model/hole_key_index.h"

namespace pelta {

// The source of every hole's tie: the first hole in list order with the blast name
// and hole ID its `fromHoleID` names. Positions play no part, so the sources hold
// while names, ties and the list's structure stay as they are (the hole store keeps
// them on its key revision).
class TieSources {
 public:
  // Resolves every tie of the list afresh, through an index of the same list.
  void resolve(std::span<const BlastHole> points, const HoleKeyIndex& index);
  void resolve(std::span<const BlastHole> points) { resolve(points, HoleKeyIndex(points)); }

  std::size_t size() const { return sources_.size(); }
  // The index of hole `i`'s tie source; none when no hole has that name.
  std::optional<std::size_t> sourceOf(std::size_t i) const {
    const std::uint32_t source = sources_[i];
    if (source == 0) return std::nullopt;
    return static_cast<std::size_t>(source - 1);
  }

 private:
  std::vector<std::uint32_t> sources_;  // index + 1; 0 for none
};

}  // namespace pelta
