#pragma once

#include <string_view>

namespace pelta {

// Addresses the program hands to the system's default handler: only "mailto:" or
// "tel:", or "http://" or "https://", followed by a word character. Anything else
// (file paths, "javascript:", other schemes) is refused.
bool isAllowedExternalAddress(std::string_view address);

}  // namespace pelta
