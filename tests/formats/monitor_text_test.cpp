/*
 * Tests monitor point text: one comma-separated line per point, read back equal to the store, with
 * lines that cannot be placed dropped.
 */
#include "formats/monitor_text.h"

#include <gtest/gtest.h>

namespace pelta {
namespace {

using Points = std::vector<MonitorPoint>;

TEST(MonitorText, WritesOneLinePerPointAndReadsItBack) {
  MonitorStore store;
  store.add({"House 7", 476010.25, 6952000.1, 5});
  store.add({"Seismograph", -0.5, 1e-7, 12.5});
  const std::string text = monitorStoreText(store);
  EXPECT_EQ(text, "House 7,476010.25,6952000.1,5\nSeismograph,-0.5,1e-7,12.5\n");
  EXPECT_EQ(readMonitorText(text), store.points());
  EXPECT_EQ(monitorStoreText(MonitorStore()), "");
  EXPECT_TRUE(readMonitorText("").empty());
}

TEST(MonitorText, SkipsLinesThatCouldNotBePlaced) {
  const std::string text =
      "A,1,2,10\r\n"
      "short,1,2\n"
      "long,1,2,3,4\n"
      "word,x,2,10\n"
      "zero,1,2,0\n"
      "infinite,inf,2,10\n"
      "A,5,5,10\n"
      ",1,2,10\n"
      "B,3,4,7.5";
  // Only the first A and the unterminated B remain: a wrong field count, a non-number, a zero or
  // infinite last field, a repeated name or an empty name each drops its line, while \r\n still
  // ends a line.
  EXPECT_EQ(readMonitorText(text), (Points{{"A", 1, 2, 10}, {"B", 3, 4, 7.5}}));
}

}  // namespace
}  // namespace pelta
