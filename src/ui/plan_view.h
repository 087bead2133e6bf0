#pragma once

#include <QWidget>
#include <functional>

class QPainter;

namespace pelta {

class Controller;

// The plan view: the drawing surface in the middle of the window. Pointer, wheel and
// touch input go to the controller; painting draws the plan from the state.
class PlanView : public QWidget {
  Q_OBJECT

 public:
  using Painter = std::function<void(QPainter&, QSize)>;

  PlanView(Controller& controller, QWidget* parent = nullptr);
  void setPainter(Painter painter) { painter_ = std::move(painter); }
  void setBackground(QColor colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;

 private:
  Controller& controller_;
  Painter painter_;
  QColor background_{Qt::white};
};

}  // namespace pelta
