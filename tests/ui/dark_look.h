#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace pelta {

// The WCAG contrast ratio of two colours: 1 for the same colour, 21 for black on white;
// text reads plainly from 4.5 on.
inline double contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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
