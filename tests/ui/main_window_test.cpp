#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>

#include "pelta_version.h"
#include "ui/application.h"
#include "ui/main_window.h"

namespace pelta {
namespace {

TEST(MainWindow, OpensTitledAtItsStartSize) {
  MainWindow window;
  window.show();
  EXPECT_EQ(window.windowTitle(), "Pelta 2D");
  EXPECT_EQ(window.size(), QSize(1100, 900));
  EXPECT_EQ(window.objectName(), "main");
}

TEST(Application, CarriesVersionAndIcons) {
  EXPECT_EQ(QApplication::applicationName(), "Pelta 2D");
  EXPECT_EQ(QApplication::applicationVersion(), "0.1.0");
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
  EXPECT_TRUE(sizes.contains(QSize(128, 128)));
  for (const char* path : {":/icons/pelta2d-32.png", ":/icons/pelta2d-32@2x.png",
                           ":/icons/pelta2d-128.png", ":/icons/pelta2d-128@2x.png"}) {
    EXPECT_FALSE(QImage(path).isNull()) << path;
  }
  EXPECT_EQ(QImage(":/icons/pelta2d-32.png").size(), QSize(32, 32));
  EXPECT_EQ(QImage(":/icons/pelta2d-32@2x.png").size(), QSize(64, 64));
  EXPECT_EQ(QImage(":/icons/pelta2d-128.png").size(), QSize(128, 128));
  EXPECT_EQ(QImage(":/icons/pelta2d-128@2x.png").size(), QSize(256, 256));
}

TEST(Application, TheExecutableCarriesItsVersion) {
  QFile executable(PELTA_APP_PATH);
  ASSERT_TRUE(executable.open(QIODevice::ReadOnly));
  EXPECT_TRUE(executable.readAll().contains("Pelta 2D 0.1.0"));
}

}  // namespace
}  // namespace pelta

int main(int argc, char** argv) {
  // Widget tests never need a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  pelta::configureApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
