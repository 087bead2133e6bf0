/*
 * Gets the design out another way when the store refuses it at shut-down. closeDesign asks the
 * user with a form and hands each file to its own save dialog. endUnattended writes the files into
 * folders through writeFiles, with no one to ask, and reports the paths as diagnostics. Both first
 * stop the pending resize save and try the store through saveAtClose. designFiles adds a file only
 * for each part the design holds, so an empty design yields no files and closes at once.
 */
#include "app/design_close.h"

#include <filesystem>
#include <fstream>

#include "app/controller.h"
#include "app/user_store.h"
#include "formats/drawing_file.h"
#include "formats/hole_csv.h"
#include "formats/monitor_text.h"
#include "model/time_stamp.h"

namespace pelta {

// Example: stem "S" with holes and monitors but no drawings gives "S.csv", then
// "S_monitoring_points.txt"; the order holes, drawings, monitors is kept.
std::vector<DesignFile> designFiles(const AppState& state, std::string_view stem) {
  std::vector<DesignFile> files;
  const std::string name(stem);
  if (!state.points.empty()) {
    files.push_back({"holes", name + ".csv", holeListStoreText(state.points)});
  }
  if (state.drawings.vertexCount() > 0) {
    files.push_back({"drawings", name + ".pdw", drawingStoreText(state.drawings)});
  }
  if (!state.monitors.empty()) {
    files.push_back(
        {"monitoring points", name + "_monitoring_points.txt", monitorStoreText(state.monitors)});
  }
  return files;
}

std::string designFilesStem(std::chrono::system_clock::time_point now) {
  return "PELTA_DESIGN_" + fileNameStamp(now);
}

std::string recoveryFilesStem(std::chrono::system_clock::time_point now) {
  return "pelta2d-recovery-" + fileNameStamp(now);
}

Form designNotSavedForm(const std::string& reason) {
  return Form{.id = std::string(kDesignNotSavedFormID),
              .title = std::string(kDesignNotSavedTitle),
              .fields = {helpLine("designNotSaved",
                                  "The design could not be saved for the next start (" + reason +
                                      ").\n\nSave its holes, drawings and monitoring points to "
                                      "files of your choice before Pelta 2D closes, close "
                                      "without them, or cancel to keep working.")},
              .confirmText = std::string(kSaveToFilesButton),
              .moreConfirmTexts = {std::string(kCloseWithoutSavingButton)},
              .cancelText = "Cancel"};
}

namespace {

// The shut-down save, without a word when the store refuses.
CloseSave saveAtClose(Controller& controller) {
  // Stopping the timer first leaves no delayed resize save pending once the close has written the
  // design.
  controller.ui().stopTimer(TimerKind::ResizeSave);
  return controller.designStore().saveDesignAtClose(controller.state());
}

// Writes each file into `folder`, whole or not at all: a part written beside the
// target first, then renamed over it. False, with the reason, at the first that fails.
bool writeFiles(const std::filesystem::path& folder, const std::vector<DesignFile>& files,
                std::vector<std::string>& written, std::string& reason) {
  namespace fs = std::filesystem;
  for (const DesignFile& file : files) {
    const fs::path target = folder / file.name;
    fs::path part = target;
    part += ".part";
    std::error_code error;
    {
      // The stream's state is checked only after close, so a failed open, write or final flush all
      // land in the one test below.
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out.write(file.text.data(), static_cast<std::streamsize>(file.text.size()));
      out.close();
      if (!out) {
        reason = "cannot write " + part.string();
        fs::remove(part, error);
        return false;
      }
    }
    // The rename replaces any existing target, so the target holds either its old content or the
    // whole new text, never a partial one.
    fs::rename(part, target, error);
    if (error) {
      reason = "cannot write " + target.string() + ": " + error.message();
      fs::remove(part, error);
      return false;
    }
    // The caller needs these paths to remove a folder's files when a later file in the same folder
    // fails.
    written.push_back(target.string());
  }
  return true;
}

}  // namespace

CloseAnswer closeDesign(Controller& controller) {
  const CloseSave save = saveAtClose(controller);
  if (save.saved) return CloseAnswer::Close;
  // Nothing of the design can be lost: whatever the store holds stays there.
  std::vector<DesignFile> files =
      designFiles(controller.state(), designFilesStem(controller.now()));
  if (files.empty()) return CloseAnswer::Close;
  UiPort& ui = controller.ui();
  const Form question = designNotSavedForm(save.reason);
  // A dismissed form gives no answer and ends the loop with Stay; "Save to Files" falls through to
  // the save dialogs.
  while (const std::optional<FormAnswer> answer = ui.askForm(question)) {
    if (answer->button() == kCloseWithoutSavingButton) return CloseAnswer::Close;
    // Saved files leave the front of the list, and a refused or cancelled dialog stops the loop.
    // Example: with three files, saving the holes and then cancelling the drawings leaves drawings
    // and monitors, and the question is asked again for those two.
    while (!files.empty() && ui.saveFileAs("Save the " + files.front().what, files.front().name,
                                           files.front().text)) {
      files.erase(files.begin());
    }
    if (files.empty()) return CloseAnswer::Close;
  }
  return CloseAnswer::Stay;
}

std::vector<std::string> endUnattended(Controller& controller,
                                       std::span<const std::string> folders) {
  const CloseSave save = saveAtClose(controller);
  if (save.saved) return {};
  const std::vector<DesignFile> files =
      designFiles(controller.state(), recoveryFilesStem(controller.now()));
  if (files.empty()) return {};
  UiPort& ui = controller.ui();
  std::string failures;
  for (const std::string& folder : folders) {
    std::vector<std::string> written;
    std::string reason;
    // The first folder that takes every file wins; later folders are not tried.
    if (writeFiles(folder, files, written, reason)) {
      ui.writeDiagnostic("pelta2d: the design could not be saved in the store (" + save.reason +
                         "); it was written to these recovery files:");
      for (const std::string& path : written) ui.writeDiagnostic("pelta2d: " + path);
      return written;
    }
    // Files of a folder that did not take them all are not left half a design.
    std::error_code error;
    // Removal errors are ignored here; the failure is still recorded below and the next folder is
    // tried.
    for (const std::string& path : written) std::filesystem::remove(path, error);
    // Reasons from each folder join as "first; second" for the final message.
    failures += (failures.empty() ? "" : "; ") + reason;
  }
  ui.writeDiagnostic("pelta2d: the design could not be saved in the store (" + save.reason +
                     ") nor written to a recovery file (" + failures + "); it is lost");
  return {};
}

}  // namespace pelta
