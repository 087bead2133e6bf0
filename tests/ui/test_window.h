#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <functional>
#include <memory>

#include "support/temp_dir.h"
#include "ui/main_window.h"

namespace pelta::testing {

// A window with a store of its own, started up as at launch, notice dismissed.
struct Window {
  MemoryKeyValueStore* store = nullptr;
  std::unique_ptr<MainWindow> window;

  Window() {
    auto owned = std::make_unique<MemoryKeyValueStore>();
    store = owned.get();
    window = std::make_unique<MainWindow>(std::move(owned));
    window->show();
    QTest::qWait(50);
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != window.get() && w->isVisible()) w->close();
    }
  }
  template <typename T>
  T* find(const char* name) const {
    T* widget = window->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  Controller& controller() { return window->controller(); }
  // Loads one hole of blast N through the file chooser's path.
  void openOneHole() { openHoles("N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n"); }
  // Loads a 14-column hole file's text as the file chooser does.
  void openHoles(const std::string& text) {
    TempDir dir;
    window->openFile(QString::fromStdString(dir.write("shot.csv", text)));
  }
};

// Lets the event loop run until `done`, for at most three seconds.
inline void waitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 3000) QTest::qWait(20);
}

}  // namespace pelta::testing
