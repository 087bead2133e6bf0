#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace pelta {

// The round on/off switch of the panels: a green track when on, a white knob that
// slides across in 0.4 s.
class ToggleSwitch : public QAbstractButton {
  Q_OBJECT
  Q_PROPERTY(double knobPosition READ knobPosition WRITE setKnobPosition)

 public:
  explicit ToggleSwitch(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  double knobPosition() const { return knobPosition_; }
  void setKnobPosition(double position);
  // Sets the state without reporting a change (the core already knows).
  void showChecked(bool on);
  // Colours of the track when off and on.
  void setTrackColours(QColor off, QColor on);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void animateTo(bool on);

  double knobPosition_ = 0;  // 0 off, 1 on
  QPropertyAnimation animation_;
  QColor trackOff_{130, 130, 130};
  QColor trackOn_{0, 169, 28};
};

// A row: a caption on the left and a toggle switch on the right.
class SwitchRow : public QWidget {
  Q_OBJECT

 public:
  SwitchRow(const QString& control, const QString& caption, QWidget* parent = nullptr);
  ToggleSwitch* toggle() const { return toggle_; }

 private:
  ToggleSwitch* toggle_;
};

// A range slider with fractional steps, under a caption the core may rewrite.
class CaptionedSlider : public QWidget {
  Q_OBJECT

 public:
  CaptionedSlider(const QString& control, const QString& caption, double minimum, double maximum,
                  double step, double initial, QWidget* parent = nullptr);
  double value() const;
  // Moves the knob without reporting a change.
  void showValue(double value);
  // A new range and step, without reporting a change; set the value after it.
  void setRange(double minimum, double maximum, double step);
  // Moves the upper end without reporting a change; the core moves the knob.
  void setMaximum(double maximum);
  void setCaption(const QString& text) { caption_->setText(text); }
  QString caption() const { return caption_->text(); }
  QSlider* slider() const { return slider_; }

 signals:
  void moved(double value);

 private:
  QLabel* caption_;
  QSlider* slider_;
  double minimum_;
  double step_;
};

// A collapsible section of a side panel: a header button that shows a plus sign
// while closed and a minus sign while open, and a body hidden at start.
class Section : public QWidget {
  Q_OBJECT

 public:
  Section(const QString& title, QWidget* parent = nullptr);
  QVBoxLayout* body() const { return bodyLayout_; }
  bool isOpen() const;
  void setOpen(bool open);
  QPushButton* header() const { return header_; }

 signals:
  void opened();
  void closed();

 private:
  void showHeader();

  QString titleText_;
  QPushButton* header_;
  QLabel* title_ = nullptr;
  QLabel* sign_ = nullptr;
  QWidget* body_;
  QVBoxLayout* bodyLayout_;
};

// The line drawing of the application: a blast hole with its tie, in the current
// text colour.
class Logo : public QWidget {
  Q_OBJECT

 public:
  explicit Logo(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {40, 50}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Calls `call` after every resize of `widget`, for as long as the widget lives.
void onResize(QWidget* widget, std::function<void()> call);

}  // namespace pelta
