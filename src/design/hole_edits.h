#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "design/field_refusal.h"
#include "model/hole_store.h"

namespace pelta {

// The check of the length dialog's "Length" field.
inline constexpr NumberRangeCheck kHoleLengthCheck{
    0, 100, "Invalid length", "Please enter an length between 0 and 100 meters."};

inline constexpr std::string_view kInvalidBlastNameTitle = "Invalid Blast Name";
inline constexpr std::string_view kEmptyBlastNameText =
    "Blast Name is required and cannot be empty or contain only spaces.";

// Why a blast name, already trimmed, is refused: empty, or holding what the files or
// the hole keys cannot carry. Nothing when it is taken.
std::optional<FieldRefusal> blastNameRefusal(std::string_view trimmedName);

// Why a hole type is refused: only what the comma-separated lines cannot carry.
std::optional<FieldRefusal> holeTypeRefusal(std::string_view type);

// Why moving the hole at `position` (or, with `applyToAll`, its whole blast) to the
// blast `newName` is refused: a hole of that blast already has the ID of a hole that
// moves, so that two holes would share a key. Nothing when the move is taken.
std::optional<FieldRefusal> blastNameCollision(const HoleStore& points, std::size_t position,
                                               std::string_view newName, bool applyToAll);

// Moves the hole at `position` to the blast `newName`.
// - Alone (`applyToAll` false): its blast name becomes `newName` and it becomes a start
//   hole of that blast (tied from itself), keeping its delay and colour.
// - With its blast (`applyToAll` true): every hole of the hole's blast takes the new
//   name, and those tied from a hole of that blast follow it; ties from other blasts
//   stay as they are.
// Holes of other blasts keep their tie sources, also those naming a renamed hole.
void editBlastName(HoleStore& points, std::size_t position, std::string_view newName,
                   bool applyToAll);

// The hole at `position` takes the length: its collar stays and its toe moves along
// its angle and bearing (calculateEndXYZ on the first hole with its key).
void editHoleLength(HoleStore& points, std::size_t position, double length);

// The hole at `position` takes the type as typed, empty included.
void editHoleType(HoleStore& points, std::size_t position, std::string_view type);

}  // namespace pelta
