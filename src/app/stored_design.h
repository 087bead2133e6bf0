#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/design_store.h"
#include "formats/hole_csv.h"
#include "model/blast_hole.h"
#include "model/drawing_store.h"
#include "model/monitor_store.h"

namespace pelta {

class Controller;

// A design read from the texts the store keeps: every ill-formed UTF-8 sequence
// replaced by U+FFFD first, as the hole file reader does, and what could not be read
// counted.
struct StoredDesign {
  HoleList holes;
  DrawingStores drawings;
  std::vector<MonitorPoint> monitors;
  SkippedHoleLines skippedHoles;  // hole lines left out, by reason
  std::size_t linesNotUtf8 = 0;   // lines of any part that held bytes not UTF-8
};
StoredDesign readStoredDesign(const StoredDesignTexts& texts);

inline constexpr std::string_view kStoredLinesNotReadTitle = "Saved Design Not Fully Read";

// What the user is told before a stored design is put in place when some of its lines
// could not be read (counted by reason, as "No Holes Read" counts them) or held bytes
// that are not UTF-8; nothing when every line read as it was.
std::optional<std::string> storedLinesNotReadText(const StoredDesign& read);

inline constexpr std::string_view kNoPreviousDesignTitle = "No Previous Design";

// "Recover the previous design": the design the start-up question's Cancel set aside
// is read from the store (the user told first of lines that could not be read) and
// added to the design as one command that can be undone (RecoverDesignCommand). The
// button is no longer offered while that recovery stands.
void recoverPreviousDesign(Controller& controller);

}  // namespace pelta
