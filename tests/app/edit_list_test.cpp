/*
 * Drives applyEditList through a Controller holding three holes, with two small edit functions
 * registered in an operation table. Each test passes a JSON edit list and checks the returned
 * reason: nullopt when every edit applied, otherwise a text naming the first refused edit by its
 * 1-based position and operation. Holes are addressed by keys of the form blast:::ID, and a key
 * held twice resolves to its first hole.
 */
#include "app/edit_list.h"

#include <gtest/gtest.h>

#include "app/controller.h"
#include "model/key_value_store.h"
#include "support/design_access.h"
#include "support/fake_ui.h"
#include "support/hole_builder.h"

namespace pelta {
namespace {

using testing::FakeUi;
using testing::hole;

// A small edit as tools write theirs: read every member, refuse the unknown, then act.
void renameEdit(Controller& controller, EditMembers& members) {
  HoleStore& points = holesOf(controller);
  const std::size_t at = members.hole("hole", points);
  const std::optional<std::string> name = members.fieldText("name");
  const bool shout = members.flag("shout").value_or(false);
  // Refusing unread members before the modify below is what leaves the holes untouched when an
  // edit carries an unknown member, as the last test checks.
  members.refuseUnread();
  // An empty text counts as no name; the thrown reason reaches the caller prefixed with the edit's
  // position and operation.
  if (!name || name->empty()) throw EditRefused("Invalid Name: Please enter a name.");
  points.modify(at, [&](BlastHole& h) { h.holeID = shout ? *name + "!" : *name; });
}

void listEdit(Controller& controller, EditMembers& members) {
  HoleStore& points = holesOf(controller);
  // An empty array is refused inside holes() itself, before any shift; by defaults to 1 when
  // absent.
  const std::vector<std::size_t> picked = members.holes("holes", points);
  const double by = members.number("by").value_or(1);
  members.refuseUnread();
  for (const std::size_t i : picked) {
    points.modify(i, [&](BlastHole& h) { h.startXLocation += by; });
  }
}

// This order is the order of the names listed when an operation is unknown: one of rename, shift.
constexpr EditOperation kOperations[] = {{"rename", &renameEdit}, {"shift", &listEdit}};

struct EditListTest : ::testing::Test {
  FakeUi ui;
  MemoryKeyValueStore store;
  Controller controller{ui, store};

  EditListTest() {
    holesOf(controller).append(hole("B", "1").at(0, 0));
    holesOf(controller).append(hole("B", "2").at(5, 0));
    // Index 2 repeats index 0's key, so edits by B:::1 must reach index 0 and leave this copy
    // alone.
    holesOf(controller).append(hole("B", "1").at(9, 9));  // a later copy of B:::1
  }
  std::optional<std::string> apply(std::string_view json) {
    return applyEditList(controller, json, kOperations);
  }
  std::string id(std::size_t i) { return std::string(controller.state().points[i].holeID.view()); }
};

TEST_F(EditListTest, EditsApplyInOrderToTheFirstHoleWithTheKey) {
  // The second edit's key B:::7 exists only after the first edit renamed index 0, so its success
  // shows the edits run in list order; the number 8.5 becomes the text 8.5 and shout adds the
  // bang.
  EXPECT_EQ(apply(R"([{"op": "rename", "hole": "B:::1", "name": "7"},
                      {"op": "rename", "hole": "B:::7", "name": 8.5, "shout": true}])"),
            std::nullopt);
  EXPECT_EQ(id(0), "8.5!");
  EXPECT_EQ(id(2), "1");
}

TEST_F(EditListTest, NumbersReachTheFieldAsTheirShortestText) {
  const std::pair<const char*, const char*> cases[] = {
      {"25", "25"},
      {"-3", "-3"},
      {"6.2", "6.2"},
      {"1e-7", "1e-7"},
      {"\"12.50m\"", "12.50m"},
      // The extremes as a number field shows them: what it reads back is the number.
      {"1e308", "1e+308"},
      {"-0", "0"},
      {"-0.0", "0"},
      {"1e-400", "0"},
      {"18446744073709551615", "18446744073709551615"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"99999999999999999999999", "1e+23"}};
  // Integers up to the 64-bit limits come through as written, while 99999999999999999999999 is
  // past them and reaches the field as the double's shortest text 1e+23; -0 and the underflowing
  // 1e-400 both read back as 0.
  for (const auto& [json, text] : cases) {
    ASSERT_EQ(apply(std::string(R"([{"op": "rename", "hole": "B:::2", "name": )") + json + "}]"),
              std::nullopt);
    EXPECT_EQ(id(1), text) << json;
    // Restores the ID so the next case can address B:::2 again.
    holesOf(controller).modify(1, [](BlastHole& h) { h.holeID = "2"; });
  }
}

TEST_F(EditListTest, TheFirstRefusedEditIsNamedAndStopsTheList) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"op": "rename", "hole": "B:::9", "name": "x"}])",
       "edit 1 (rename): no hole has the key \"B:::9\""},
      {R"([{"op": "shift", "holes": ["B:::2"]}, {"op": "rename", "hole": "B:::2", "name": ""}])",
       "edit 2 (rename): Invalid Name: Please enter a name."},
      {R"([{"op": "rename", "hole": "B:::2", "name": {"a": 1}}])",
       "edit 1 (rename): the member \"name\" must be a number or a text"},
      {R"([{"op": "rename", "hole": "B:::2", "name": "x", "shout": "yes"}])",
       "edit 1 (rename): the member \"shout\" must be true or false"},
      {R"([{"op": "rename", "hole": "B:::2", "nmae": "x"}])",
       "edit 1 (rename): unknown member \"nmae\""},
      {R"([{"op": "shift", "holes": []}])",
       "edit 1 (shift): the member \"holes\" must name at least one hole"},
      {R"([{"op": "tie"}])", "edit 1 (tie): unknown operation (one of rename, shift)"},
      {R"([{"hole": "B:::2"}])", "edit 1: the member \"op\" must name the operation"},
      {R"([[1]])", "edit 1: an edit must be a JSON object"},
      {R"({"op": "rename"})", "the edit list must be a JSON array of edits"},
  };
  // All cases share one fixture, and only the second changes anything: it shifts hole 1 from x 5
  // to 6 by the default step of 1 before its rename is refused.
  for (const auto& [json, reason] : cases) EXPECT_EQ(apply(json), reason) << json;
  // The shift before the refused rename was applied; the rename was not.
  EXPECT_EQ(controller.state().points[1].startXLocation, 6);
  EXPECT_EQ(id(1), "2");
}

// A number beyond a double stops the reader; it is refused as part of its edit.
TEST_F(EditListTest, ANumberTooLargeToHoldIsRefusedInItsEdit) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"op": "shift", "holes": ["B:::2"], "by": 1e400}])",
       "edit 1 (shift): the number 1e400 in the member \"by\" is too large to hold"},
      {R"([{"op": "shift", "holes": ["B:::2"]}, {"op": "rename", "name": -2E+999}])",
       "edit 2 (rename): the number -2E+999 in the member \"name\" is too large to hold"},
      {R"([{"by": 1e400, "op": "shift"}])",
       "edit 1: the number 1e400 in the member \"by\" is too large to hold"},
      {R"([{"op": "shift", "holes": [{"x": [1e400]}]}])",
       "edit 1 (shift): the number 1e400 in the member \"holes\" is too large to hold"},
      {R"([{"op": "shift"}, 1e400])", "edit 2: an edit must be a JSON object"},
      {R"([[1e400]])", "edit 1: an edit must be a JSON object"},
      {R"({"op": 1e400})", "the edit list must be a JSON array of edits"},
      {"1e400", "the edit list must be a JSON array of edits"},
  };
  // The reader stops at the first too-large number, so an edit whose op comes after it is named by
  // position alone, and a number nested inside holes is charged to that member.
  for (const auto& [json, reason] : cases) EXPECT_EQ(apply(json), reason) << json;
  // The shift in the second case never ran, so the whole list is read before any edit of it runs.
  EXPECT_EQ(controller.state().points[1].startXLocation, 5) << "no edit of a list unread";
}

TEST_F(EditListTest, AMalformedListSaysWhereReadingStopped) {
  const std::optional<std::string> reason = apply("[{\"op\": \"rename\",\n  \"hole\": }]");
  ASSERT_TRUE(reason);
  EXPECT_EQ(reason->rfind("the edit list is not valid JSON: ", 0), 0U) << *reason;
  EXPECT_NE(reason->find("line 2"), std::string::npos) << *reason;
}

TEST_F(EditListTest, AnUnknownMemberIsRefusedBeforeAnythingChanges) {
  EXPECT_TRUE(apply(R"([{"op": "shift", "holes": ["B:::2"], "by": 3, "extra": 1}])"));
  EXPECT_EQ(controller.state().points[1].startXLocation, 5);
}

}  // namespace
}  // namespace pelta
