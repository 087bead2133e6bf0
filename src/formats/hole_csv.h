#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/blast_hole.h"

namespace pelta {

// Lines of a hole file the reader skipped, counted by reason. Blank lines are not
// counted: they hold nothing to read.
struct SkippedHoleLines {
  std::size_t wrongFieldCount = 0;  // a number of fields no layout has
  std::size_t coordinateNotNumber = 0;
  std::size_t delayNotNumber = 0;

  std::size_t total() const { return wrongFieldCount + coordinateNotNumber + delayNotNumber; }
  bool operator==(const SkippedHoleLines&) const = default;
};

// Appends one hole per usable line of a hole file to `points`, in file order, and
// returns how many were appended. Lines of 20, 14, 12, 9, 7 or 4 comma-separated
// fields are read; every other line, and every line whose coordinates (or delay)
// are not numbers, is skipped, and counted in `skipped` when given. Layouts without
// a blast name of their own take `blastName`. Every byte order mark (U+FEFF) and
// every carriage return is dropped first, so a file written from the holes reads back
// to the same holes. A text that the store escaped (holeListStoreText) has its text
// fields unescaped. Firing times are not computed here.
std::size_t readHoleCSV(std::string_view text, std::string_view blastName, HoleList& points,
                        SkippedHoleLines* skipped = nullptr);

// True when at least one line of the text has exactly `fieldCount` comma-separated fields.
bool hasLineWithFieldCount(std::string_view text, std::size_t fieldCount);

// The 14-column hole file, which readHoleCSV takes back.
std::string convertPointsTo14ColumnCSV(const HoleList& points);
// The 24-column all-data report, with a header line.
std::string convertPointsToAllDataCSV(const HoleList& points);
// The 9-column measured-data report, with a header line.
std::string convertPointsToActualDataCSV(const HoleList& points);

// The hole list as the user's store keeps it under "peltaDataPoints": one 20-field
// record per hole in list order (the 14 columns of the hole file, then the six
// measurement fields), a blank line between records and a line feed after the last;
// the empty text for an empty list. Text fields holding a comma or line break are
// escaped as formats/stored_text.h describes.
std::string holeListStoreText(const HoleList& points);
// Appends the holes of a stored hole list text, read as readHoleCSV reads a file
// (with no blast name of the caller's), and undoes the escaping of its text fields.
// Returns how many were appended; the lines skipped are counted in `skipped` when
// given. Firing times are not computed here.
std::size_t readHoleListStoreText(std::string_view text, HoleList& points,
                                  SkippedHoleLines* skipped = nullptr);

// What reading the hole's stored record back gives (holeListStoreText, then
// readHoleListStoreText): the same record with its length, angle and bearing derived
// afresh from collar and toe, and no firing time; nothing when the reader skips the
// record, as it does one whose collar or toe is not a number. Equal to the real round
// trip, which it takes itself for the rare records whose texts or numbers the text
// could change.
std::optional<BlastHole> storedHoleReadBack(const BlastHole& hole);
// Whether the stored record reads back as the hole is, firing time aside: a check
// that copies nothing for the usual record.
bool readsBackUnchanged(const BlastHole& hole);

std::string holesFileName(std::chrono::system_clock::time_point when);
std::string allDataFileName(std::chrono::system_clock::time_point when);
std::string measuredDataFileName(std::chrono::system_clock::time_point when);

// A text field as the comma-separated files can carry it: a comma becomes ";" and a
// line break a space, so one hole stays one line with its columns in place.
void appendCsvTextField(std::string& out, std::string_view text);

}  // namespace pelta
