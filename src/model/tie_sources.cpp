#include "model/tie_sources.h"

#include <cstdint>

namespace pelta {

void TieSources::resolve(std::span<const BlastHole> points, const HoleKeyIndex& index) {
  sources_.assign(points.size(), 0);
  std::size_t hint = SIZE_MAX;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A chain of ties mostly runs from the hole before, or the one after the last source.
    const std::optional<std::size_t> source = index.findCombined(points[i].fromHoleID, hint);
    if (source) {
      sources_[i] = static_cast<std::uint32_t>(*source + 1);
      hint = *source + 1;
    } else {
      hint = i;
    }
  }
}

}  // namespace pelta
