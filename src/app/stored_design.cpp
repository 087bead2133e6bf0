/*
 * Reads the three texts the design store keeps (holes, drawings and monitors) into one design and
 * recovers it through the controller. Before each part is parsed, its ill-formed UTF-8 is
 * replaced, and the lines that held such bytes are added to a single counter.
 * storedLinesNotReadText turns that counter and the skipped hole lines into one warning.
 * recoverPreviousDesign shows the warning, then runs the recovery command, and marks the store's
 * design as recovered only when the command is not refused.
 */
#include "app/stored_design.h"

#include "app/controller.h"
#include "app/export_dialog.h"
#include "app/file_loading.h"
#include "formats/drawing_file.h"
#include "formats/monitor_text.h"
#include "model/utf8_text.h"

namespace pelta {

namespace {

// The text of one part with its ill-formed sequences replaced, their lines counted.
std::string decodedPart(const std::optional<std::string>& text, std::size_t& linesNotUtf8) {
  // An absent part reads as empty text and adds nothing to the count.
  if (!text) return {};
  std::size_t lines = 0;
  std::string decoded = decodeUtf8Text(*text, lines);
  // Adds rather than assigns, so one counter sums the lines of holes, drawings and monitors.
  linesNotUtf8 += lines;
  return decoded;
}

// Example: 1 gives "1 saved line" and 3 gives "3 saved lines".
std::string lineCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " saved line" : " saved lines");
}

}  // namespace

StoredDesign readStoredDesign(const StoredDesignTexts& texts) {
  StoredDesign read;
  readHoleListStoreText(decodedPart(texts.holes, read.linesNotUtf8), read.holes,
                        &read.skippedHoles);
  readDrawingText(decodedPart(texts.drawings, read.linesNotUtf8), read.drawings);
  read.monitors = readMonitorText(decodedPart(texts.monitors, read.linesNotUtf8));
  return read;
}

std::optional<std::string> storedLinesNotReadText(const StoredDesign& read) {
  const std::size_t skipped = read.skippedHoles.total();
  // With no skipped hole and no non-UTF-8 line, the caller shows no warning at all.
  if (skipped == 0 && read.linesNotUtf8 == 0) return std::nullopt;
  std::string text;
  if (skipped > 0) {
    text = lineCount(skipped) +
           (skipped == 1 ? " is not a hole and is" : " are not holes and are") +
           " left out of the design:" + skippedReasonLines(read.skippedHoles);
  }
  if (read.linesNotUtf8 > 0) {
    // When both kinds were counted, each sentence starts on its own line.
    if (!text.empty()) text += "\n";
    text += lineCount(read.linesNotUtf8) + (read.linesNotUtf8 == 1 ? " holds" : " hold") +
            " bytes that are not UTF-8 text; each such sequence is shown as \xEF\xBF\xBD.";
  }
  return text;
}

void recoverPreviousDesign(Controller& controller) {
  DesignStore& design = controller.designStore();
  const StoredDesignTexts stored = design.storedPreviousDesign();
  if (!stored.any()) {
    // Another copy of the program may have taken it.
    design.findPreviousDesign();
    controller.ui().showError(std::string(kNoPreviousDesignTitle),
                              "The store holds no previous design to recover.",
                              std::string(kErrorButton));
    return;
  }
  StoredDesign read = readStoredDesign(stored);
  // The warning is shown before the command runs, so the user hears of unread lines before the
  // design changes.
  if (const std::optional<std::string> damaged = storedLinesNotReadText(read)) {
    controller.ui().showWarning(std::string(kStoredLinesNotReadTitle), *damaged);
  }
  const CommandOutcome outcome = controller.execute(RecoverDesignCommand{
      std::move(read.holes), std::move(read.drawings), std::move(read.monitors)});
  // A refused command leaves the store's recovery flag untouched.
  if (!outcome.refused) design.previousDesignRecovered(true);
}

}  // namespace pelta
