/*
 * Reads the batch command's plan-view options into RenderSettings, applies them to the application
 * state and draws the plan view as PNG. Each reader checks all of its text before writing, so a
 * refused option leaves the settings unchanged. Drawing first makes sure an offscreen
 * QGuiApplication exists.
 */
#include "cli/render_output.h"

#include <QByteArray>
#include <QGuiApplication>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/plan_scene.h"
#include "model/number_text.h"
#include "render/plan_image.h"

namespace pelta {

namespace {

constexpr int kLargestSide = 8192;

// At most five characters keep the number small before parsing, and the end-pointer check refuses
// trailing text: "1920" gives 1920, while "1920px", "0" and "9000" are refused.
std::optional<int> readSide(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kLargestSide) return std::nullopt;
  return value;
}

std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Qt's own notices (a missing runtime folder, say) are no business of the batch
// command's output; only its failures are passed on.
void passOnFailures(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "pelta2d-cli: %s\n", message.toLocal8Bit().constData());
  }
}

}  // namespace

void ensureGuiApplication() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) return;
  // Qt keeps using argc and argv for the application's whole life, so they are statics rather than
  // locals.
  static char name[] = "pelta2d-cli";
  static char platformFlag[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, platformFlag, platform, nullptr};
  static int argc = 3;
  // Installed before the application starts, so notices from its start-up are filtered too.
  qInstallMessageHandler(passOnFailures);
  static const std::unique_ptr<QGuiApplication> application =
      std::make_unique<QGuiApplication>(argc, argv);
}

std::optional<RenderSettingError> readSize(std::string_view text, RenderSettings& settings) {
  // The text is split at the first x or X: "1920x1080" gives 1920 and 1080. "1920x" and
  // "1920x1080x2" each leave a side that readSide refuses.
  const std::size_t x = text.find_first_of("xX");
  const std::optional<int> width =
      x == std::string_view::npos ? std::nullopt : readSide(text.substr(0, x));
  const std::optional<int> height =
      x == std::string_view::npos ? std::nullopt : readSide(text.substr(x + 1));
  if (!width || !height) {
    return RenderSettingError{"--size must be WxH, whole numbers of pixels from 1 to " +
                              std::to_string(kLargestSide) + ": " + std::string(text)};
  }
  settings.width = *width;
  settings.height = *height;
  return std::nullopt;
}

std::optional<RenderSettingError> readShow(std::string_view text, RenderSettings& settings) {
  // Starts from nothing shown, so the list replaces the default rather than adding to it. A name
  // given twice is simply set again.
  DisplayOptions display = DisplayOptions::none();
  // An empty list shows no label at all.
  for (std::string_view rest = text; !trimSpaces(text).empty();) {
    const std::size_t comma = rest.find(',');
    const std::string_view id = trimSpaces(rest.substr(0, comma));
    const DisplayOptionInfo* info = findDisplayOption(id);
    if (info == nullptr) {
      return RenderSettingError{"unknown display option in --show: \"" + std::string(id) +
                                "\" (display1, display2, display2A, ... display15)"};
    }
    display[info->option] = true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  settings.display = display;
  return std::nullopt;
}

std::optional<RenderSettingError> readScale(std::string_view text, RenderSettings& settings) {
  const std::optional<double> value = readFiniteNumber(text);
  // The negated test also refuses NaN. Accepted values lie above 0 and at most 1e6, so "0" and
  // "-2" are refused and "250" is kept.
  if (!value || !(*value > 0) || *value > 1e6) {
    return RenderSettingError{"--scale must be a number of pixels per metre above 0: " +
                              std::string(text)};
  }
  settings.scale = *value;
  return std::nullopt;
}

std::optional<RenderSettingError> readCentre(std::string_view text, RenderSettings& settings) {
  const std::size_t comma = text.find(',');
  // Everything after the first comma is the y text: "12.5,-3" gives x 12.5 and y -3.
  const std::optional<double> x =
      comma == std::string_view::npos ? std::nullopt : readFiniteNumber(text.substr(0, comma));
  const std::optional<double> y =
      comma == std::string_view::npos ? std::nullopt : readFiniteNumber(text.substr(comma + 1));
  if (!x || !y) {
    return RenderSettingError{"--centre must be X,Y in metres: " + std::string(text)};
  }
  settings.centre = PlanPoint{*x, *y};
  return std::nullopt;
}

void applyRenderSettings(const RenderSettings& settings, AppState& state) {
  state.view.surfaceWidth = settings.width;
  state.view.surfaceHeight = settings.height;
  // Scale and centre change the view only when given. Size, display and dark mode are always
  // overwritten.
  if (settings.scale) state.view.currentScale = *settings.scale;
  if (settings.centre) {
    state.view.centroidX = settings.centre->x;
    state.view.centroidY = settings.centre->y;
  }
  state.display = settings.display;
  state.darkMode = settings.dark;
}

std::string renderPlanViewPng(const AppState& state) {
  ensureGuiApplication();
  const PlanScene plan(state);
  const QByteArray png = planViewPng(plan.scene());
  // The size is passed so that the zero bytes a PNG contains are copied rather than ending the
  // string.
  return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

}  // namespace pelta
