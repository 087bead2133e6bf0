#pragma once

#include <string>
#include <string_view>

namespace pelta {

// Decodes bytes as UTF-8 the way a browser's text decoder does: a leading byte order
// mark is dropped and every ill-formed sequence becomes U+FFFD, so everything the
// program holds afterwards is valid UTF-8.
std::string decodeUtf8Text(std::string_view bytes);

}  // namespace pelta

namespace pelta {

// `text` without the white space at its start and end (ASCII white space, no-break
// space, the Unicode space separators and line separators, BOM).
std::string_view trimWhiteSpace(std::string_view text);

}  // namespace pelta
