#pragma once

#include <QLabel>
#include <vector>

#include "app/timing_check_panel.h"
#include "ui/widgets.h"

class QLineEdit;
class QMouseEvent;
class QVBoxLayout;

namespace pelta {

class Controller;

// A line of the check's results; one that names holes reports a click.
class CheckLine : public QLabel {
  Q_OBJECT

 public:
  CheckLine(const TimingCheckLine& line, QWidget* parent);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool rings_;
};

// The right panel's "Timing Check" section: the limits, the charge and the site
// constants as fields, and the lines of the check, which the core sends while the
// section is open. A click on a line rings its holes on the plan.
class TimingCheckSection : public Section {
  Q_OBJECT

 public:
  TimingCheckSection(Controller& controller, QWidget* parent);
  // The "Monitor" tool's switch, made by the window with its other mode switches, in a
  // row with the button that places a point by typed X and Y, under the fields.
  void addMonitorTool(SwitchRow* monitor);
  void showView(const TimingCheckView& view);
  QLineEdit* field(TimingCheckField id) const { return fields_[static_cast<std::size_t>(id)]; }
  // The lines as shown, in order.
  std::vector<CheckLine*> lines() const { return lines_; }

 private:
  Controller& controller_;
  std::vector<QLineEdit*> fields_;
  QVBoxLayout* results_ = nullptr;
  std::vector<CheckLine*> lines_;
};

}  // namespace pelta
