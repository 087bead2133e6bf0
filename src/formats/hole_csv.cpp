#include "formats/hole_csv.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/stored_text.h"
#include "formats/text_lines.h"
#include "model/large_block_allocator.h"
#include "model/number_text.h"
#include "model/time_stamp.h"
#include "model/utf8_text.h"

namespace pelta {

namespace {

constexpr std::size_t kMaxFields = 20;
constexpr std::size_t kShortestUsualLine = 32;

// What became of one line.
enum class LineRead { Hole, CoordinateNotNumber, DelayNotNumber };

// Reads `count` consecutive decimal fields that must all be numbers.
bool readNumbers(const std::string_view* fields, std::size_t count, double* out) {
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = readLeadingDecimal(fields[i]);
    if (std::isnan(out[i])) return false;
  }
  return true;
}

void setCollarAndToe(BlastHole& hole, const double* c) {
  hole.startXLocation = c[0];
  hole.startYLocation = c[1];
  hole.startZLocation = c[2];
  hole.endXLocation = c[3];
  hole.endYLocation = c[4];
  hole.endZLocation = c[5];
}

void makeStartHole(BlastHole& hole) {
  hole.fromHoleID = combinedHoleID(hole.entityName, hole.holeID);
  hole.timingDelayMilliseconds = 0;
  hole.colourHexDecimal = "red";
}

// 20 and 14 fields: the full record, or the record without measurements.
LineRead readFullLine(const std::string_view (&f)[kMaxFields], std::size_t count,
                      HoleList& points) {
  double c[6];
  if (!readNumbers(&f[3], 6, c)) return LineRead::CoordinateNotNumber;
  const std::optional<std::int64_t> delay = readLeadingInteger(f[12]);
  if (!delay) return LineRead::DelayNotNumber;
  BlastHole& hole = points.emplace_back();
  hole.entityName = f[0];
  hole.holeID = f[2];
  setCollarAndToe(hole, c);
  hole.holeDiameter = readLeadingDecimal(f[9]);
  hole.holeType = f[10];
  hole.fromHoleID = f[11];
  hole.timingDelayMilliseconds = *delay;
  hole.colourHexDecimal = f[13];
  if (count == 20) {
    hole.measuredLength = readLeadingDecimal(f[14]);
    hole.measuredLengthTimeStamp = f[15];
    hole.measuredMass = readLeadingDecimal(f[16]);
    hole.measuredMassTimeStamp = f[17];
    hole.measuredComment = f[18];
    hole.measuredCommentTimeStamp = f[19];
  }
  deriveHoleGeometry(hole);
  return LineRead::Hole;
}

LineRead readTwelveFieldLine(const std::string_view (&f)[kMaxFields], std::string_view blastName,
                             HoleList& points) {
  double c[6];
  if (!readNumbers(&f[1], 6, c)) return LineRead::CoordinateNotNumber;
  const std::optional<std::int64_t> delay = readLeadingInteger(f[10]);
  if (!delay) return LineRead::DelayNotNumber;
  BlastHole& hole = points.emplace_back();
  hole.entityName = blastName;
  hole.holeID = f[0];
  setCollarAndToe(hole, c);
  hole.holeDiameter = readLeadingDecimal(f[7]);
  hole.holeType = f[8];
  // A plain hole ID names a hole of the same blast.
  hole.fromHoleID = f[9].find(kKeySeparator) != std::string_view::npos
                        ? std::string(f[9])
                        : combinedHoleID(blastName, f[9]);
  hole.timingDelayMilliseconds = *delay;
  hole.colourHexDecimal = f[11];
  deriveHoleGeometry(hole);
  return LineRead::Hole;
}

// 9 and 7 fields: collar and toe, with diameter and type in the 9-field layout.
LineRead readCollarToeLine(const std::string_view (&f)[kMaxFields], std::size_t count,
                           std::string_view blastName, HoleList& points) {
  double c[6];
  if (!readNumbers(&f[1], 6, c)) return LineRead::CoordinateNotNumber;
  BlastHole& hole = points.emplace_back();
  hole.entityName = blastName;
  hole.holeID = f[0];
  setCollarAndToe(hole, c);
  if (count == 9) {
    hole.holeDiameter = readLeadingDecimal(f[7]);
    hole.holeType = f[8];
  }
  makeStartHole(hole);
  deriveHoleGeometry(hole);
  return LineRead::Hole;
}

// 4 fields: a collar point, drawn as a dummy hole; its geometry is set to 0, not derived.
LineRead readCollarLine(const std::string_view (&f)[kMaxFields], std::string_view blastName,
                        HoleList& points) {
  double c[6];
  if (!readNumbers(&f[1], 3, c)) return LineRead::CoordinateNotNumber;
  c[3] = c[0];
  c[4] = c[1];
  c[5] = c[2];
  BlastHole& hole = points.emplace_back();
  hole.entityName = blastName;
  hole.holeID = f[0];
  setCollarAndToe(hole, c);
  makeStartHole(hole);
  return LineRead::Hole;
}

void appendNumberField(std::string& out, double value) {
  out.push_back(',');
  appendNumberText(out, value);
}

// The first 14 columns shared by the hole files and the stored hole list. Text fields
// go through `text(out, field)`, which decides how a comma or line break is written.
template <typename AppendText>
void appendHoleColumns(std::string& out, const BlastHole& h, AppendText&& text) {
  const auto textAfterComma = [&](std::string_view field) {
    out.push_back(',');
    text(out, field);
  };
  text(out, h.entityName);
  textAfterComma(h.entityType);
  textAfterComma(h.holeID);
  appendNumberField(out, h.startXLocation);
  appendNumberField(out, h.startYLocation);
  appendNumberField(out, h.startZLocation);
  appendNumberField(out, h.endXLocation);
  appendNumberField(out, h.endYLocation);
  appendNumberField(out, h.endZLocation);
  appendNumberField(out, h.holeDiameter);
  textAfterComma(h.holeType);
  textAfterComma(h.fromHoleID);
  out.push_back(',');
  appendIntegerText(out, h.timingDelayMilliseconds);
  textAfterComma(h.colourHexDecimal);
}

template <typename AppendText>
void appendMeasurementColumns(std::string& out, const BlastHole& h, AppendText&& text) {
  const auto textAfterComma = [&](std::string_view field) {
    out.push_back(',');
    text(out, field);
  };
  appendNumberField(out, h.measuredLength);
  textAfterComma(h.measuredLengthTimeStamp);
  appendNumberField(out, h.measuredMass);
  textAfterComma(h.measuredMassTimeStamp);
  textAfterComma(h.measuredComment);
  textAfterComma(h.measuredCommentTimeStamp);
}

}  // namespace

void appendCsvTextField(std::string& out, std::string_view text) {
  if (findAnyOf(text, ",\n\r") == std::string_view::npos) {
    out += text;
    return;
  }
  for (char c : text) {
    if (c == ',') {
      out.push_back(';');
    } else if (c == '\n' || c == '\r') {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
}

std::size_t readHoleCSV(std::string_view text, std::string_view blastName, HoleList& points,
                        SkippedHoleLines* skipped) {
  // A byte order mark where files were joined, or a carriage return inside a field,
  // would stay in a blast name, an ID or a key and not come back the same from the
  // written file; they are dropped wherever they stand.
  if (const std::optional<std::string> clean = withoutByteOrderMarksAndCarriageReturns(text)) {
    return readHoleCSV(*clean, blastName, points, skipped);
  }
  // The store's escaped text (a design saved to a file as the store keeps it) gives its
  // text fields back as they were.
  if (const StoreTextRows stored = storeTextRows(text); stored.escaped) {
    const std::size_t first = points.size();
    const std::size_t read = readHoleCSV(stored.rows, blastName, points, skipped);
    for (std::size_t i = first; i < points.size(); ++i) {
      BlastHole& h = points[i];
      for (CompactString* field :
           {&h.entityName, &h.holeID, &h.holeType, &h.fromHoleID, &h.colourHexDecimal,
            &h.measuredLengthTimeStamp, &h.measuredMassTimeStamp, &h.measuredComment,
            &h.measuredCommentTimeStamp}) {
        unescapeStoreField(*field);
      }
    }
    return read;
  }
  const std::size_t before = points.size();
  // Room for one hole a line, but never more than a realistic line length allows, so
  // that a large file of junk cannot reserve a huge list.
  const std::size_t lines = countLines(text);
  points.reserve(before + std::min(lines, text.size() / kShortestUsualLine + 1));
  SkippedHoleLines counts;
  forEachLineFields<kMaxFields>(
      text, [&](const std::string_view(&fields)[kMaxFields], std::size_t count) {
        LineRead line = LineRead::Hole;
        switch (count) {
          case 20:
          case 14:
            line = readFullLine(fields, count, points);
            break;
          case 12:
            line = readTwelveFieldLine(fields, blastName, points);
            break;
          case 9:
          case 7:
            line = readCollarToeLine(fields, count, blastName, points);
            break;
          case 4:
            line = readCollarLine(fields, blastName, points);
            break;
          default:
            // No layout has this many fields; a blank line holds nothing to skip.
            if (count > 1 || !fields[0].empty()) ++counts.wrongFieldCount;
            break;
        }
        if (line == LineRead::CoordinateNotNumber) ++counts.coordinateNotNumber;
        if (line == LineRead::DelayNotNumber) ++counts.delayNotNumber;
      });
  if (skipped) *skipped = counts;
  if (points.capacity() > 2 * points.size() + 1024) points.shrink_to_fit();
  return points.size() - before;
}

bool hasLineWithFieldCount(std::string_view text, std::size_t fieldCount) {
  bool found = false;
  forEachLineFields<kMaxFields>(text,
                                [&](const std::string_view(&)[kMaxFields], std::size_t count) {
                                  if (count == fieldCount) found = true;
                                });
  return found;
}

std::string convertPointsTo14ColumnCSV(const HoleList& points) {
  std::string out;
  out.reserve(points.size() * 120);
  for (const BlastHole& h : points) {
    appendHoleColumns(out, h, appendCsvTextField);
    out.push_back('\n');
  }
  return out;
}

std::string convertPointsToAllDataCSV(const HoleList& points) {
  std::string out =
      "entityName,entityType,holeID,startXLocation,startYLocation,startZLocation,endXLocation,"
      "endYLocation,endZLocation,holeDiameter,holeType,fromHoleID,timingDelayMilliseconds,"
      "colourHexDecimal,holeLengthCalculated,holeAngle,holeBearing,initiationTime,"
      "measuredLength,measuredLengthTimeStamp,measuredMass,measuredMassTimeStamp,"
      "measuredComment,measuredCommentTimeStamp\n";
  out.reserve(out.size() + points.size() * 220);
  for (const BlastHole& h : points) {
    appendHoleColumns(out, h, appendCsvTextField);
    appendNumberField(out, h.holeLengthCalculated);
    appendNumberField(out, h.holeAngle);
    appendNumberField(out, h.holeBearing);
    out.push_back(',');
    if (h.holeTime) {
      appendIntegerText(out, *h.holeTime);
    } else {
      out += "null";
    }
    appendMeasurementColumns(out, h, appendCsvTextField);
    out.push_back('\n');
  }
  return out;
}

std::string convertPointsToActualDataCSV(const HoleList& points) {
  std::string out =
      "entityName,entityType,holeID,measuredLength,measuredLengthTimeStamp,measuredMass,"
      "measuredMassTimeStamp,measuredComment,measuredCommentTimeStamp\n";
  out.reserve(out.size() + points.size() * 100);
  for (const BlastHole& h : points) {
    appendCsvTextField(out, h.entityName);
    out.push_back(',');
    appendCsvTextField(out, h.entityType);
    out.push_back(',');
    appendCsvTextField(out, h.holeID);
    appendMeasurementColumns(out, h, appendCsvTextField);
    out.push_back('\n');
  }
  return out;
}

namespace {

// More than the stored hole list text takes: the text fields, escaped, and the longest
// number texts.
std::size_t storeTextBound(const HoleList& points) {
  constexpr std::size_t kNumbersAndCommas = 10 * 26 + 20;
  std::size_t bytes = 0;
  for (const BlastHole& h : points) {
    bytes += kNumbersAndCommas +
             2 * (h.entityName.size() + h.entityType.size() + h.holeID.size() + h.holeType.size() +
                  h.fromHoleID.size() + h.colourHexDecimal.size() +
                  h.measuredLengthTimeStamp.size() + h.measuredMassTimeStamp.size() +
                  h.measuredComment.size() + h.measuredCommentTimeStamp.size());
  }
  return bytes;
}

}  // namespace

std::string holeListStoreText(const HoleList& points) {
  return makeStoreText([&points](std::string& out, StoreTextFields& fields) {
    reserveLargeText(out, out.size() + storeTextBound(points));
    const auto text = [&fields](std::string& to, std::string_view field) {
      fields.append(to, field);
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i > 0) out.push_back('\n');
      appendHoleColumns(out, points[i], text);
      appendMeasurementColumns(out, points[i], text);
      out.push_back('\n');
    }
  });
}

std::size_t readHoleListStoreText(std::string_view text, HoleList& points,
                                  SkippedHoleLines* skipped) {
  return readHoleCSV(text, "", points, skipped);
}

namespace {

// Whether a text field comes back from the stored text as it is without help: no
// comma or line break (escaped), no backslash (the escape), no byte order mark or
// carriage return (dropped by the reader).
bool plainStoredField(std::string_view text) {
  return findAnyOf(text, ",\n\r\\\xEF") == std::string_view::npos;
}

// A number that its shortest text gives back bit for bit, with nothing the reader
// skips the record for.
bool plainStoredNumber(double value) {
  return std::isfinite(value) && !(value == 0 && std::signbit(value));
}

// Whether the record's stored line reads back as derived afresh from the record itself:
// then only the derived fields, the kind and the firing time can differ.
bool readsBackAsDerived(const BlastHole& h) {
  for (const double value :
       {h.startXLocation, h.startYLocation, h.startZLocation, h.endXLocation, h.endYLocation,
        h.endZLocation, h.holeDiameter, h.measuredLength, h.measuredMass}) {
    if (!plainStoredNumber(value)) return false;
  }
  for (const CompactString* text :
       {&h.entityName, &h.holeID, &h.holeType, &h.fromHoleID, &h.colourHexDecimal,
        &h.measuredLengthTimeStamp, &h.measuredMassTimeStamp, &h.measuredComment,
        &h.measuredCommentTimeStamp}) {
    if (!plainStoredField(*text)) return false;
  }
  return true;
}

}  // namespace

std::optional<BlastHole> storedHoleReadBack(const BlastHole& hole) {
  if (readsBackAsDerived(hole)) {
    BlastHole read = hole;
    read.entityType = "hole";
    read.holeTime.reset();
    deriveHoleGeometry(read);
    return read;
  }
  HoleList one;
  one.push_back(hole);
  HoleList read;
  readHoleListStoreText(holeListStoreText(one), read);
  if (read.empty()) return std::nullopt;
  return std::move(read.front());
}

bool readsBackUnchanged(const BlastHole& hole) {
  if (!readsBackAsDerived(hole)) {
    std::optional<BlastHole> read = storedHoleReadBack(hole);
    if (!read) return false;
    read->holeTime = hole.holeTime;
    return sameRecord(*read, hole);
  }
  const HoleGeometry derived =
      calculateHoleGeometry({hole.startXLocation, hole.startYLocation, hole.startZLocation},
                            {hole.endXLocation, hole.endYLocation, hole.endZLocation});
  // Compared as stored, bit for bit where it matters: a derived value that is not a
  // number reads back as itself.
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  return hole.entityType == "hole" &&
         same(derived.holeLengthCalculated, hole.holeLengthCalculated) &&
         same(derived.holeAngle, hole.holeAngle) && same(derived.holeBearing, hole.holeBearing);
}

std::string holesFileName(std::chrono::system_clock::time_point when) {
  return "PELTA14_" + fileNameStamp(when) + ".csv";
}

std::string allDataFileName(std::chrono::system_clock::time_point when) {
  return "PELTA_ALL_output_" + fileNameStamp(when) + ".csv";
}

std::string measuredDataFileName(std::chrono::system_clock::time_point when) {
  return "PELTA_MEASURED_output_" + fileNameStamp(when) + ".csv";
}

}  // namespace pelta
