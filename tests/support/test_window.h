#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <memory>

#include "ui/main_window.h"
#include "ui/plan_view.h"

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
  // The plan view as painted once it shows a finished frame of the plan as it is: the
  // worker draws each new frame while the last one is shown.
  QImage settledPlan() {
    QElapsedTimer timer;
    timer.start();
    QImage image = window->planView()->grab().toImage();
    while (!window->planFrameIsCurrent() && timer.elapsed() < 20000) {
      QTest::qWait(5);
      image = window->planView()->grab().toImage();
    }
    EXPECT_TRUE(window->planFrameIsCurrent()) << "no frame of the plan as it is came";
    return image;
  }
};

}  // namespace pelta::testing
