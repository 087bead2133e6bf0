/*
 * Deletes single holes or whole blasts from the store and renumbers a blast's holes in list order,
 * rewriting every tie that named a renumbered hole as one replace change. Deleting a hole and
 * renumbering its blast happen in that order, with the blast name copied before the removal.
 * Handles, not positions, carry the firing-time report across a deletion: timedHoles runs before
 * it, holesThatLostTheirTime after it, and lostFiringTimeText words the count.
 */
#include "design/hole_deletion.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/number_text.h"

namespace pelta {

namespace {

// Inclusive bounds of readRenumberStart; the refusal text spells out the same range.
constexpr std::int64_t kLowestStart = -1000;
constexpr std::int64_t kHighestStart = 9999;

}  // namespace

void renumberHolesFunction(HoleStore& points, std::int64_t start, std::string_view entityName) {
  // The blast's holes take start, start + 1, ... in list order. A tie names the number
  // of the last hole that had its ID. The keys view the list, unchanged until the end.
  std::unordered_map<std::string_view, std::int64_t> renamed;
  // Positions of the blast's holes, ascending, so the second pass can match them against i in one
  // walk with k.
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const BlastHole& hole = points[i];
    if (hole.entityName != entityName) continue;
    // insert_or_assign lets a later duplicate overwrite. For example, IDs "5", "5" with start 1
    // map "5" to 2.
    renamed.insert_or_assign(hole.holeID.view(),
                             start + static_cast<std::int64_t>(positions.size()));
    positions.push_back(i);
  }
  // A blast with no holes in the list changes nothing, and no empty change is applied.
  if (positions.empty()) return;

  // The renumbered holes, and the holes of every blast tied from one of them, in list
  // order.
  std::vector<std::size_t> allPositions;
  HoleList allEdited;
  allPositions.reserve(positions.size());
  allEdited.reserve(positions.size());
  std::string source;
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const BlastHole& hole = points[i];
    // Positions are ascending, so positions[k] is the next renumbered hole; k advances only when
    // it is reached.
    const bool renumbered = k < positions.size() && positions[k] == i;
    bool retied = false;
    if (!hole.fromHoleID.empty()) {
      // Only ties naming this blast and one of its old IDs are retargeted, whatever blast the tied
      // hole belongs to.
      const SplitHoleKey key = splitCombinedHoleID(hole.fromHoleID.view());
      if (key.entityName == entityName) {
        if (const auto it = renamed.find(key.holeID); it != renamed.end()) {
          source.assign(entityName);
          source += kKeySeparator;
          // For example, start 10 and "7" as the blast's second hole give the entity name, the key
          // separator and "11".
          appendIntegerText(source, it->second);
          retied = true;
        }
      }
    }
    // A tie already naming the new number is not an edit. A hole joins the change only if it is
    // renumbered or its source text differs.
    const bool sourceMoves = retied && source != hole.fromHoleID.view();
    if (renumbered || sourceMoves) {
      allPositions.push_back(i);
      allEdited.push_back(hole);
      BlastHole& edited = allEdited.back();
      if (renumbered) {
        std::string id;
        // The k-th hole of the blast, counting from 0 in list order, takes start + k.
        appendIntegerText(id, start + static_cast<std::int64_t>(k));
        edited.holeID = id;
      }
      if (retied) edited.fromHoleID = source;
    }
    if (renumbered) ++k;
  }
  // Every edited hole is replaced at its position in a single change.
  points.apply(HoleChange::replace(std::move(allPositions), std::move(allEdited)));
}

std::variant<std::int64_t, FieldRefusal> readRenumberStart(std::string_view text) {
  const std::optional<std::int64_t> start = readLeadingInteger(text);
  // A missing leading integer, or one outside -1000..9999, gives the refusal.
  if (start && *start >= kLowestStart && *start <= kHighestStart) return *start;
  return FieldRefusal{"Invalid Start Number",
                      "Start at: needs a whole number between -1000 and 9999 to renumber the "
                      "holes. Nothing was deleted."};
}

bool deleteHole(HoleStore& points, HoleHandle hole, std::optional<std::int64_t> renumberFrom) {
  const std::optional<std::size_t> position = points.positionOf(hole);
  if (!position) return false;
  // The name is copied because the record at this position is gone after remove.
  const std::string blast = points[*position].entityName.str();
  points.remove(*position);
  if (renumberFrom) renumberHolesFunction(points, *renumberFrom, blast);
  return true;
}

bool deletePattern(HoleStore& points, HoleHandle hole) {
  const BlastHole* picked = points.find(hole);
  if (!picked) return false;
  const std::string blast = picked->entityName.str();
  // Holes of the blast anywhere in the list go; the name was copied first, so the predicate does
  // not read the picked record while holes are removed.
  points.removeIf([&blast](const BlastHole& h) { return h.entityName == blast; });
  return true;
}

std::vector<HoleHandle> timedHoles(const HoleStore& points) {
  std::vector<HoleHandle> timed;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Handles, so the holes can still be found after a deletion shifts positions.
    if (points[i].holeTime) timed.push_back(points.handleAt(i));
  }
  return timed;
}

std::vector<HoleHandle> holesThatLostTheirTime(const HoleStore& points,
                                               std::span<const HoleHandle> timedBefore) {
  std::vector<std::size_t> positions;
  for (const HoleHandle hole : timedBefore) {
    const std::optional<std::size_t> at = points.positionOf(hole);
    // A handle whose hole was deleted yields no position and is skipped, so deleted holes are not
    // reported.
    if (at && !points[*at].holeTime) positions.push_back(*at);
  }
  // Sorting positions turns the handles' order into list order.
  std::sort(positions.begin(), positions.end());
  std::vector<HoleHandle> lost;
  lost.reserve(positions.size());
  for (const std::size_t at : positions) lost.push_back(points.handleAt(at));
  return lost;
}

std::string lostFiringTimeText(std::size_t count) {
  // Singular or plural wording by count. For example, 1 gives "1 hole lost its firing time: ...
  // reached it ...".
  return std::to_string(count) + (count == 1 ? " hole lost its" : " holes lost their") +
         " firing time: the chain of ties that reached " + (count == 1 ? "it" : "them") +
         " ran through a deleted hole.";
}

}  // namespace pelta
