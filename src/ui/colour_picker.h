#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>
#include <array>
#include <optional>

#include "ui/dialogs.h"

class QSpinBox;
class QLabel;

namespace pelta {

// The fixed palette of the colour pickers, two rows of ten.
inline constexpr std::array<const char*, 20> kColourPalette{
    "#990000", "#FF0000", "#FFAA00", "#CCCC00", "#FFF000", "#00ff00", "#00bb00",
    "#00bbff", "#0055FF", "#aa00ff", "#F1F1F1", "#E3E3E3", "#C6C6C6", "#7F7F7F",
    "#555555", "#393939", "#1C1C1C", "#00FFFF", "#006699", "#FF00FF"};

// A colour as the program stores it: "#" and six upper-case hexadecimal digits.
QString colourText(const QColor& colour);

// The colour picker: the palette, and the colour as red, green and blue numbers from
// 0 to 255 beside a swatch of it. A palette colour sets the numbers; the numbers set
// the swatch.
class ColourPickerDialog : public DarkDialog {
  Q_OBJECT

 public:
  ColourPickerDialog(QWidget* parent, const QString& title, const QColor& initial);
  QColor colour() const;
  void setColour(const QColor& colour);

 private:
  void showColour();

  std::array<QSpinBox*, 3> channels_{};
  QLabel* swatch_ = nullptr;
  QLabel* text_ = nullptr;
};

// Asks for a colour, starting from `initial`: "#RRGGBB" in upper case, or nothing when
// the picker is cancelled.
std::optional<QString> pickColour(QWidget* parent, const QString& title, const QString& initial);

// A button that shows a colour and opens the picker on it; a colour picked is shown and
// reported.
class ColourButton : public QPushButton {
  Q_OBJECT

 public:
  ColourButton(const QString& title, const QString& initial, QWidget* parent = nullptr);
  // "#RRGGBB" in upper case.
  QString colour() const { return colour_; }
  // Shows a colour without reporting it.
  void showColour(const QString& colour);

 signals:
  void colourChosen(const QString& colour);

 private:
  QString title_;
  QString colour_;
};

}  // namespace pelta
