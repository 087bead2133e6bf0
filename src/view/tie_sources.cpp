#include "view/tie_sources.h"

#include "view/hole_key_index.h"

namespace pelta {

void TieSources::resolve(std::span<const BlastHole> points) {
  texts_.clear();
  starts_.assign(1, 0);
  starts_.reserve(3 * points.size() + 1);
  sources_.assign(points.size(), 0);
  const HoleKeyIndex index(points);
  std::size_t hint = SIZE_MAX;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const BlastHole& hole = points[i];
    for (const std::string_view part :
         {hole.entityName.view(), hole.holeID.view(), hole.fromHoleID.view()}) {
      texts_ += part;
      starts_.push_back(texts_.size());
    }
    // A chain of ties mostly runs from the hole before, or the one after the last source.
    const std::optional<std::size_t> source = index.findCombined(hole.fromHoleID, hint);
    if (source) {
      sources_[i] = *source + 1;
      hint = *source + 1;
    } else {
      hint = i;
    }
  }
}

}  // namespace pelta
