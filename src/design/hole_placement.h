#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "design/field_checks.h"
#include "model/hole_store.h"

namespace pelta {

// What addHole makes a hole from. Texts are views: a pattern makes many holes from
// the same texts.
struct NewHole {
  bool useCustomHoleID = false;
  std::string_view entityName;
  std::string_view holeID;  // taken when useCustomHoleID is set
  double startXLocation = 0;
  double startYLocation = 0;
  double startZLocation = 0;
  double diameter = 0;
  std::string_view type;
  double length = 0;
  double angle = 0;
  double bearing = 0;
};

// The blast name a placed hole joins: the name trimmed, or "undefined" when it holds
// nothing but blanks.
std::string_view placedBlastName(std::string_view entityName);

// The hole addHole appends to a list of `holesBefore` holes: a start hole with no
// delay, the toe placed from collar, length, angle and bearing (a toe coordinate that
// comes out as not-a-number takes the collar's), and a length, angle or bearing that
// is not a number stored as 0. Without a custom ID the hole is numbered
// `holesBefore` + 1, counted over all blasts.
BlastHole makeHole(const NewHole& hole, std::size_t holesBefore);

// Appends the hole made from `hole` at the end of the list.
void addHole(HoleStore& points, const NewHole& hole);

// The entries of the add-hole dialog, as the dialog reads them (numbers from the
// start of their text, not-a-number when there is none); also what the dialog
// remembers. The member names are those of the remembered settings object.
struct AddHoleEntries {
  std::string blastName;
  bool useCustomHoleID = false;
  std::string customHoleID;
  double elevation = 0;
  double diameter = 115;
  std::string type = "Production";
  double length = 0;
  double angle = 0;
  double bearing = 0;

  bool operator==(const AddHoleEntries&) const = default;
};

// The add-hole dialog's checks in the order they run.
std::span<const FieldCheck<AddHoleEntries>> addHoleChecks();

// "Confirm" on the add-hole dialog: the first refused entry, or nothing when the hole
// may be added. After the table, in dialog order: a blast name the hole files or tie
// keys cannot carry; with a custom hole ID, one that is empty, that the files or keys
// cannot carry, or that the blast already has in `points`; a type the files cannot
// carry.
std::optional<FieldRefusal> checkAddHole(const AddHoleEntries& entries, const HoleStore& points);

// The hole the confirmed dialog adds at the collar position (x, y).
NewHole newHoleFromEntries(const AddHoleEntries& entries, double x, double y);

// The entries of the add-pattern dialog, as the dialog reads them: decimal numbers
// from the start of their text, rows and holes per row as the whole number at the
// start of theirs; not-a-number when a text does not begin with one. Also what the
// dialog remembers (the offset as its text was typed).
struct AddPatternEntries {
  std::string blastName;
  bool nameTypeIsNumerical = true;
  double rowOrientation = 90;  // the bearing along which each row runs
  double x = 0;                // the first hole's collar
  double y = 0;
  double z = 100;  // every hole's collar elevation
  double diameter = 115;
  std::string type = "Production";
  double angle = 0;
  double bearing = 180;  // every hole's drilling direction
  double length = 6.2;
  std::string offsetText = "0.5";
  double offset = 0.5;  // of the spacing, every second row shifted along the row
  double burden = 3;    // between rows
  double spacing = 3.3;
  double rows = 6;
  double holesPerRow = 10;

  bool operator==(const AddPatternEntries&) const = default;
};

// The add-pattern dialog's checks in the order they run.
std::span<const FieldCheck<AddPatternEntries>> addPatternChecks();

// "Confirm" on the add-pattern dialog: the first refused entry (the table, then a
// blast name or type that the hole files or tie keys cannot carry), or nothing.
std::optional<FieldRefusal> checkAddPattern(const AddPatternEntries& entries);

// The most holes one pattern may hold.
inline constexpr double kMostPatternHoles = 1'000'000;

// Rows times holes per row, checked before a hole is laid out: refused with the count
// when above kMostPatternHoles, or when there would be no hole at all.
std::optional<FieldRefusal> patternSizeRefusal(const AddPatternEntries& entries);

// The holes of a pattern of checked entries, row by row from the start point, for a
// list that holds `holesBefore` holes: numbered on from that count, or named by row
// letters and the place in the row (A1, A2, ..., B1, ...).
HoleList layOutPattern(const AddPatternEntries& pattern, std::size_t holesBefore);

// Appends the pattern's holes to the list in one change.
void addPattern(HoleStore& points, const AddPatternEntries& pattern);

// The row letters after `letters`: A ... Z, AA ... AZ, BA ... ZZ, AAA, ...
std::string incrementLetter(std::string_view letters);

}  // namespace pelta
