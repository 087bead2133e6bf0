#include "ui/application.h"

#include <QApplication>
#include <QIcon>

#include "pelta_version.h"

// The resources live in a static library, so they must be registered by hand.
static void registerResources() { Q_INIT_RESOURCE(pelta2d); }

namespace pelta {

void configureApplication(QApplication& app) {
  registerResources();
  QApplication::setApplicationName("Pelta 2D");
  QApplication::setApplicationDisplayName("Pelta 2D");
  QApplication::setApplicationVersion(kPeltaVersion);
  // No organisation name: it would put the data folder inside a second "Pelta 2D".
  QApplication::setOrganizationDomain("pelta2d.app");
  QApplication::setDesktopFileName("app.pelta2d.Pelta2D");
  QIcon icon;
  icon.addFile(":/icons/pelta2d-32.png", QSize(32, 32));
  icon.addFile(":/icons/pelta2d-128.png", QSize(128, 128));
  app.setWindowIcon(icon);
}

}  // namespace pelta
