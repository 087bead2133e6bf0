/*
 * Builds the IREDES drill plan document as one string, and gives the helpers it needs: the hole
 * order by ID, the checksum and the date stamp. DocumentLines appends tags to the caller's string
 * with depth-based indentation. The plan header is written twice, once under the root and once
 * under DrillPosPlan, followed by a fixed local coordinate system and then one Hole element per
 * hole in the given order. When a CRC32 checksum is chosen, the finished text is written with "0"
 * in the checksum element, hashed, and the digits replace that "0".
 */
#include "formats/iredes_xml.h"

#include <algorithm>
#include <boost/crc.hpp>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "model/number_text.h"
#include "model/utf8_text.h"

namespace pelta {

namespace {

// Goes into the comment line written after the XML declaration.
constexpr std::string_view kWebPage = "https://pelta2d.app";

// Element text as XML can carry it: the markup characters become references, and
// the few characters XML 1.0 does not allow at all (C0 controls other than tab,
// line feed and carriage return; U+FFFE, U+FFFF) become U+FFFD.
void appendEscapedText(std::string& out, std::string_view text) {
  // Only element content passes through here, never attribute values, so quotes are left as they
  // are.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        out += "&amp;";
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      default:
        break;
    }
    if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      out += "\xEF\xBF\xBD";
    } else if (byte == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' &&
               (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
      out += "\xEF\xBF\xBD";
      i += 2;
    } else {
      out.push_back(c);
    }
  }
}

// Writes the document one line per tag, two spaces of indentation per depth.
class DocumentLines {
 public:
  // Keeps a reference to `out`, so that string must outlive the writer; every method appends to
  // it.
  explicit DocumentLines(std::string& out) : out_(out) {}

  void open(int depth, std::string_view name, std::string_view attributes = {}) {
    startTag(depth, name, attributes);
    out_.push_back('\n');
  }
  void close(int depth, std::string_view name) {
    indent(depth);
    endTag(name);
    out_.push_back('\n');
  }
  void empty(int depth, std::string_view name) {
    indent(depth);
    out_.push_back('<');
    out_ += name;
    out_ += " />\n";
  }
  // An element with text that is written as it stands (numbers, fixed texts).
  void plain(int depth, std::string_view name, std::string_view text,
             std::string_view attributes = {}) {
    startTag(depth, name, attributes);
    out_ += text;
    endTag(name);
    out_.push_back('\n');
  }
  void number(int depth, std::string_view name, double value) {
    startTag(depth, name, {});
    appendNumberText(out_, value);
    endTag(name);
    out_.push_back('\n');
  }
  // An element with text from the user or the holes.
  void text(int depth, std::string_view name, std::string_view text, std::string_view suffix = {}) {
    startTag(depth, name, {});
    appendEscapedText(out_, text);
    out_ += suffix;
    endTag(name);
    out_.push_back('\n');
  }

 private:
  // Depth 3 gives six spaces.
  void indent(int depth) { out_.append(static_cast<std::size_t>(depth) * 2, ' '); }
  void startTag(int depth, std::string_view name, std::string_view attributes) {
    indent(depth);
    out_.push_back('<');
    out_ += name;
    out_ += attributes;
    out_.push_back('>');
  }
  void endTag(std::string_view name) {
    out_ += "</";
    out_ += name;
    out_.push_back('>');
  }

  std::string& out_;
};

// The file header and the plan's identification, written twice in a plan.
void writeHeader(DocumentLines& lines, int depth, const IREDESPlan& plan) {
  lines.open(depth, "IR:GenHead");
  lines.text(depth + 1, "IR:FileCreateDate", plan.timeStamp);
  lines.plain(depth + 1, "IR:IRversion", "V 1.0", " DownwCompat=\"V 1.0\"");
  lines.close(depth, "IR:GenHead");
  lines.text(depth, "IR:PlanId", plan.planID);
  lines.text(depth, "IR:PlanName", plan.planID);
  lines.plain(depth, "IR:Comment", "Notes");
  lines.text(depth, "IR:Project", plan.siteID, "(Site)");
  lines.text(depth, "IR:WorkOrder", plan.siteID, "(WorkOrder)");
}

// Writes one column of the transform with 1.000 at row `one`; calling it for 0, 1 and 2 gives the
// first three columns of the identity matrix, with w always 0.000. For example, `one` = 1 writes
// 0.000, 1.000, 0.000, 0.000.
void writeMatrixColumn(DocumentLines& lines, int one) {
  constexpr std::string_view names[] = {"IR:x", "IR:y", "IR:z", "IR:w"};
  lines.open(5, "IR:Col");
  for (int i = 0; i < 4; ++i) lines.plain(6, names[i], i == one ? "1.000" : "0.000");
  lines.close(5, "IR:Col");
}

// With easting 500 and northing 2000, PointX is 2000 and PointY is 500.
void writePoint(DocumentLines& lines, std::string_view name, double easting, double northing,
                double elevation) {
  // The rig's X axis is the northing, its Y axis the easting.
  lines.open(3, name);
  lines.number(4, "IR:PointX", northing);
  lines.number(4, "IR:PointY", easting);
  lines.number(4, "IR:PointZ", elevation);
  lines.close(3, name);
}

void writeHole(DocumentLines& lines, const BlastHole& hole, const IREDESPlan& plan) {
  // The trimmed ID fills both HoleId and HoleName.
  const std::string_view id = trimWhiteSpace(hole.holeID);
  lines.open(2, "Hole");
  lines.text(3, "HoleId", id);
  lines.text(3, "HoleName", id);
  writePoint(lines, "StartPoint", hole.startXLocation, hole.startYLocation, hole.startZLocation);
  writePoint(lines, "EndPoint", hole.endXLocation, hole.endYLocation, hole.endZLocation);
  lines.text(3, "TypeOfHole", trimWhiteSpace(hole.holeType));
  lines.number(3, "DrillBitDia", hole.holeDiameter);
  // MwdOn is written only when hole options are on and measure while drilling is off.
  if (plan.holeOptions && !plan.mwdOn) lines.plain(3, "MwdOn", "0");
  lines.close(2, "Hole");
}

}  // namespace

// Relies on the enum's order matching kIREDESChecksumNames: CRC32, then ZERO, then NONE.
std::string_view iredesChecksumName(IREDESChecksum type) {
  return kIREDESChecksumNames[static_cast<std::size_t>(type)];
}

// The match is exact and case-sensitive, so "crc32" gives nothing.
std::optional<IREDESChecksum> iredesChecksumFromName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kIREDESChecksumNames); ++i) {
    if (kIREDESChecksumNames[i] == name) return static_cast<IREDESChecksum>(i);
  }
  return std::nullopt;
}

std::uint32_t crc32(std::string_view text) {
  // CRC-32 with no final inversion (JAMCRC).
  boost::crc_optimal<32, 0x04C11DB7, 0xFFFFFFFF, 0, true, true> crc;
  std::size_t i = 0;
  while (i < text.size()) {
    // An ASCII byte is its own code unit.
    const auto otherBytes =
        std::find_if(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    const auto asciiEnd = static_cast<std::size_t>(otherBytes - text.begin());
    crc.process_bytes(text.data() + i, asciiEnd - i);
    // Other characters through their UTF-16 code units, of which only the low byte
    // counts. A run of non-ASCII bytes holds whole UTF-8 sequences, as no sequence
    // contains an ASCII byte.
    std::size_t end = asciiEnd;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
    // For example, a two-byte UTF-8 character at U+00E9 becomes one code unit, and only its low
    // byte 0xE9 is fed. A character above U+FFFF becomes two surrogate units, each adding its low
    // byte.
    forEachUtf16CodeUnit(text.substr(asciiEnd, end - asciiEnd), [&](char16_t unit) {
      crc.process_byte(static_cast<unsigned char>(unit));
    });
    i = end;
  }
  return crc.checksum();
}

std::string iredesTimeStamp(int year, int month, int day, int hour, int minute, int second) {
  // Large enough even for int fields far outside their usual widths, so snprintf never truncates a
  // normal stamp.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return buf;
}

std::string iredesTimeStamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  // Uses POSIX localtime_r. tm_year counts from 1900 and tm_mon from 0, hence the offsets below.
  localtime_r(&seconds, &local);
  return iredesTimeStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min, local.tm_sec);
}

HoleOrder holeOrderByID(const HoleList& points, const HoleIDLess& less) {
  // Sort positions, not copies of the holes; a stable sort keeps equal IDs in list order.
  HoleOrder order(points.size());
  // For IDs "B", "A", "B", the order becomes 1, 0, 2.
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return less(points[a].holeID.view(), points[b].holeID.view());
  });
  return order;
}

std::string convertPointsToIREDESXML(const HoleList& points, const IREDESPlan& plan,
                                     const HoleIDLess& less) {
  return convertPointsToIREDESXML(points, plan, holeOrderByID(points, less));
}

std::string convertPointsToIREDESXML(const HoleList& points, const IREDESPlan& plan,
                                     std::span<const std::size_t> order) {
  // The first loop rejects a position out of range or one repeated, for example {0, 0, 1}. The
  // size check then rejects an order that leaves a hole out, for example {0, 2} for three holes.
  std::vector<bool> seen(points.size());
  for (const std::size_t index : order) {
    if (index >= points.size() || seen[index]) {
      throw std::invalid_argument("the hole order must hold every hole once");
    }
    seen[index] = true;
  }
  if (order.size() != points.size()) {
    throw std::invalid_argument("the hole order must hold every hole once");
  }

  std::string out;
  // Reserves a rough fixed header size plus a per-hole estimate; going over the estimate only
  // costs a reallocation.
  out.reserve(2048 + points.size() * 420);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<!-- Generated by Pelta - ";
  out += kWebPage;
  out += " -->\n";
  DocumentLines lines(out);
  const std::string rootAttributes =
      " xmlns:IR=\"" + std::string(kIREDESNamespace) +
      "\" IRVersion=\"V 1.0\" IRDownwCompat=\"V 1.0\" DRPPlanDownwCompat=\"V 1.0\""
      " DRPPlanVersion=\"V 1.0\" xmlns=\"" +
      std::string(kIREDESDrillRigNamespace) + "\"";
  lines.open(0, "DRPPlan", rootAttributes);
  writeHeader(lines, 1, plan);
  lines.open(1, "DrillPosPlan", " IRVersion=\"V 1.0\" IRDownwCompat=\"V 1.0\"");
  writeHeader(lines, 2, plan);
  lines.open(2, "PositionData");
  lines.open(3, "Coordsystem");
  lines.plain(4, "IR:CoordSysName", "local");
  lines.open(4, "IR:TMatrix");
  for (int one = 0; one < 3; ++one) writeMatrixColumn(lines, one);
  lines.close(4, "IR:TMatrix");
  lines.plain(4, "IR:CsysType", "L");
  lines.close(3, "Coordsystem");
  lines.empty(3, "PlanIdRef");
  lines.plain(3, "Bearing", "0.000");
  lines.close(2, "PositionData");
  lines.close(1, "DrillPosPlan");
  lines.open(1, "DrillPlan");
  std::string count;
  // The count is the size of the list, which the checks above make equal to the length of the
  // order.
  appendIntegerText(count, static_cast<std::int64_t>(points.size()));
  lines.plain(2, "NumberOfHoles", count);
  for (const std::size_t index : order) writeHole(lines, points[index], plan);
  // `xmlns=""` takes this subtree out of the drill rig default namespace.
  lines.open(2, "EquipmentData", " xmlns=\"\"");
  lines.empty(3, "IR:OptionData");
  lines.close(2, "EquipmentData");
  lines.close(1, "DrillPlan");
  lines.open(1, "IR:GenTrailer");
  lines.text(2, "IR:FileCloseDate", plan.timeStamp);
  if (plan.checksum == IREDESChecksum::None) {
    lines.empty(2, "IR:ChkSum");
  } else {
    lines.plain(2, "IR:ChkSum", "0");
  }
  lines.close(1, "IR:GenTrailer");
  // Written without a trailing line feed, so the document ends on the root end tag.
  out += "</DRPPlan>";

  if (plan.checksum == IREDESChecksum::CRC32) {
    // The checksum covers the document with "0" in its place; then the digits replace it.
    constexpr std::string_view zero = "<IR:ChkSum>0</IR:ChkSum>";
    // Element text is escaped, so hole data cannot form this literal. rfind finds the trailer's
    // element, and `at` points at its "0".
    const std::size_t at = out.rfind(zero) + std::string_view("<IR:ChkSum>").size();
    // The unsigned value is written in decimal in place of the one-character "0", so the document
    // grows by the number of digits less one.
    out.replace(at, 1, std::to_string(crc32(out)));
  }
  return out;
}

}  // namespace pelta
