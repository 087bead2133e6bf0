/*
 * Accepts an address only when one of four scheme prefixes is followed by an ASCII letter, digit
 * or underscore.
 */
#include "app/external_address.h"

namespace pelta {

namespace {
bool isWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
}  // namespace

bool isAllowedExternalAddress(std::string_view address) {
  for (std::string_view scheme : {"mailto:", "tel:", "http://", "https://"}) {
    // The size test keeps the character read after the scheme in range.
    if (address.size() > scheme.size() && address.starts_with(scheme) &&
        isWordCharacter(address[scheme.size()])) {
      return true;
    }
  }
  return false;
}

}  // namespace pelta
