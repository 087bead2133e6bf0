#pragma once

#include <string>
#include <string_view>

namespace pelta::testing {

inline constexpr std::string_view kChecksumStart = "<IR:ChkSum>";
inline constexpr std::string_view kChecksumEnd = "</IR:ChkSum>";

// The text of the plan's IR:ChkSum element, or "(none)" when it has no such element.
inline std::string checksumOf(const std::string& document) {
  const std::size_t start = document.rfind(kChecksumStart);
  if (start == std::string::npos) return "(none)";
  const std::size_t from = start + kChecksumStart.size();
  return document.substr(from, document.find(kChecksumEnd, from) - from);
}

// The plan with "0" as its checksum, as it stood when the checksum was computed.
inline std::string withChecksumZero(std::string document) {
  const std::size_t start = document.rfind(kChecksumStart);
  if (start == std::string::npos) return document;
  const std::size_t from = start + kChecksumStart.size();
  document.replace(from, document.find(kChecksumEnd, from) - from, "0");
  return document;
}

}  // namespace pelta::testing
