// Draws the window as a user sees it after loading a hole file, into a PNG, for the
// README. Usage: pelta_window_screenshot OUT.png [HOLES.csv] [--left] [--right] [--dark]
//                [--zoom=N] [--show=display5A,display8,...] [--size=WxH] [--play]
// With --play the firing playback runs for the second before the picture.
#include <QApplication>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

#include "model/key_value_store.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/widgets.h"

int main(int argc, char** argv) {
  // Unless the caller picked a platform, Qt draws offscreen so the picture can be made without a
  // display; this must be set before the QApplication is built.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's test mode points the standard locations at test folders, away from the user's own
  // settings and files.
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  pelta::configureApplication(app);
  const QStringList args = app.arguments();
  // At least the output path must follow the program name; without it the run ends with code 2.
  if (args.size() < 2) {
    std::fprintf(
        stderr, "usage: pelta_window_screenshot OUT.png [HOLES.csv] [--left] [--right] [--dark]\n");
    return 2;
  }
  // The dark mode choice goes into the in-memory store before that store is moved into the window.
  auto store = std::make_unique<pelta::MemoryKeyValueStore>();
  if (args.contains("--dark")) store->set("darkMode", "true");
  pelta::MainWindow window(std::move(store));
  for (const QString& arg : args) {
    if (arg.startsWith("--size=")) {
      // For --size=1280x720 the text after the seven-character prefix splits into 1280 and 720;
      // anything but two parts leaves the size alone.
      const QStringList size = arg.mid(7).split('x');
      if (size.size() == 2) window.resize(size[0].toInt(), size[1].toInt());
    }
  }
  window.show();
  // Runs 100 ms after show, once the event loop is going. It first closes every other visible
  // top-level window, then loads the file and sets the panels, zoom and toggles.
  QTimer::singleShot(100, [&] {
    for (QWidget* dialog : app.topLevelWidgets()) {
      if (dialog != &window && dialog->isVisible()) dialog->close();  // the start-up notice
    }
    // The second argument is taken as a hole file only when it is not an option.
    if (args.size() > 2 && !args[2].startsWith("--")) window.openFile(args[2]);
    if (args.contains("--left")) {
      window.findChild<QPushButton*>("openNavLeft")->click();
      for (const char* section : {"viewControlsSection", "outputFilesSection"}) {
        window.findChild<pelta::Section*>(section)->setOpen(true);
      }
    }
    if (args.contains("--right")) {
      window.findChild<QPushButton*>("openNavRight")->click();
      for (const char* section :
           {"connectorsSection", "animateFiringSection", "timeWindowSection"}) {
        window.findChild<pelta::Section*>(section)->setOpen(true);
      }
    }
    for (const QString& arg : args) {
      if (arg.startsWith("--zoom=")) {
        // --zoom=3 clicks the zoom-in button three times.
        for (int i = 0; i < arg.mid(7).toInt(); ++i)
          window.findChild<QPushButton*>("zoomInButton")->click();
      }
      if (arg.startsWith("--show=")) {
        for (const QString& id : arg.mid(7).split(',')) {
          // An ID that names no button is skipped.
          if (auto* toggle = window.findChild<QPushButton*>(id)) toggle->setChecked(true);
        }
      }
    }
    if (args.contains("--play")) window.findChild<QPushButton*>("play")->click();
  });
  // The picture is grabbed at 1200 ms, about a second after the set-up above, which is the second
  // that --play gets; a failed save ends the run with code 1.
  QTimer::singleShot(1200, [&] {
    if (!window.grab().save(args[1])) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
      app.exit(1);
      return;
    }
    app.quit();
  });
  return app.exec();
}
