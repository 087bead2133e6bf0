/*
 * Orders holes by hole ID with a default-locale collator. It makes one sort key per hole, then
 * stable-sorts the indices 0 to n-1 by comparing those keys, so holes with equal IDs keep their
 * list order.
 */
#include "ui/collation.h"

#include <QCollator>
#include <algorithm>
#include <numeric>

namespace pelta {

HoleOrder sortHolesByLocaleCollation(const HoleList& points) {
  const QCollator collator;
  std::vector<QCollatorSortKey> keys;
  keys.reserve(points.size());
  for (const BlastHole& hole : points) {
    const std::string_view id = hole.holeID.view();
    keys.push_back(
        collator.sortKey(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()))));
  }
  HoleOrder order(points.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
  return order;
}

}  // namespace pelta
