/*
 * Writes the monitoring points as stored text lines and reads such text back into points. Writing
 * goes through makeStoreText, which escapes the names only when one holds a comma or line break.
 * Reading first strips any marker line, then checks each line with the rule that placing a point
 * applies.
 */
#include "formats/monitor_text.h"

#include "formats/stored_text.h"
#include "formats/text_lines.h"
#include "model/number_text.h"

namespace pelta {

std::string monitorStoreText(const MonitorStore& points) {
  return makeStoreText([&points](std::string& out, StoreTextFields& fields) {
    for (const MonitorPoint& point : points) {
      fields.append(out, point.name);
      for (const double value : {point.x, point.y, point.ppvLimit}) {
        out.push_back(',');
        appendNumberText(out, value);
      }
      out.push_back('\n');
    }
  });
}

std::vector<MonitorPoint> readMonitorText(std::string_view text) {
  const StoreTextRows rows = storeTextRows(text);
  MonitorStore read;
  // forEachLineFields<4> reports a count of 5 for longer lines, so the count check drops lines
  // with too many fields as well as too few.
  forEachLineFields<4>(rows.rows, [&](const std::string_view* fields, std::size_t count) {
    if (count != 4) return;
    const std::optional<double> x = readFiniteNumber(fields[1]);
    const std::optional<double> y = readFiniteNumber(fields[2]);
    const std::optional<double> limit = readFiniteNumber(fields[3]);
    if (!x || !y || !limit) return;
    MonitorPoint point{rows.escaped ? unescapeStoreField(fields[0]) : std::string(fields[0]), *x,
                       *y, *limit};
    // The same rules as placing a point, so a text edited by hand reads as a design
    // the program could have made.
    if (monitorPointProblem(point, read)) return;
    read.add(std::move(point));
  });
  return read.points();
}

}  // namespace pelta
