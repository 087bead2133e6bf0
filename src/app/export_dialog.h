#pragma once

#include <string>
#include <string_view>

namespace pelta {

// What an export dialog's "Confirm" leads to: an error message to show (the dialog's
// first refused entry; nothing is written) or a text file to hand to the user.
struct DialogError {
  std::string title;
  std::string text;
  std::string button;

  bool operator==(const DialogError&) const = default;
};

struct ExportFile {
  std::string fileName;
  std::string text;  // UTF-8
};

inline constexpr std::string_view kFileNameErrorTitle = "File Name is Null or Invalid";
inline constexpr std::string_view kFileNameErrorButton = "Error";
// The button of error messages that name none of their own.
inline constexpr std::string_view kErrorButton = "OK";

}  // namespace pelta
