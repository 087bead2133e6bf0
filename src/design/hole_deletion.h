#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design/field_checks.h"
#include "model/hole_store.h"

namespace pelta {

// Renumbers the holes of blast `entityName` in list order (not by their place in
// plan) as `start`, `start` + 1, ..., and points every tie whose source was one of
// them, in any blast, at its new number. Where two holes of the blast shared an ID,
// ties from that ID follow the later one. Other ties are left as they are.
void renumberHolesFunction(HoleStore& points, std::int64_t start, std::string_view entityName);

// The renumbering start of the "Start at:" field: the whole number at the start of
// its text (3.7 reads 3), from -1000 to 9999; a refusal for any other text.
std::variant<std::int64_t, FieldRefusal> readRenumberStart(std::string_view text);

// Removes one hole and, when `renumberFrom` is given, renumbers the rest of its blast
// from there. False when the hole is no longer in the list.
bool deleteHole(HoleStore& points, HoleHandle hole, std::optional<std::int64_t> renumberFrom);

// Removes every hole of the blast of `hole`, wherever they stand in the list. False
// when the hole is no longer in the list.
bool deletePattern(HoleStore& points, HoleHandle hole);

// Ties into deleted holes are kept: the holes tied from them lose their firing time,
// or, after renumbering, follow the hole that took the deleted hole's number.

// The holes that have a firing time, by handle: taken before a deletion, so that the
// holes it leaves without one can be told afterwards.
std::vector<HoleHandle> timedHoles(const HoleStore& points);

// Of the holes timed before a change, those still in the list that have no firing time
// now, in list order.
std::vector<HoleHandle> holesThatLostTheirTime(const HoleStore& points,
                                               std::span<const HoleHandle> timedBefore);

// What the user is told of them: "2 holes lost their firing time: ...".
std::string lostFiringTimeText(std::size_t count);

}  // namespace pelta
