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

// The design between runs: the hole list under "peltaDataPoints", the drawings under
// "pdwData" and the monitoring points under "peltaMonitorPoints" in the user's store.
// The design is saved at three moments only: by refreshPoints (the holes), once a
// window resize has settled, and at shut-down (the holes, the drawings, the points);
// at start-up it is offered back.
inline constexpr std::string_view kHolesStoreKey = "peltaDataPoints";
inline constexpr std::string_view kDrawingsStoreKey = "pdwData";
inline constexpr std::string_view kMonitorsStoreKey = "peltaMonitorPoints";
// The previous design: what the store held when Cancel answered the start-up question,
// kept so that "Recover the previous design" can bring it back. It stays until the
// design it was recovered into has been saved in full, or until the next Cancel sets
// another design aside in its place.
inline constexpr std::string_view kPreviousHolesStoreKey = "peltaPreviousDataPoints";
inline constexpr std::string_view kPreviousDrawingsStoreKey = "peltaPreviousPdwData";
inline constexpr std::string_view kPreviousMonitorsStoreKey = "peltaPreviousMonitorPoints";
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

// The texts of a design as the store keeps them; nothing for a part it does not hold
// (an absent key, or the empty text).
struct StoredDesignTexts {
  std::optional<std::string> holes;
  std::optional<std::string> drawings;
  std::optional<std::string> monitors;
  bool any() const { return holes || drawings || monitors; }
};

// What the shut-down save did: saved (or nothing to save), or refused and why.
struct CloseSave {
  bool saved = true;
  std::string reason;
};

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
  // The holes, the drawings and the monitoring points, as one transaction: the
  // shut-down save.
  bool saveDesignToStore(const AppState& state);
  // The same without a word to the user when the store refuses: the close asks what to
  // do instead. Before the start-up check has run there is nothing to save (the stored
  // design stays as it is). A store that keeps nothing beyond this run refuses.
  CloseSave saveDesignAtClose(const AppState& state);
  // The resize save: writes, in one transaction, only what changed since it was last
  // saved (or read back); nothing when neither changed.
  bool saveDesignIfChanged(const AppState& state);

  // The stored texts; nothing for an absent or empty key. A key that cannot be read
  // reads as nothing, and the design is then not saved over it until there is
  // something to save.
  std::optional<std::string> storedHoles();
  std::optional<std::string> storedDrawings();
  std::optional<std::string> storedMonitors();
  StoredDesignTexts storedDesign();
  // The previous design's texts, read afresh.
  StoredDesignTexts storedPreviousDesign();
  // Tells the user, once, that a stored text could not be read.
  void reportUnreadDesign();

  // The design in memory is now what the store holds.
  void holesMatchStore(const AppState& state) { savedHoles_ = state.points.revision(); }
  void drawingsMatchStore(const AppState& state) { savedDrawings_ = drawingsRevision(state); }
  void monitorsMatchStore(const AppState& state) { savedMonitors_ = state.monitors.revision(); }
  // The start-up check has run; saves may now go ahead.
  void startSaving() { saving_ = true; }
  // The stored design is not saved over while the design in memory is empty: it could
  // not be read, or could not be set aside.
  void keepStoredDesign() { holesUnread_ = drawingsUnread_ = monitorsUnread_ = true; }
  // The store lasts only as long as this run (the user's store could not be opened):
  // the close then counts the design as not saved, for `reason`.
  void keepsNothing(std::string reason) { keepsNothing_ = std::move(reason); }

  // Cancel at the start-up question: the stored design is copied under the previous
  // design's keys, then the saved holes are removed. When the copy cannot be written
  // nothing is removed, the user is told, and the stored design is kept from being
  // saved over by an empty one.
  void setStoredDesignAside(const StoredDesignTexts& stored);
  // Whether the store holds a previous design, as far as this run knows; found reads
  // the store.
  bool previousDesignStored() const { return previousStored_; }
  void findPreviousDesign();
  // The previous design was recovered into the design (true), or that step undone
  // (false). Once it is recovered and the design is saved in full, the copy goes.
  void previousDesignRecovered(bool recovered);
  // The history stepped over the step `label` (undone: applied false).
  void historyStepped(std::string_view label, bool applied);
  // Whether "Recover the previous design" is offered now.
  bool offersPreviousDesign() const { return previousStored_ && !previousRecovered_; }

  // Writes the hole list text and returns what the store now holds; nothing when it
  // was not stored.
  std::optional<std::string> writeHoles(const AppState& state);

 private:
  std::optional<std::string> storedText(std::string_view key, bool& unread);
  // Which parts a write covers.
  struct Parts {
    bool holes = false;
    bool drawings = false;
    bool monitors = false;
  };
  // False when nothing was written because saving has not started or the store
  // refused (told to the user when `tell`); `writtenHoleText` then stays as it was.
  bool write(const AppState& state, Parts parts, std::string* writtenHoleText = nullptr,
             bool tell = true);
  void showPreviousDesign() { ui_.showPreviousDesign(offersPreviousDesign()); }

  KeyValueStore& store_;
  UiPort& ui_;
  bool saving_ = false;
  std::optional<std::uint64_t> savedHoles_;
  std::optional<std::uint64_t> savedDrawings_;
  std::optional<std::uint64_t> savedMonitors_;
  // A design key that could not be read is not overwritten with an empty design.
  bool holesUnread_ = false;
  bool drawingsUnread_ = false;
  bool monitorsUnread_ = false;
  std::string readError_;
  std::optional<std::string> keepsNothing_;
  bool previousStored_ = false;
  bool previousRecovered_ = false;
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

// `checkStoredData`: the start-up check. When the store holds saved holes, drawings
// or monitoring points, asks kRestoreQuestion: OK restores the holes
// (loadHolesFromStore), then the drawings (loadDrawingsFromStore) and the points,
// after telling the user of any stored line that could not be read; Cancel sets the
// stored design aside as the previous design and removes the saved holes
// (clearLoadedData). Both redraw. When the program ends at the question, which answers
// neither, the store is left exactly as it was and nothing is saved over it.
void checkStoredData(Controller& controller);

}  // namespace pelta
