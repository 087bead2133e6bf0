#include "ui/main_window.h"

#include <QPalette>
#include <QWidget>

namespace pelta {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("main");
  setWindowTitle("Pelta 2D");
  resize(kInitialWindowWidth, kInitialWindowHeight);

  auto* planView = new QWidget(this);
  planView->setObjectName("canvas");
  planView->setAutoFillBackground(true);
  QPalette palette = planView->palette();
  palette.setColor(QPalette::Window, Qt::white);
  planView->setPalette(palette);
  setCentralWidget(planView);
}

}  // namespace pelta
