#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/blast_hole.h"

namespace pelta {

inline constexpr std::string_view kIREDESNamespace = "http://www.iredes.org/xml";
inline constexpr std::string_view kIREDESDrillRigNamespace = "http://www.iredes.org/xml/DrillRig";

// What the trailer's IR:ChkSum carries.
enum class IREDESChecksum {
  CRC32,  // the CRC-32/JAMCRC of the document written with "0" in its place
  Zero,   // "0": the document as built, before any checksum is put in
  None,   // an empty element, <IR:ChkSum />: the plan carries no checksum
};

inline constexpr std::string_view kIREDESChecksumNames[] = {"CRC32", "ZERO", "NONE"};
std::string_view iredesChecksumName(IREDESChecksum type);
std::optional<IREDESChecksum> iredesChecksumFromName(std::string_view name);

struct IREDESPlan {
  std::string planID;
  std::string siteID;
  // The dialog's two switches. Both on (the default) write no per-hole options. Hole
  // options on with measure while drilling off give every hole <MwdOn>0</MwdOn> after
  // DrillBitDia; with hole options off no hole carries options, so the measure while
  // drilling switch has no effect then.
  bool holeOptions = true;
  bool mwdOn = true;
  IREDESChecksum checksum = IREDESChecksum::CRC32;
  // The local date and time stamped into the three date elements, as made by
  // iredesTimeStamp.
  std::string timeStamp;
};

// True when hole ID `a` comes before hole ID `b` in the user's collation.
using HoleIDLess = std::function<bool(std::string_view a, std::string_view b)>;

// Positions in the hole list, in the order the plan lists the holes.
using HoleOrder = std::vector<std::size_t>;

// The holes of all blasts by hole ID with `less`; equal IDs keep their list order.
HoleOrder holeOrderByID(const HoleList& points, const HoleIDLess& less);

// The drill plan document with the holes in `order`, which holds every position of
// the hole list once (std::invalid_argument otherwise). Texts are escaped so that the
// document stays well-formed. Lines end with "\n" except the last, the root end tag.
std::string convertPointsToIREDESXML(const HoleList& points, const IREDESPlan& plan,
                                     std::span<const std::size_t> order);

// The same with the holes sorted by holeOrderByID.
std::string convertPointsToIREDESXML(const HoleList& points, const IREDESPlan& plan,
                                     const HoleIDLess& less);

// The IREDES checksum: CRC-32/JAMCRC (reflected polynomial 0xEDB88320, start
// 0xFFFFFFFF, no final inversion) over the low byte of each UTF-16 code unit of the
// UTF-8 `text`. For ASCII text that is the CRC of its bytes.
std::uint32_t crc32(std::string_view text);

// The local date and time as yyyy-mm-ddThh:mm:ss, all zero-padded, no zone.
std::string iredesTimeStamp(std::chrono::system_clock::time_point when);

// The same format from broken-down fields (year, month 1-12, day, hour, minute, second).
std::string iredesTimeStamp(int year, int month, int day, int hour, int minute, int second);

}  // namespace pelta
