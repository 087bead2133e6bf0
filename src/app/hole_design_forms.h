#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/dialog_settings.h"
#include "app/form.h"
#include "design/hole_placement.h"
#include "view/view_state.h"

namespace pelta {

// The add-hole and add-pattern dialogs as forms. Their field ids are the member names
// of the settings objects the dialogs remember, so an edit list names them alike.

inline constexpr std::string_view kAddHoleFormID = "addHolePopup";
inline constexpr std::string_view kAddPatternFormID = "addPatternPopup";

// What the add-hole dialog shows when it opens: each remembered member of the stored
// settings, the default where one is missing (the blast name: `blastNameValue`).
AddHoleEntries rememberedAddHoleEntries(const DialogSettings& stored,
                                        std::string_view blastNameValue);
// The same for the add-pattern dialog, whose start point comes from `start`.
AddPatternEntries rememberedAddPatternEntries(const DialogSettings& stored,
                                              std::string_view blastNameValue,
                                              const PlanPoint& start);

// "Add a hole to the Pattern?" showing `shown`.
Form addHoleForm(const AddHoleEntries& shown);
// The entries of a confirmed addHoleForm, read as the dialog reads them.
AddHoleEntries addHoleEntriesFromAnswer(const FormAnswer& answer);
// The settings object the dialog remembers, written anew: the blast name and custom ID
// as typed, the numbers as read.
DialogSettings addHoleSettings(const AddHoleEntries& entries);

// "Add a Pattern?" showing `shown`, its start point included.
Form addPatternForm(const AddPatternEntries& shown);
AddPatternEntries addPatternEntriesFromAnswer(const FormAnswer& answer);
// The settings object the dialog remembers, written anew, the start point and the
// offset's text included.
DialogSettings addPatternSettings(const AddPatternEntries& entries);

// A click's position as the dialogs that open at a click offer it: rounded to
// millimetres.
PlanPoint clickToMillimetre(const PlanPoint& click);
// The pattern dialog's start point for a click.
PlanPoint patternStartFromClick(const PlanPoint& click);

}  // namespace pelta
