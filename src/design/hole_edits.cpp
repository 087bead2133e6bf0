/*
 * Checks and applies edits from the hole dialogs: blast name, type and length. blastNameRefusal
 * and holeTypeRefusal judge the text alone. blastNameCollision asks the store's key index whether
 * a moving hole's ID already exists under the new blast. editBlastName then applies the move
 * through modify.
 */
#include "design/hole_edits.h"

#include <string>
#include <vector>

#include "model/name_text.h"

namespace pelta {

std::optional<FieldRefusal> blastNameRefusal(std::string_view trimmedName) {
  // Emptiness gets its own message before the general name-text check runs.
  if (trimmedName.empty()) {
    return FieldRefusal{std::string(kInvalidBlastNameTitle), std::string(kEmptyBlastNameText)};
  }
  // The problem text is reworded by asSentence, so "blast name cannot ..." becomes "Blast name
  // cannot ....".
  if (std::optional<std::string> problem = nameTextProblem(trimmedName, "blast name")) {
    return FieldRefusal{std::string(kInvalidBlastNameTitle), asSentence(std::move(*problem))};
  }
  return std::nullopt;
}

std::optional<FieldRefusal> holeTypeRefusal(std::string_view type) {
  if (std::optional<std::string> problem = plainTextProblem(type, "type")) {
    return FieldRefusal{"Invalid Type", asSentence(std::move(*problem))};
  }
  return std::nullopt;
}

std::optional<FieldRefusal> blastNameCollision(const HoleStore& points, std::size_t position,
                                               std::string_view newName, bool applyToAll) {
  const BlastHole& picked = points[position];
  // Keeping the same name moves nothing, so no key can clash.
  if (picked.entityName == newName) return std::nullopt;
  const HoleKeyIndex& keys = points.keyIndex();
  const auto taken = [&](const BlastHole& moving) -> std::optional<FieldRefusal> {
    // The key looked up is the new blast name with the moving hole's own ID.
    if (!keys.find(newName, moving.holeID)) return std::nullopt;
    return FieldRefusal{std::string(kInvalidBlastNameTitle),
                        "The blast " + std::string(newName) + " already has a hole " +
                            moving.holeID.str() +
                            ". Two holes cannot share a blast and a hole ID; please enter "
                            "another blast name."};
  };
  // With applyToAll, every hole of the picked hole's blast is tried, and the first clash in list
  // order is returned.
  if (!applyToAll) return taken(picked);
  for (const BlastHole& hole : points) {
    if (hole.entityName != picked.entityName) continue;
    if (std::optional<FieldRefusal> refused = taken(hole)) return refused;
  }
  return std::nullopt;
}

void editBlastName(HoleStore& points, std::size_t position, std::string_view newName,
                   bool applyToAll) {
  if (!applyToAll) {
    points.modify(position, [&](BlastHole& hole) {
      hole.entityName = newName;
      // Moved alone, the hole becomes a start hole tied from its own new key.
      hole.fromHoleID = combinedHoleID(newName, hole.holeID);
    });
    return;
  }
  // The old name is copied because modify rewrites entityName, and a view of it would change.
  const std::string oldName(points[position].entityName.view());
  std::vector<std::size_t> blast;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].entityName == oldName) blast.push_back(i);
  }
  points.modify(std::move(blast), [&](BlastHole& hole) {
    hole.entityName = newName;
    // The blast part of the tie source is the text before the first ":::"; what
    // follows it stays.
    const std::string_view from = hole.fromHoleID.view();
    // Only sources whose blast part is the old name are rewritten. For example, old "B1", new
    // "North" and source "B1:::4" become "North:::4" through substr(oldName.size()).
    if (splitCombinedHoleID(from).entityName != oldName) return;
    std::string moved(newName);
    moved += from.substr(oldName.size());
    hole.fromHoleID = moved;
  });
}

void editHoleLength(HoleStore& points, std::size_t position, double length) {
  // The length is passed on with HoleProperty::Length.
  calculateEndXYZ(points, points[position], length, HoleProperty::Length);
}

void editHoleType(HoleStore& points, std::size_t position, std::string_view type) {
  points.modify(position, [&](BlastHole& hole) { hole.holeType = type; });
}

}  // namespace pelta
