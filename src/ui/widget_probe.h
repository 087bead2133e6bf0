#pragma once

#include <QString>

namespace pelta {

class MainWindow;

// The environment variable that turns the probe on: it names the file to write.
inline constexpr const char* kWidgetProbeVariable = "PELTA2D_WIDGET_PROBE";

// For tests that drive the window from outside with real input events: while the
// program runs, `path` holds one line per visible named widget of every shown window
// ("widget NAME X Y WIDTH HEIGHT", global pixels) and a few facts of the state
// ("view", "font", "fontCaption", "holes", "dark", "dragging", "display", "playing",
// "playCaption", and for a design of at most 2000 holes each hole's place on screen).
// It is rewritten whole, by rename, whenever it changes.
void startWidgetProbe(MainWindow& window, const QString& path);

}  // namespace pelta
