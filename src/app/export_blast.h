#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/export_dialog.h"
#include "app/form.h"
#include "model/blast_hole.h"

namespace pelta {

// Which blast a drill plan holds. A drill rig tells holes apart by their IDs alone, so
// a design of several blasts (which may each have an A1) is exported one blast at a
// time, or whole only while no hole ID repeats. The AQM and IREDES dialogs offer the
// choice as a drop-down list when the design holds more than one blast.

inline constexpr std::string_view kExportBlastFieldID = "exportBlast";
inline constexpr std::string_view kExportBlastLabel = "Blast";
inline constexpr std::string_view kAllBlastsChoice = "All blasts";
inline constexpr std::string_view kRepeatedHoleIDTitle = "Repeated Hole ID";

// The blast names of the hole list, in order of their first hole.
std::vector<std::string> blastNamesOf(const HoleList& points);

// The blast a drill-plan dialog opens on: all blasts (nothing) while that is allowed,
// so that a design that exported whole still does; the first hole's blast when hole IDs
// repeat across a design of several blasts.
std::optional<std::string> defaultExportBlast(const HoleList& points);

// The "Blast" list for the blasts of a design: each blast in order, then "All blasts",
// on `chosen` (nothing: all blasts). Nothing for a design of one blast or none: its
// dialog stays as it was.
std::optional<FormField> exportBlastField(std::span<const std::string> blasts,
                                          const std::optional<std::string>& chosen);

// The blast chosen in a confirmed dialog's list; nothing for "All blasts", and
// nothing when the dialog had no list.
std::optional<std::string> exportBlastFromAnswer(std::span<const std::string> blasts,
                                                 const FormAnswer& answer);

// The holes an export writes: every hole, or the holes of one blast in list order. The
// whole list is referred to, not copied.
class ExportHoles {
 public:
  static ExportHoles every(const HoleList& all) {
    ExportHoles holes;
    holes.all_ = &all;
    return holes;
  }
  static ExportHoles some(HoleList chosen) {
    ExportHoles holes;
    holes.chosen_ = std::move(chosen);
    return holes;
  }
  const HoleList& holes() const { return all_ != nullptr ? *all_ : chosen_; }

 private:
  ExportHoles() = default;
  const HoleList* all_ = nullptr;
  HoleList chosen_;
};

// The holes of `blast` (nothing: all holes). Refused with the message to show: a blast
// the design does not hold, and all blasts of a design of several while a hole ID
// (white space around it aside) repeats, naming the first ID seen twice.
std::variant<DialogError, ExportHoles> exportHoles(const HoleList& points,
                                                   const std::optional<std::string>& blast);

}  // namespace pelta
