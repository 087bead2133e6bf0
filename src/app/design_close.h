#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/form.h"

namespace pelta {

class Controller;

// One file of the design to hand over: what it holds, its name and its text.
struct DesignFile {
  std::string what;  // "holes", "drawings", "monitoring points"
  std::string name;
  std::string text;
};

// The design as files that keep every part of it: the holes as the store keeps them
// (20 fields a hole, measurements included; a hole file that Choose File reads back),
// "<stem>.csv"; the drawing file, "<stem>.pdw"; the monitoring points, a line
// "name,X,Y,limit" each as --monitor takes them, "<stem>_monitoring_points.txt". Only
// the parts the design holds, in that order.
std::vector<DesignFile> designFiles(const AppState& state, std::string_view stem);
// The stems: "PELTA_DESIGN_<stamp>" for the user's own files and
// "pelta2d-recovery-<stamp>" for the files written when no one can be asked.
std::string designFilesStem(std::chrono::system_clock::time_point now);
std::string recoveryFilesStem(std::chrono::system_clock::time_point now);

inline constexpr std::string_view kDesignNotSavedFormID = "designNotSavedPopup";
inline constexpr std::string_view kSaveToFilesButton = "Save to Files";
inline constexpr std::string_view kCloseWithoutSavingButton = "Close Without Saving";

// What the close question asks when the store refused the design for `reason`.
Form designNotSavedForm(const std::string& reason);

enum class CloseAnswer { Close, Stay };

// The window is asked to close (its close button, Quit): the design is saved. When the
// store refuses it, the user is told why and chooses: "Save to Files" hands each file
// of the design to a save dialog of its own, and the program ends once every one is
// written (a file not written asks again, for the files still unsaved); "Close Without
// Saving" ends it; "Cancel" keeps the window open. An empty design, or one the
// start-up question has not yet offered back, closes at once.
CloseAnswer closeDesign(Controller& controller);

// The program is ending on a request no one can answer (a signal): the design is
// saved; when the store refuses it, its files are written into the first of `folders`
// that takes them all, as recovery files, and their paths go to standard error, a line
// each, after a line with the reason. Returns the paths written.
std::vector<std::string> endUnattended(Controller& controller,
                                       std::span<const std::string> folders);

}  // namespace pelta
