#include "app/design_store.h"

#include <array>
#include <vector>

#include "app/controller.h"
#include "app/export_dialog.h"
#include "app/stored_design.h"
#include "app/user_store.h"
#include "formats/hole_csv.h"
#include "formats/monitor_text.h"
#include "view/view_state.h"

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

std::optional<std::string> DesignStore::storedMonitors() {
  return storedText(kMonitorsStoreKey, monitorsUnread_);
}

StoredDesignTexts DesignStore::storedDesign() {
  StoredDesignTexts texts;
  texts.holes = storedHoles();
  texts.drawings = storedDrawings();
  texts.monitors = storedMonitors();
  return texts;
}

StoredDesignTexts DesignStore::storedPreviousDesign() {
  // A copy that cannot be read is no reason to protect the design: it stays as it is.
  bool unread = false;
  StoredDesignTexts texts;
  texts.holes = storedText(kPreviousHolesStoreKey, unread);
  texts.drawings = storedText(kPreviousDrawingsStoreKey, unread);
  texts.monitors = storedText(kPreviousMonitorsStoreKey, unread);
  return texts;
}

void DesignStore::findPreviousDesign() {
  previousStored_ = storedPreviousDesign().any();
  showPreviousDesign();
}

void DesignStore::previousDesignRecovered(bool recovered) {
  previousRecovered_ = recovered;
  showPreviousDesign();
}

void DesignStore::historyStepped(std::string_view label, bool applied) {
  if (label == kRecoverDesignLabel && previousStored_) previousDesignRecovered(applied);
}

void DesignStore::setStoredDesignAside(const StoredDesignTexts& stored) {
  // The values are views: the texts they show must outlive the write.
  const auto text = [](const std::optional<std::string>& part) {
    return part ? std::string_view(*part) : std::string_view();
  };
  const std::array<KeyValue, 3> copy{{
      {kPreviousHolesStoreKey, text(stored.holes)},
      {kPreviousDrawingsStoreKey, text(stored.drawings)},
      {kPreviousMonitorsStoreKey, text(stored.monitors)},
  }};
  if (!store_.setAll(copy)) {
    // Without its copy the saved design is not given up: it stays, and is offered again.
    ui_.showError(std::string(kDesignNotSavedTitle),
                  "The saved design could not be set aside (" + store_.lastError() +
                      "). It stays in the store and is offered again at the next start.",
                  std::string(kErrorButton));
    keepStoredDesign();
    return;
  }
  previousStored_ = true;
  previousRecovered_ = false;
  if (!store_.remove(kHolesStoreKey)) {
    ui_.showError(std::string(kDesignNotSavedTitle),
                  "The saved holes could not be removed (" + store_.lastError() +
                      "). They will be offered again at the next start.",
                  std::string(kErrorButton));
  }
}

bool DesignStore::write(const AppState& state, Parts parts, std::string* writtenHoleText,
                        bool tell) {
  if (!saving_) return false;
  std::vector<KeyValue> values;
  std::string holeText;
  std::string drawingText;
  std::string monitorText;
  // An unread stored design is kept until there is a design to put in its place.
  if (parts.holes && !(holesUnread_ && state.points.empty())) {
    holeText = holeListStoreText(state.points);
    values.push_back({kHolesStoreKey, holeText});
  } else {
    parts.holes = false;
  }
  if (parts.drawings) drawingText = drawingsStoreText(state);
  if (parts.drawings && !(drawingsUnread_ && drawingText.empty())) {
    values.push_back({kDrawingsStoreKey, drawingText});
  } else {
    parts.drawings = false;
  }
  if (parts.monitors && !(monitorsUnread_ && state.monitors.empty())) {
    monitorText = monitorStoreText(state.monitors);
    values.push_back({kMonitorsStoreKey, monitorText});
  } else {
    parts.monitors = false;
  }
  // The copy of the previous design goes once the design it was recovered into is in
  // the store in full, in the same transaction.
  const bool dropPrevious = previousStored_ && previousRecovered_ &&
                            (parts.holes || savedHoles_ == state.points.revision()) &&
                            (parts.drawings || savedDrawings_ == drawingsRevision(state)) &&
                            (parts.monitors || savedMonitors_ == state.monitors.revision());
  if (dropPrevious) {
    for (const std::string_view key :
         {kPreviousHolesStoreKey, kPreviousDrawingsStoreKey, kPreviousMonitorsStoreKey}) {
      values.push_back({key, ""});
    }
  }
  if (values.empty()) return true;
  const bool written =
      tell ? writeUserStore(store_, ui_, values, StoredData::Design) : store_.setAll(values);
  if (!written) return false;
  if (parts.holes) {
    holesMatchStore(state);
    holesUnread_ = false;
    if (writtenHoleText) *writtenHoleText = std::move(holeText);
  }
  if (parts.drawings) {
    drawingsMatchStore(state);
    drawingsUnread_ = false;
  }
  if (parts.monitors) {
    monitorsMatchStore(state);
    monitorsUnread_ = false;
  }
  if (dropPrevious) {
    previousStored_ = false;
    previousRecovered_ = false;
    showPreviousDesign();
  }
  return true;
}

bool DesignStore::saveHolesToStore(const AppState& state) { return write(state, {.holes = true}); }

bool DesignStore::saveDrawingsToStore(const AppState& state) {
  return write(state, {.drawings = true});
}

bool DesignStore::saveDesignToStore(const AppState& state) {
  return write(state, {.holes = true, .drawings = true, .monitors = true});
}

CloseSave DesignStore::saveDesignAtClose(const AppState& state) {
  if (!saving_) return {};
  if (!write(state, {.holes = true, .drawings = true, .monitors = true}, nullptr, false)) {
    const std::string reason = store_.lastError();
    return {false, reason.empty() ? "unknown error" : reason};
  }
  if (keepsNothing_) return {false, *keepsNothing_};
  return {};
}

bool DesignStore::saveDesignIfChanged(const AppState& state) {
  return write(state, {.holes = savedHoles_ != state.points.revision(),
                       .drawings = savedDrawings_ != drawingsRevision(state),
                       .monitors = savedMonitors_ != state.monitors.revision()});
}

std::optional<std::string> DesignStore::writeHoles(const AppState& state) {
  std::string text;
  if (!write(state, {.holes = true}, &text)) return std::nullopt;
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
// where the history starts. The user hears first of what could not be read.
void restoreDesign(Controller& controller, const StoredDesignTexts& stored) {
  StoredDesign read = readStoredDesign(stored);
  if (const std::optional<std::string> damaged = storedLinesNotReadText(read)) {
    controller.ui().showWarning(std::string(kStoredLinesNotReadTitle), *damaged);
  }
  AppState& state = controller.toolContext().state();
  Design& design = DesignAccess::design(state);
  if (stored.holes) {
    // loadHolesFromStore
    design.points.appendAll(std::move(read.holes));
    controller.updateCentroids();
    controller.refresh();
    controller.redraw();
  }
  if (stored.drawings) {
    // loadDrawingsFromStore: the drawings' reader centres the view on them.
    mergeDrawings(design.drawings, read.drawings);
    updateCentroids(state.view, {}, state.drawings);
    controller.redraw();
  }
  for (MonitorPoint& point : read.monitors) design.monitors.add(std::move(point));
}

}  // namespace

void checkStoredData(Controller& controller) {
  DesignStore& design = controller.designStore();
  const AppState& state = controller.state();
  const StoredDesignTexts stored = design.storedDesign();
  design.reportUnreadDesign();
  if (stored.any()) {
    const std::optional<bool> restore = controller.ui().confirmOrEnd(std::string(kRestoreQuestion));
    // The program ends with the question unanswered: the store stays exactly as it was,
    // and as saving never starts, nothing is written over it.
    if (!restore) return;
    if (*restore) {
      restoreDesign(controller, stored);
      design.holesMatchStore(state);
      design.drawingsMatchStore(state);
      design.monitorsMatchStore(state);
    } else {
      // clearLoadedData: the drawings and points stay stored until the next save
      // writes those in memory.
      design.setStoredDesignAside(stored);
      design.holesMatchStore(state);
    }
    controller.redraw();
  } else {
    design.holesMatchStore(state);
    design.drawingsMatchStore(state);
    design.monitorsMatchStore(state);
  }
  design.startSaving();
  design.findPreviousDesign();
}

}  // namespace pelta
