#include "app/design_store.h"

#include <vector>

#include "app/controller.h"
#include "app/export_dialog.h"
#include "app/user_store.h"
#include "formats/hole_csv.h"

namespace pelta {

std::optional<std::string> DesignStore::storedText(std::string_view key, bool& unread) {
  std::optional<std::string> text = store_.get(key);
  if (!text && !store_.lastError().empty()) {
    unread = true;
    readError_ = store_.lastError();
  }
  if (text && text->empty()) return std::nullopt;
  return text;
}

void DesignStore::reportUnreadDesign() {
  if (readError_.empty()) return;
  ui_.showError(std::string(kDesignNotReadTitle),
                "The design saved at the last close could not be read (" + readError_ +
                    "). It stays in the store and is not saved over while nothing has been "
                    "loaded or drawn.",
                std::string(kErrorButton));
  readError_.clear();
}

std::optional<std::string> DesignStore::storedHoles() {
  return storedText(kHolesStoreKey, holesUnread_);
}

std::optional<std::string> DesignStore::storedDrawings() {
  return storedText(kDrawingsStoreKey, drawingsUnread_);
}

bool DesignStore::write(const AppState& state, bool holes, bool drawings,
                        std::string* writtenHoleText) {
  if (!saving_) return false;
  std::vector<KeyValue> values;
  std::string holeText;
  std::string drawingText;
  // An unread stored design is kept until there is a design to put in its place.
  if (holes && !(holesUnread_ && state.points.empty())) {
    holeText = holeListStoreText(state.points);
    values.push_back({kHolesStoreKey, holeText});
  } else {
    holes = false;
  }
  if (drawings) drawingText = drawingsStoreText(state);
  if (drawings && !(drawingsUnread_ && drawingText.empty())) {
    values.push_back({kDrawingsStoreKey, drawingText});
  } else {
    drawings = false;
  }
  if (values.empty()) return true;
  if (!writeUserStore(store_, ui_, values, StoredData::Design)) return false;
  if (holes) {
    holesMatchStore(state);
    holesUnread_ = false;
    if (writtenHoleText) *writtenHoleText = std::move(holeText);
  }
  if (drawings) {
    drawingsMatchStore(state);
    drawingsUnread_ = false;
  }
  return true;
}

bool DesignStore::saveHolesToStore(const AppState& state) { return write(state, true, false); }

bool DesignStore::saveDrawingsToStore(const AppState& state) { return write(state, false, true); }

bool DesignStore::saveDesignToStore(const AppState& state) { return write(state, true, true); }

bool DesignStore::saveDesignIfChanged(const AppState& state) {
  return write(state, savedHoles_ != state.points.revision(),
               savedDrawings_ != drawingsRevision(state));
}

std::optional<std::string> DesignStore::writeHoles(const AppState& state) {
  std::string text;
  if (!write(state, true, false, &text)) return std::nullopt;
  return text;
}

namespace {

void setPlaySpeedMaximum(AppState& state, UiPort& ui) {
  PanelSettings& settings = state.settings;
  settings.playSpeedMaximum =
      state.points.size() > kLargeBlastHoles ? kPlaySpeedMaximumLargeBlast : kPlaySpeedMaximum;
  ui.setSliderMaximum("playSpeed", settings.playSpeedMaximum);
  if (settings.playSpeed > settings.playSpeedMaximum) {
    settings.playSpeed = settings.playSpeedMaximum;
    ui.setSliderValue("playSpeed", settings.playSpeed);
  }
}

// The holes of a stored text, as a list of new records.
HoleList readStoredHoles(std::string_view text) {
  HoleList holes;
  readHoleListStoreText(text, holes);
  return holes;
}

// Each hole becomes what its stored record reads back as; the holes the reader would
// skip leave the list. Records that read back as they are stay untouched, handles and
// all, so that a read-back that changes nothing costs a look at each record.
void readBackStoredHoles(HoleStore& points) {
  std::vector<std::size_t> changed;
  HoleList readBack;
  std::vector<std::size_t> skipped;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (readsBackUnchanged(points[i])) continue;
    std::optional<BlastHole> read = storedHoleReadBack(points[i]);
    if (!read) {
      skipped.push_back(i);
      continue;
    }
    read->holeTime = points[i].holeTime;
    changed.push_back(i);
    readBack.push_back(std::move(*read));
  }
  if (!changed.empty()) points.apply(HoleChange::replace(std::move(changed), std::move(readBack)));
  if (!skipped.empty()) points.removeAll(std::move(skipped));
}

}  // namespace

void refreshPoints(AppState& state, DesignStore& store, UiPort& ui) {
  const bool saved = store.saveHolesToStore(state);
  setPlaySpeedMaximum(state, ui);
  // A list whose text was not stored is kept as it is (the user has been told).
  if (!saved || state.points.empty()) return;
  readBackStoredHoles(DesignAccess::design(state).points);
  store.holesMatchStore(state);
}

namespace {

// The restore puts the stored design in place before any step of the history: it is
// where the history starts.
void loadHolesFromStore(Controller& controller, std::string_view text) {
  AppState& state = controller.toolContext().state();
  DesignAccess::design(state).points.appendAll(readStoredHoles(text));
  controller.updateCentroids();
  controller.refresh();
  controller.redraw();
}

void loadDrawingsFromStore(Controller& controller, std::string_view text) {
  readDrawingsStoreText(controller.toolContext().state(), text);
  controller.redraw();
}

void clearLoadedData(Controller& controller) {
  KeyValueStore& store = controller.designStore().store();
  if (!store.remove(kHolesStoreKey)) {
    controller.ui().showError(std::string(kDesignNotSavedTitle),
                              "The saved holes could not be removed (" + store.lastError() +
                                  "). They will be offered again at the next start.",
                              std::string(kErrorButton));
  }
}

}  // namespace

void checkStoredData(Controller& controller) {
  DesignStore& design = controller.designStore();
  const AppState& state = controller.state();
  const std::optional<std::string> holes = design.storedHoles();
  const std::optional<std::string> drawings = design.storedDrawings();
  design.reportUnreadDesign();
  if (holes || drawings) {
    if (controller.ui().confirm(std::string(kRestoreQuestion))) {
      if (holes) loadHolesFromStore(controller, *holes);
      if (drawings) loadDrawingsFromStore(controller, *drawings);
      design.holesMatchStore(state);
      design.drawingsMatchStore(state);
    } else {
      clearLoadedData(controller);
      // The drawings stay stored until the next save writes those in memory.
      design.holesMatchStore(state);
    }
    controller.redraw();
  } else {
    design.holesMatchStore(state);
    design.drawingsMatchStore(state);
  }
  design.startSaving();
}

}  // namespace pelta
