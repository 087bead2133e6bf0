/*
 * A widget that hands left-button presses and releases, every pointer move, wheel turns and touch
 * point sets to the controller in widget coordinates. When painting, it fills its background
 * colour and then runs whatever painter callback was set. Hole tool tips are worked out from the
 * controller's state only on request.
 */
#include "ui/plan_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QTouchEvent>
#include <QWheelEvent>
#include <vector>

#include "app/controller.h"
#include "app/hole_readout.h"

namespace pelta {

PlanView::PlanView(Controller& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  setObjectName("canvas");
  setAttribute(Qt::WA_AcceptTouchEvents);
  // With opaque painting Qt does not clear beneath the widget, so paintEvent fills the whole rect
  // first to leave nothing stale.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Tracking delivers moves even with no button down, so the controller also sees hover moves.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
}

void PlanView::setBackground(QColor colour) {
  background_ = colour;
  update();
}

void PlanView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
  if (painter_) painter_(painter, size());
}

void PlanView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  controller_.mousePress(event->position().x(), event->position().y());
}

void PlanView::mouseMoveEvent(QMouseEvent* event) {
  // Unlike press and release, moves are not filtered by button.
  controller_.mouseMove(event->position().x(), event->position().y());
}

void PlanView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  controller_.mouseRelease(event->position().x(), event->position().y());
}

void PlanView::wheelEvent(QWheelEvent* event) {
  // Rolling towards the user (a negative angle in Qt) zooms out.
  controller_.wheel(-event->angleDelta().y(), event->position().x(), event->position().y());
  event->accept();
}

bool PlanView::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      auto* touch = static_cast<QTouchEvent*>(event);
      std::vector<SurfacePoint> down;
      // Points released in this event are left out, so touchEnd receives only the fingers still
      // down, which is often an empty list.
      for (const QEventPoint& point : touch->points()) {
        if (point.state() != QEventPoint::Released)
          down.push_back({point.position().x(), point.position().y()});
      }
      if (event->type() == QEvent::TouchBegin) {
        controller_.touchStart(down);
      } else if (event->type() == QEvent::TouchUpdate) {
        controller_.touchMove(down);
      } else {
        controller_.touchEnd(down);
      }
      event->accept();
      return true;
    }
    case QEvent::ToolTip: {
      // The hole read-out is worked out only when Qt asks for a tool tip.
      auto* help = static_cast<QHelpEvent*>(event);
      const std::optional<std::string> text =
          holeReadoutAt(controller_.state(), help->pos().x(), help->pos().y());
      if (text) {
        QToolTip::showText(help->globalPos(), QString::fromStdString(*text), this);
      } else {
        QToolTip::hideText();
        // With no hole under the pointer, any shown tip is hidden and the event is marked ignored,
        // though returning true still counts it as handled.
        event->ignore();
      }
      return true;
    }
    default:
      return QWidget::event(event);
  }
}

}  // namespace pelta
