#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/monitor_store.h"

namespace pelta {

// The monitoring points as the design keeps them: one line per point,
//
//   name,X,Y,PPV limit
//
// numbers in their shortest exact text, every line ending with a line feed, as the
// other stored texts are written (formats/stored_text.h: a name that holds a comma or a
// line break makes the whole text escaped).
std::string monitorStoreText(const MonitorStore& points);

// The points of such a text, in its order. Lines with other than four fields, or whose
// X, Y or limit is not a finite number, or whose limit is not above 0, are skipped, as
// are lines repeating a name read before: what is read can always be placed.
std::vector<MonitorPoint> readMonitorText(std::string_view text);

}  // namespace pelta
