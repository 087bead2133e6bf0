#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace pelta {

// The display toggles along the plan view, by their control ids, in the toggle bar's
// order.
enum class DisplayOption {
  display1,
  display2,
  display2A,
  display3,
  display4,
  display5,
  display5A,
  display6,
  display6A,
  display8,
  display8A,
  display8B,
  display8C,
  display9,
  display10,
  display11,
  display12,
  display13,
  display14,
  display15,
};
inline constexpr std::size_t kDisplayOptionCount = 20;

// One display toggle: everything the window, the scene and the batch command know of it.
struct DisplayOptionInfo {
  DisplayOption option;
  std::string_view id;       // control id: "display2A"
  std::string_view toolTip;  // "Hole Diameter", which also names what it shows
  std::string_view symbol;   // the toggle's face, UTF-8
  bool onAtStart;
};

// Every display option, in the toggle bar's order: row i is the option numbered i.
std::span<const DisplayOptionInfo> displayOptionTable();

// The option with this control id, or nothing.
const DisplayOptionInfo* findDisplayOption(std::string_view id);

// Which display options are on, addressed by option.
class DisplayOptions {
 public:
  // The start states of the toggle bar: only the hole IDs.
  DisplayOptions();
  // Every option off.
  static DisplayOptions none();

  bool operator[](DisplayOption option) const { return on_[static_cast<std::size_t>(option)]; }
  bool& operator[](DisplayOption option) { return on_[static_cast<std::size_t>(option)]; }
  bool operator==(const DisplayOptions&) const = default;

 private:
  struct AllOff {};
  explicit DisplayOptions(AllOff) {}
  std::array<bool, kDisplayOptionCount> on_{};
};

}  // namespace pelta
