/*
 * A widget that sets a vertically scrolling content column beside a 5-pixel drag handle on its
 * inner edge. Its width is a Qt property, animated over 500 ms out to kOpenWidth plus kInnerSpace
 * and back to zero. Dragging the handle sets the width directly instead. Every width change goes
 * through setPanelWidth, which fixes the widget's width, hides it at zero and emits widthChanged.
 */
#include "ui/side_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelta {

SidePanel::SidePanel(Edge edge, const QString& objectName, QWidget* parent)
    : QWidget(parent), edge_(edge), handle_(new QWidget(this)), animation_(this, "panelWidth") {
  setObjectName(objectName);
  setAttribute(Qt::WA_StyledBackground);
  animation_.setDuration(500);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("panelScroll");
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* inner = new QWidget(scroll);
  inner->setObjectName("panelContent");
  content_ = new QVBoxLayout(inner);
  // The 5-pixel space goes on the window-edge side, left for the left panel and right for the
  // right one, and the bottom keeps 8 pixels.
  content_->setContentsMargins(edge == Edge::Left ? kInnerSpace : 0, 0,
                               edge == Edge::Right ? kInnerSpace : 0, 8);
  content_->setSpacing(4);

  // The close mark: top right of the left panel, top left of the right one.
  auto* closeRow = new QHBoxLayout;
  auto* close = new QPushButton(QString::fromUtf8("\u00D7"), inner);
  close->setObjectName(edge == Edge::Left ? "closeNavLeft" : "closeNavRight");
  close->setFlat(true);
  close->setStyleSheet("font-size: 36px; background: transparent; border: none;");
  close->setToolTip("Close");
  if (edge == Edge::Left) closeRow->addStretch();
  closeRow->addWidget(close);
  if (edge == Edge::Right) closeRow->addStretch();
  content_->addLayout(closeRow);
  connect(close, &QPushButton::clicked, this, &SidePanel::closePanel);
  scroll->setWidget(inner);

  handle_->setObjectName(edge == Edge::Left ? "resizeHandleLeft" : "resizeHandleRight");
  handle_->setFixedWidth(5);
  handle_->setCursor(Qt::SizeHorCursor);
  handle_->setAttribute(Qt::WA_StyledBackground);
  handle_->setStyleSheet("background: rgb(85, 85, 85);");
  handle_->installEventFilter(this);

  if (edge == Edge::Left) {
    row->addWidget(scroll);
    row->addWidget(handle_);
  } else {
    row->addWidget(handle_);
    row->addWidget(scroll);
  }
  // Starting at zero width keeps the panel hidden until it is opened.
  setPanelWidth(0);
}

void SidePanel::setPanelWidth(int width) {
  // Negative widths, such as from dragging past the window edge, clamp to zero, which also hides
  // the panel.
  width_ = std::max(0, width);
  setFixedWidth(width_);
  setVisible(width_ > 0);
  emit widthChanged(width_);
}

void SidePanel::openPanel() {
  // Opening twice does nothing, but closePanel has no such guard, so each call restarts the slide
  // from the current width.
  if (open_) return;
  open_ = true;
  // Stopping first lets an opening take over from a closing mid-slide, starting from whatever
  // width it had reached.
  animation_.stop();
  animation_.setStartValue(width_);
  animation_.setEndValue(kOpenWidth + kInnerSpace);
  animation_.start();
  emit opened();
}

void SidePanel::closePanel() {
  // open_ drops at once, while width_ reaches zero only as the animation finishes.
  open_ = false;
  animation_.stop();
  animation_.setStartValue(width_);
  animation_.setEndValue(0);
  animation_.start();
}

bool SidePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched != handle_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      resizing_ = true;
      // Grabbing the handle halts any slide, so the drag alone sets the width.
      animation_.stop();
      return true;
    case QEvent::MouseMove:
      if (resizing_) {
        // The panel follows the pointer: the left one to its x, the right one from
        // the window's right edge.
        const QPoint inWindow =
            window()->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        // For example, a right panel in a 1000-pixel window with the pointer at x 700 becomes 300
        // wide.
        setPanelWidth(edge_ == Edge::Left ? inWindow.x() : window()->width() - inWindow.x());
        // A drag down to zero counts as closed, so a later openPanel slides it out again.
        open_ = width_ > 0;
        emit resizedByHand(width_);
      }
      return true;
    case QEvent::MouseButtonRelease:
      resizing_ = false;
      return true;
    default:
      return false;
  }
}

}  // namespace pelta
