#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace pelta {

// Reads the JSON text of an edit list into `list`. Returns why it cannot be read: a
// malformed text is the list's own error, "the edit list is not valid JSON: " and
// where reading stopped; a number beyond the range of a double (1e400) is refused as
// the edit holding it, "edit N (op): the number 1e400 in the member "x" is too large
// to hold", as no field takes a value it could stand for.
std::optional<std::string> readEditListJson(std::string_view text, nlohmann::json& list);

// What an exception of the JSON library says, without its "[json.exception...] " tag.
std::string jsonExceptionText(const std::exception& error);

}  // namespace pelta
