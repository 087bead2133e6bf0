#include "view/tie_sources.h"

#include <algorithm>
#include <cstdint>

#include "view/hole_key_index.h"

namespace pelta {

void TieSources::resolve(std::span<const BlastHole> points) {
  texts_.clear();
  entries_.assign(points.size(), Entry{});
  kept_ = points.size() < UINT32_MAX;
  const HoleKeyIndex index(points);
  std::size_t hint = SIZE_MAX;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const BlastHole& hole = points[i];
    Entry& entry = entries_[i];
    const std::size_t longest =
        std::max({hole.entityName.size(), hole.holeID.size(), hole.fromHoleID.size()});
    if (kept_ && longest <= UINT16_MAX && texts_.size() + 3 * longest <= UINT32_MAX) {
      entry.offset = static_cast<std::uint32_t>(texts_.size());
      entry.entityLength = static_cast<std::uint16_t>(hole.entityName.size());
      entry.holeIDLength = static_cast<std::uint16_t>(hole.holeID.size());
      entry.fromLength = static_cast<std::uint16_t>(hole.fromHoleID.size());
      texts_ += hole.entityName.view();
      texts_ += hole.holeID.view();
      texts_ += hole.fromHoleID.view();
    } else {
      kept_ = false;  // such texts cannot be kept; the next pass resolves again
    }
    // A chain of ties mostly runs from the hole before, or the one after the last source.
    const std::optional<std::size_t> source = index.findCombined(hole.fromHoleID, hint);
    if (source) {
      entry.source = static_cast<std::uint32_t>(*source + 1);
      hint = *source + 1;
    } else {
      hint = i;
    }
  }
  texts_.append(CompactString::kInlineCapacity + 1, '\0');  // spare bytes for word reads
}

}  // namespace pelta
