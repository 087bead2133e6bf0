#pragma once

#include <QMainWindow>

namespace pelta {

inline constexpr int kInitialWindowWidth = 1100;
inline constexpr int kInitialWindowHeight = 900;

// The one application window.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace pelta
