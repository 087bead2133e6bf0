#pragma once

#include "app/app_state.h"
#include "app/controller.h"
#include "app/file_loading.h"
#include "model/key_value_store.h"
#include "support/fake_ui.h"

namespace pelta {

// A fixture sets its design up directly, as the start-up restore does: outside the
// commands, so nothing of it can be undone.
inline HoleStore& holesOf(AppState& state) { return DesignAccess::design(state).points; }
inline DrawingStores& drawingsOf(AppState& state) { return DesignAccess::design(state).drawings; }
inline MonitorStore& monitorsOf(AppState& state) { return DesignAccess::design(state).monitors; }
inline AppState& stateOf(Controller& controller) { return controller.toolContext().state(); }
inline HoleStore& holesOf(Controller& controller) { return holesOf(stateOf(controller)); }
inline DrawingStores& drawingsOf(Controller& controller) { return drawingsOf(stateOf(controller)); }

// A controller with a scripted UI, not started up: for the flows that a file, a button
// or a dialog starts, which carry out their edits as commands.
struct CoreFixture {
  testing::FakeUi ui;
  MemoryKeyValueStore store;
  Controller controller{ui, store};
  AppState& state = stateOf(controller);

  CoreFixture() = default;
  CoreFixture(const CoreFixture&) = delete;
  CoreFixture& operator=(const CoreFixture&) = delete;
  ToolContext tool() { return controller.toolContext(); }
  LoadOutcome upload(std::string_view name, std::string_view bytes) {
    ToolContext context = tool();
    return handleFileUpload(context, name, bytes);
  }
};

}  // namespace pelta
