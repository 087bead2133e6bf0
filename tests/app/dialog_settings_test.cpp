/*
 * Checks DialogSettings, a JSON object of dialog fields. Its typed getters return a member only
 * when its JSON type fits, and otherwise the caller's default. Any input that is not an object
 * opens as an empty "{}". Setters replace members in place, append new ones and keep unknown ones.
 * readDialogSettings and storeDialogSettings carry that JSON through a store under a fixed name
 * per key, and a refused write returns false with one UI error.
 */
#include "app/dialog_settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/fake_ui.h"
#include "support/scripted_store.h"

namespace pelta {
namespace {

using testing::FakeUi;
using testing::ScriptedStore;

TEST(DialogSettings, ReadsMembersOfTheirTypeAndDefaultsForTheRest) {
  const DialogSettings settings(
      R"({"blastName":"North","useCustomHoleID":true,"elevation":312.5,"rows":4,)"
      R"("holesPerRow":2.0,"diameter":"115","bearing":null,"offset":"1.5",)"
      R"("type":7,"spacing":4.5})");
  EXPECT_EQ(settings.text("blastName", "B"), "North");
  EXPECT_EQ(settings.text("type", "Production"), "Production");  // a number, not a text
  EXPECT_EQ(settings.text("offset", "0"), "1.5");
  EXPECT_TRUE(settings.flag("useCustomHoleID", false));
  EXPECT_TRUE(settings.flag("nameTypeIsNumerical", true));  // missing
  EXPECT_EQ(settings.number("elevation", 0), 312.5);
  EXPECT_EQ(settings.number("rows", 0), 4);
  EXPECT_EQ(settings.number("diameter", 89), 89);   // a text, not a number
  EXPECT_EQ(settings.number("bearing", 180), 180);  // null
  EXPECT_EQ(settings.integer("rows", 1), 4);
  // 2.0 is whole, so integer accepts it even though it was written with a decimal point.
  EXPECT_EQ(settings.integer("holesPerRow", 1), 2);
  EXPECT_EQ(settings.integer("spacing", 1), 1);  // not whole
  // has counts a null member as present, although number treats the same null as absent.
  EXPECT_TRUE(settings.has("bearing"));
  EXPECT_FALSE(settings.has("angle"));
}

TEST(DialogSettings, AnythingButAnObjectOpensWithTheDefaults) {
  // Empty, malformed, truncated, array, string and null inputs all fail to give an object.
  for (const char* stored : {"", "not json", "{\"blastName\":", "[1,2]", "\"North\"", "null"}) {
    const DialogSettings settings{std::string_view(stored)};
    EXPECT_EQ(settings.text("blastName", "default"), "default") << stored;
    // The unusable text is dropped, not echoed back, so the next store writes an empty object.
    EXPECT_EQ(settings.json(), "{}") << stored;
  }
  EXPECT_EQ(DialogSettings().json(), "{}");
}

TEST(DialogSettings, WritesMembersInOrderAndKeepsThoseItDoesNotKnow) {
  // "later" is never set, so it keeps its nested value and its first place. blastName is rewritten
  // where it stands.
  DialogSettings settings(R"({"later":{"x":[1]},"blastName":"old"})");
  settings.setText("blastName", "New, \"quoted\"");
  settings.setFlag("useCustomHoleID", false);
  settings.setNumber("elevation", 100);
  settings.setNumber("diameter", 0.1);
  // Negative zero is written as plain 0.
  settings.setNumber("length", -0.0);
  // NaN is written as null, so reading it back gives the caller's default, 45 below.
  settings.setNumber("angle", std::nan(""));
  settings.setInteger("rows", -3);
  settings.setTexts("columns", {"a", "b"});
  EXPECT_EQ(settings.json(),
            R"({"later":{"x":[1]},"blastName":"New, \"quoted\"","useCustomHoleID":false,)"
            R"("elevation":100,"diameter":0.1,"length":0,"angle":null,"rows":-3,)"
            R"("columns":["a","b"]})");
  const DialogSettings read(settings.json());
  EXPECT_EQ(read.number("angle", 45), 45);
  EXPECT_EQ(read.number("diameter", 0), 0.1);
  EXPECT_EQ(read.texts("columns"), (std::vector<std::optional<std::string>>{"a", "b"}));
}

TEST(DialogSettings, AreReadFromAndStoredUnderTheirKey) {
  ScriptedStore store;
  FakeUi ui;
  EXPECT_EQ(readDialogSettings(store, kAddHoleSettingsKey).json(), "{}");
  DialogSettings settings;
  settings.setText("blastName", "North");
  EXPECT_TRUE(storeDialogSettings(store, ui, kAddHoleSettingsKey, settings));
  // kAddHoleSettingsKey maps to the stored name "savedAddHolePopupSettings".
  EXPECT_EQ(store.get("savedAddHolePopupSettings"), R"({"blastName":"North"})");
  EXPECT_EQ(readDialogSettings(store, kAddHoleSettingsKey).text("blastName", ""), "North");
  store.refuseWrites = "database or disk is full";
  // A refused write reports false, shows exactly one error and leaves nothing under the pattern
  // key.
  EXPECT_FALSE(storeDialogSettings(store, ui, kAddPatternSettingsKey, settings));
  EXPECT_EQ(ui.errors.size(), 1U);
  EXPECT_EQ(store.get("savedAddPatternPopupSettings"), std::nullopt);
}

}  // namespace
}  // namespace pelta
