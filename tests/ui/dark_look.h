#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace pelta {

// A shown dialog's look, from its pixels and palettes: the dark grey panel, the green
// confirm and dark red cancel buttons with white text, white captions.
inline void expectDarkLook(QWidget& dialog, bool withCancel = true) {
  const QImage panel = dialog.grab().toImage();
  EXPECT_EQ(panel.pixelColor(3, 3), QColor(51, 51, 51)) << dialog.objectName().toStdString();
  const auto expectButton = [&dialog](const char* name, const QColor& colour) {
    auto* button = dialog.findChild<QPushButton*>(name);
    if (!button) {
      ADD_FAILURE() << "no " << name;
      return;
    }
    EXPECT_EQ(button->size(), QSize(80, 40)) << name;
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::white)) << name;
    EXPECT_EQ(button->grab().toImage().pixelColor(6, 20), colour) << name;
  };
  expectButton("confirmButton", QColor(0, 169, 28));
  if (withCancel) expectButton("cancelButton", QColor(152, 0, 0));
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white))
        << label->text().toStdString();
  }
}

}  // namespace pelta
