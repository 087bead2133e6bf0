#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "ui/main_window.h"

namespace pelta::testing {

// A window with a store of its own, started up as at launch, notice dismissed.
struct TestWindow {
  MemoryKeyValueStore* store = nullptr;
  std::unique_ptr<MainWindow> window;

  TestWindow() {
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
};

}  // namespace pelta::testing
