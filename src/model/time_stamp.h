#pragma once

#include <chrono>
#include <string>

namespace pelta {

// The UTC date and time as yyyymmdd_hhmmss, all zero-padded, for suggested file names.
std::string fileNameStamp(std::chrono::system_clock::time_point when);

}  // namespace pelta
