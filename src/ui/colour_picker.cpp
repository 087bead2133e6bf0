/*
 * Builds the colour picker dialog and the colour button that opens it, and writes colours as
 * upper-case hex text. The dialog's three spin boxes hold the colour: palette buttons and
 * setColour write them, and showColour repaints the swatch and text from them. pickColour runs the
 * dialog modally and returns its colour only when confirmed. ColourButton calls it on a click and,
 * when a colour is picked, shows and emits it.
 */
#include "ui/colour_picker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pelta {

namespace {

constexpr int kPaletteColumns = 10;
constexpr int kSwatchSize = 24;

QString swatchStyle(const QString& colour) {
  return QString("background: %1; border: 1px solid rgb(130, 130, 130); border-radius: 3px;")
      .arg(colour);
}

}  // namespace

QString colourText(const QColor& colour) { return colour.name(QColor::HexRgb).toUpper(); }

ColourPickerDialog::ColourPickerDialog(QWidget* parent, const QString& title, const QColor& initial)
    : DarkDialog(parent, title) {
  setObjectName("colourPicker");
  auto* palette = new QGridLayout;
  palette->setSpacing(4);
  // The palette fills its grid row by row: with ten columns, swatch 13 goes to row 1, column 3.
  for (std::size_t i = 0; i < kColourPalette.size(); ++i) {
    const QColor colour(kColourPalette[i]);
    auto* button = new QPushButton(this);
    button->setObjectName(QString("palette%1").arg(i));
    button->setToolTip(colourText(colour));
    button->setFixedSize(kSwatchSize, kSwatchSize);
    button->setStyleSheet("QPushButton { " + swatchStyle(colourText(colour)) + " padding: 0; }");
    button->setCursor(Qt::PointingHandCursor);
    // Each button captures its own colour by value, so a click sets the numbers to exactly that
    // palette entry.
    connect(button, &QPushButton::clicked, this, [this, colour] { setColour(colour); });
    const int index = static_cast<int>(i);
    palette->addWidget(button, index / kPaletteColumns, index % kPaletteColumns);
  }
  content()->addLayout(palette);

  auto* numbers = new QHBoxLayout;
  const char* names[] = {"red", "green", "blue"};
  const char* tips[] = {"Red", "Green", "Blue"};
  const char* captions[] = {"R", "G", "B"};
  for (std::size_t c = 0; c < channels_.size(); ++c) {
    auto* caption = new QLabel(captions[c], this);
    auto* channel = new QSpinBox(this);
    channel->setObjectName(names[c]);
    channel->setRange(0, 255);
    channel->setToolTip(tips[c]);
    // Any change of a number, typed or stepped, repaints the swatch and the hex text at once.
    connect(channel, &QSpinBox::valueChanged, this, &ColourPickerDialog::showColour);
    channels_[c] = channel;
    numbers->addWidget(caption);
    numbers->addWidget(channel);
  }
  swatch_ = new QLabel(this);
  swatch_->setObjectName("swatch");
  swatch_->setFixedSize(2 * kSwatchSize, kSwatchSize);
  text_ = new QLabel(this);
  text_->setObjectName("colourText");
  numbers->addSpacing(8);
  numbers->addWidget(swatch_);
  numbers->addWidget(text_);
  numbers->addStretch();
  content()->addSpacing(8);
  content()->addLayout(numbers);
  addButtons("Confirm", "Cancel");
  // An invalid initial colour, such as text QColor cannot parse, starts the picker on red.
  setColour(initial.isValid() ? initial : QColor(Qt::red));
}

QColor ColourPickerDialog::colour() const {
  return QColor(channels_[0]->value(), channels_[1]->value(), channels_[2]->value());
}

void ColourPickerDialog::setColour(const QColor& colour) {
  const int values[] = {colour.red(), colour.green(), colour.blue()};
  for (std::size_t c = 0; c < channels_.size(); ++c) {
    // Signals are blocked while the three values are set, so showColour does not run on each
    // partial colour; it runs once below with all three in place.
    const QSignalBlocker quiet(channels_[c]);
    channels_[c]->setValue(values[c]);
  }
  showColour();
}

void ColourPickerDialog::showColour() {
  const QString text = colourText(colour());
  swatch_->setStyleSheet(swatchStyle(text));
  text_->setText(text);
}

std::optional<QString> pickColour(QWidget* parent, const QString& title, const QString& initial) {
  ColourPickerDialog dialog(parent, title, QColor(initial));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return colourText(dialog.colour());
}

ColourButton::ColourButton(const QString& title, const QString& initial, QWidget* parent)
    : QPushButton(parent), title_(title) {
  setCursor(Qt::PointingHandCursor);
  setToolTip(title);
  showColour(initial);
  connect(this, &QPushButton::clicked, this, [this] {
    // The dialog is parented to the button's window and starts on the button's current colour; a
    // cancel leaves the button as it is and emits nothing.
    if (const std::optional<QString> picked = pickColour(window(), title_, colour_)) {
      showColour(*picked);
      emit colourChosen(colour_);
    }
  });
}

void ColourButton::showColour(const QString& colour) {
  // The text goes through QColor, so a lower-case entry is stored in upper case.
  colour_ = colourText(QColor(colour));
  setText(colour_);
  // Text that reads on the colour: black on light colours, white on dark ones.
  const QColor shown(colour_);
  // Example: #F1F1F1 has lightness 241 and gets black text; #555555 has lightness 85 and gets
  // white.
  const QString ink = shown.lightness() > 140 ? "black" : "white";
  setStyleSheet(QString("QPushButton { background: %1; color: %2; border: 1px solid rgb(130, "
                        "130, 130); border-radius: 4px; padding: 4px 8px; }")
                    .arg(colour_, ink));
}

}  // namespace pelta
