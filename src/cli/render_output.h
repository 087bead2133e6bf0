#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/surface_types.h"
#include "app/app_state.h"
#include "view/display_options.h"

namespace pelta {

// How the batch command draws the plan view.
struct RenderSettings {
  int width = 1060;
  int height = 792;
  DisplayOptions display;  // only the hole ID unless --show says otherwise
  bool dark = false;
  std::optional<double> scale;      // pixels per metre; the start scale when not given
  std::optional<PlanPoint> centre;  // world point at the middle; where the loads left it otherwise
};

// Each reader returns the value, or the reason the text is refused.
struct RenderSettingError {
  std::string reason;
};

std::optional<RenderSettingError> readSize(std::string_view text, RenderSettings& settings);
std::optional<RenderSettingError> readShow(std::string_view text, RenderSettings& settings);
std::optional<RenderSettingError> readScale(std::string_view text, RenderSettings& settings);
std::optional<RenderSettingError> readCentre(std::string_view text, RenderSettings& settings);

// Puts the plan view where the settings say, as the window's controls would.
void applyRenderSettings(const RenderSettings& settings, AppState& state);

// The batch command has no window: fonts and images need a QGuiApplication, on the
// offscreen platform. The first call starts one when none runs; it stays for the rest
// of the run and is closed at exit, before the statics Qt made while it started (they
// were made first, so they go last).
void ensureGuiApplication();

// The plan view of the state, drawn as the window draws it, as PNG bytes. Starts the
// offscreen platform when no Qt application runs yet. Empty when the image cannot be
// made.
std::string renderPlanViewPng(const AppState& state);

}  // namespace pelta
