/*
 * Decides which holes a drill-plan export writes when a design holds several blasts. blastNamesOf
 * lists the blast names in first-hole order. exportBlastField turns them into a drop-down that
 * ends in "All blasts", and exportBlastFromAnswer maps the confirmed index back to a name, or to
 * nothing for "All blasts". exportHoles either refers to the whole list, refusing a multi-blast
 * design while a trimmed hole ID repeats, or copies the holes of one named blast.
 * defaultExportBlast opens on the first hole's blast only in that refused case.
 */
#include "app/export_blast.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "model/utf8_text.h"

namespace pelta {

std::vector<std::string> blastNamesOf(const HoleList& points) {
  std::vector<std::string> names;
  std::unordered_set<std::string_view> seen;
  for (const BlastHole& hole : points) {
    // The set holds views of the names inside `points`, not copies. insert reports true only at a
    // name's first hole, so each name is kept once.
    if (seen.insert(hole.entityName.view()).second) names.push_back(hole.entityName.str());
  }
  return names;
}

std::optional<FormField> exportBlastField(std::span<const std::string> blasts,
                                          const std::optional<std::string>& chosen) {
  if (blasts.size() < 2) return std::nullopt;
  std::vector<std::string> choices(blasts.begin(), blasts.end());
  choices.emplace_back(kAllBlastsChoice);
  // Index blasts.size() is "All blasts" in choices. An unknown chosen name also lands there,
  // because find returns end: blasts {B1, B2} with "B3" chosen gives 2.
  std::size_t at = blasts.size();
  if (chosen) {
    at =
        static_cast<std::size_t>(std::find(blasts.begin(), blasts.end(), *chosen) - blasts.begin());
  }
  return choiceField(std::string(kExportBlastFieldID), kExportBlastLabel, std::move(choices),
                     std::min(at, blasts.size()));
}

std::optional<std::string> exportBlastFromAnswer(std::span<const std::string> blasts,
                                                 const FormAnswer& answer) {
  if (blasts.size() < 2 || !answer.has(kExportBlastFieldID)) return std::nullopt;
  const std::size_t chosen = answer.choice(kExportBlastFieldID);
  // An index of blasts.size() is the "All blasts" entry, which reads as nothing.
  if (chosen >= blasts.size()) return std::nullopt;
  return blasts[chosen];
}

namespace {

std::string blastList(std::span<const std::string> blasts) {
  std::string list;
  for (const std::string& name : blasts) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

// The first hole ID a second hole carries, with the keys of the two holes.
std::optional<DialogError> repeatedHoleID(const HoleList& points) {
  std::unordered_map<std::string_view, std::size_t> first;
  first.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Keys are trimmed views of the holes' IDs, so " A1" and "A1" collide. emplace keeps the first
    // index, and the second hole with that key ends the scan.
    const auto [seen, isNew] = first.emplace(trimWhiteSpace(points[i].holeID.view()), i);
    if (isNew) continue;
    const BlastHole& earlier = points[seen->second];
    const std::string where =
        earlier.entityName == points[i].entityName
            ? "twice in " + points[i].entityName.str()
            : "in " + earlier.entityName.str() + " and in " + points[i].entityName.str();
    return DialogError{std::string(kRepeatedHoleIDTitle),
                       "The hole ID \"" + std::string(seen->first) + "\" is used " + where +
                           ", and a drill rig could not tell those holes apart. Choose one "
                           "blast to export.",
                       std::string(kErrorButton)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> defaultExportBlast(const HoleList& points) {
  // A first-hole blast is returned only when exportHoles would refuse to export all blasts.
  if (points.empty() || blastNamesOf(points).size() < 2 || !repeatedHoleID(points)) {
    return std::nullopt;
  }
  return points.front().entityName.str();
}

std::variant<DialogError, ExportHoles> exportHoles(const HoleList& points,
                                                   const std::optional<std::string>& blast) {
  if (!blast) {
    // A design of one blast exports whole even when its IDs repeat.
    if (blastNamesOf(points).size() > 1) {
      if (std::optional<DialogError> repeated = repeatedHoleID(points)) return *repeated;
    }
    return ExportHoles::every(points);
  }
  HoleList chosen;
  std::copy_if(points.begin(), points.end(), std::back_inserter(chosen),
               [&blast](const BlastHole& hole) { return hole.entityName.view() == *blast; });
  // The blast name is matched exactly, with no trimming.
  if (chosen.empty()) {
    return DialogError{"Invalid Blast",
                       "No hole belongs to the blast \"" + *blast +
                           "\" (the blasts: " + blastList(blastNamesOf(points)) + ").",
                       std::string(kErrorButton)};
  }
  return ExportHoles::some(std::move(chosen));
}

}  // namespace pelta
