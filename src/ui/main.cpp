#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "pelta_version.h"
#include "ui/application.h"
#include "ui/main_window.h"

// The version record of the executable, readable with `readelf -p .pelta.version`.
#if defined(__ELF__)
[[gnu::used, gnu::section(".pelta.version")]] static const char kVersionRecord[] =
    "Pelta 2D " PELTA_VERSION_TEXT;
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  try {
    pelta::configureApplication(app);
    pelta::MainWindow window;
    window.show();
    return QApplication::exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Pelta 2D could not start: %s\n", e.what());
    return 1;
  }
}
