#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/ui_port.h"
#include "model/key_value_store.h"

namespace pelta {

class Controller;

// The design between runs: the hole list under "peltaDataPoints" and the drawings
// under "pdwData" in the user's store. The design is saved at three moments only:
// by refreshPoints (the holes), once a window resize has settled, and at shut-down
// (the holes, then the drawings); at start-up it is offered back.
inline constexpr std::string_view kHolesStoreKey = "peltaDataPoints";
inline constexpr std::string_view kDrawingsStoreKey = "pdwData";
inline constexpr std::string_view kRestoreQuestion =
    "Do you want to pick up from where you left off?\n\n"
    "Press OK to continue or Cancel to start fresh.";
// A resize saves once its last event is this old, so that dragging the window's edge
// writes the design once.
inline constexpr int kResizeSaveDelayMilliseconds = 300;
// Play speed slider: its upper end once the list holds more than 1000 holes, and
// otherwise.
inline constexpr double kPlaySpeedMaximumLargeBlast = 50;
inline constexpr double kPlaySpeedMaximum = 15;
inline constexpr std::size_t kLargeBlastHoles = 1000;

// The drawings' part of the stored design (app/drawings_store_text.cpp): the drawing
// text of the stores (the drawing file's rows, whose text fields need no escaping of
// the store's), merging a stored text back into them (which centres the view on the
// drawings), and a count that moves with every change.
std::string drawingsStoreText(const AppState& state);
void readDrawingsStoreText(AppState& state, std::string_view text);
std::uint64_t drawingsRevision(const AppState& state);

// Writes the design to the user's store and remembers what it last wrote. A write the
// store refuses shows the user one message and changes nothing in memory.
//
// No save happens before the start-up check (checkStoredData) has run: until the user
// has answered, the stored design is the only copy.
class DesignStore {
 public:
  DesignStore(KeyValueStore& store, UiPort& ui) : store_(store), ui_(ui) {}

  KeyValueStore& store() { return store_; }

  // `saveHolesToStore`: the hole list text under "peltaDataPoints". Returns whether
  // it was stored.
  bool saveHolesToStore(const AppState& state);
  // `saveDrawingsToStore`: the drawing text under "pdwData".
  bool saveDrawingsToStore(const AppState& state);
  // The holes, then the drawings, as one transaction: the shut-down save.
  bool saveDesignToStore(const AppState& state);
  // The resize save: writes, in one transaction, only what changed since it was last
  // saved (or read back); nothing when neither changed.
  bool saveDesignIfChanged(const AppState& state);

  // The stored texts; nothing for an absent or empty key. A key that cannot be read
  // reads as nothing, and the design is then not saved over it until there is
  // something to save.
  std::optional<std::string> storedHoles();
  std::optional<std::string> storedDrawings();
  // Tells the user, once, that a stored text could not be read.
  void reportUnreadDesign();

  // The design in memory is now what the store holds.
  void holesMatchStore(const AppState& state) { savedHoles_ = state.points.revision(); }
  void drawingsMatchStore(const AppState& state) { savedDrawings_ = drawingsRevision(state); }
  // The start-up check has run; saves may now go ahead.
  void startSaving() { saving_ = true; }

  // Writes the hole list text and returns what the store now holds; nothing when it
  // was not stored.
  std::optional<std::string> writeHoles(const AppState& state);

 private:
  std::optional<std::string> storedText(std::string_view key, bool& unread);
  // False when nothing was written because saving has not started or the store
  // refused; `writtenHoleText` then stays as it was.
  bool write(const AppState& state, bool holes, bool drawings,
             std::string* writtenHoleText = nullptr);

  KeyValueStore& store_;
  UiPort& ui_;
  bool saving_ = false;
  std::optional<std::uint64_t> savedHoles_;
  std::optional<std::uint64_t> savedDrawings_;
  // A design key that could not be read is not overwritten with an empty design.
  bool holesUnread_ = false;
  bool drawingsUnread_ = false;
  std::string readError_;
};

// `refreshPoints`: saves the hole list, sets the play speed slider's upper end (50
// above 1000 holes, else 15), and reads the list back as the stored text gives it:
// each hole becomes the record its stored line reads back as (length, angle and
// bearing derived afresh from collar and toe), and a hole the reader would skip
// leaves the list. Holes that read back as they are keep their handles. When the
// save fails nothing is read back: the list is kept as it is (the user has been
// told). The controller runs it inside the command that asks for it, so that what the
// read-back changes is part of that command, and refreshes once afterwards.
void refreshPoints(AppState& state, DesignStore& store, UiPort& ui);

// `checkStoredData`: the start-up check. When the store holds saved holes or
// drawings, asks kRestoreQuestion: OK restores the holes (loadHolesFromStore), then
// the drawings (loadDrawingsFromStore); Cancel removes the saved holes only
// (clearLoadedData). Both redraw.
void checkStoredData(Controller& controller);

}  // namespace pelta
