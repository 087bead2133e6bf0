/*
 * Shows a bar chart of holes firing per time window with QCustomPlot, beside a column of tool
 * buttons that zoom, rescale, save or choose what a drag does. showModel copies a TimeChartModel
 * and rebuilds from it the bars, an overlay for bars over the limit, the limit line, the selected
 * runs and the axes. The hit tests barAt and barsIn, and the hover text, read that stored model
 * through the axes' current pixel mapping. Clicks, box drags and double clicks become signals
 * carrying bar indices rather than changing the selection here. A playback cursor sits on its own
 * buffered layer, so moving it replots only that layer.
 */
#include "ui/time_chart_widget.h"

#include <qcustomplot.h>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/dialogs.h"

namespace pelta {

namespace {

enum Icon { kBoxSelect, kZoomIn, kZoomOut, kAutoscale, kResetAxes, kSaveImage, kPan };

constexpr int kIconSize = 18;
constexpr double kBarShare = 0.8;  // of the window each bar is wide
constexpr int kFontPixels = 10;
constexpr qsizetype kLongestHoverText = 600;  // characters; a window may hold thousands
const QColor kCursorColour(255, 150, 0);      // as the playback's rings on the plan

QColor qColour(const Colour& c) {
  // Alpha runs from 0 to 1 and is rounded onto 0 to 255, so 0.4 becomes 102.
  return QColor(c.red, c.green, c.blue, static_cast<int>(std::lround(c.alpha * 255)));
}

QFont chartFont() {
  QFont font("Arial");
  font.setPixelSize(kFontPixels);
  return font;
}

// The tool bar's pictures, drawn in one colour.
QIcon toolIcon(int icon, const QColor& colour) {
  // Icons are drawn on an 18 by 18 pixmap in pixel coordinates, and the shapes below are laid out
  // for that size.
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour, 1.6);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The lens is the circle spanning 2 to 12 with a handle out to the corner; the horizontal stroke
  // makes a minus, and with plus set the vertical stroke turns it into a plus.
  const auto magnifier = [&](bool plus) {
    p.drawEllipse(QRectF(2, 2, 10, 10));
    p.drawLine(QPointF(11, 11), QPointF(16, 16));
    p.drawLine(QPointF(4.5, 7), QPointF(9.5, 7));
    if (plus) p.drawLine(QPointF(7, 4.5), QPointF(7, 9.5));
  };
  switch (icon) {
    case kBoxSelect:
      // The painter keeps its own copy of the pen, so the dashed style takes effect only after
      // setPen is called again.
      pen.setStyle(Qt::DashLine);
      p.setPen(pen);
      p.drawRect(QRectF(2.5, 3.5, 13, 11));
      break;
    case kZoomIn:
      magnifier(true);
      break;
    case kZoomOut:
      magnifier(false);
      break;
    case kAutoscale:
      p.drawRect(QRectF(5.5, 5.5, 7, 7));
      for (const QPointF corner :
           {QPointF(2, 2), QPointF(16, 2), QPointF(2, 16), QPointF(16, 16)}) {
        // Each outer corner gets a line to the nearest corner of the inner square, so (16, 2) runs
        // to (13, 5).
        p.drawLine(corner, QPointF(corner.x() < 9 ? 5 : 13, corner.y() < 9 ? 5 : 13));
      }
      break;
    case kResetAxes: {
      QPainterPath house;
      house.moveTo(2, 9);
      house.lineTo(9, 2.5);
      house.lineTo(16, 9);
      house.moveTo(4.5, 7.5);
      house.lineTo(4.5, 15.5);
      house.lineTo(13.5, 15.5);
      house.lineTo(13.5, 7.5);
      p.drawPath(house);
      break;
    }
    case kSaveImage:
      p.drawRoundedRect(QRectF(2, 5, 14, 10), 2, 2);
      p.drawEllipse(QRectF(6, 7, 6, 6));
      p.drawRect(QRectF(6, 3, 5, 2));
      break;
    case kPan:
      p.drawLine(QPointF(9, 2), QPointF(9, 16));
      p.drawLine(QPointF(2, 9), QPointF(16, 9));
      for (const auto& [tip, a, b] :
           {std::tuple{QPointF(9, 2), QPointF(7, 4.5), QPointF(11, 4.5)},
            std::tuple{QPointF(9, 16), QPointF(7, 13.5), QPointF(11, 13.5)},
            std::tuple{QPointF(2, 9), QPointF(4.5, 7), QPointF(4.5, 11)},
            std::tuple{QPointF(16, 9), QPointF(13.5, 7), QPointF(13.5, 11)}}) {
        p.drawLine(tip, a);
        p.drawLine(tip, b);
      }
      break;
    // An unknown icon number gives a blank, transparent icon.
    default:
      break;
  }
  return QIcon(pixmap);
}

}  // namespace

TimeChartWidget::TimeChartWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("timeChart");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  auto* toolBar = new QWidget(this);
  toolBar->setObjectName("timeChartTools");
  toolBar->setAttribute(Qt::WA_TranslucentBackground);
  auto* column = new QVBoxLayout(toolBar);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(1);
  // dragTool marks the buttons that choose what a drag on the plot does, as opposed to one-shot
  // actions.
  const struct {
    int icon;
    const char* name;
    const char* tip;
    bool dragTool;
  } tools[] = {
      {kBoxSelect, "boxSelect", "Box Select", true},
      {kZoomIn, "zoomIn", "Zoom in", false},
      {kZoomOut, "zoomOut", "Zoom out", false},
      {kAutoscale, "autoscale", "Autoscale", false},
      {kResetAxes, "resetAxes", "Reset axes", false},
      {kSaveImage, "saveImage", "Download plot as a png", false},
      {kPan, "pan", "Pan", true},
  };
  for (const auto& t : tools) {
    auto* button = new QToolButton(toolBar);
    button->setObjectName(t.name);
    button->setToolTip(t.tip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setStyleSheet("QToolButton { background: transparent; border: none; padding: 1px; }");
    button->setCursor(Qt::PointingHandCursor);
    column->addWidget(button);
    // tools_ keeps each button with its icon, so showToolIcons can redraw them in the active or
    // idle colour.
    tools_.push_back({button, t.icon, t.dragTool});
    switch (t.icon) {
      case kBoxSelect:
        connect(button, &QToolButton::clicked, this, [this] { setDragTool(DragTool::BoxSelect); });
        break;
      case kPan:
        connect(button, &QToolButton::clicked, this, [this] { setDragTool(DragTool::Pan); });
        break;
      case kZoomIn:
        // scaleRange with 0.5 halves each axis range about its centre, which zooms in; 2 doubles
        // it, which zooms out.
        connect(button, &QToolButton::clicked, this, [this] { zoomBy(0.5); });
        break;
      case kZoomOut:
        connect(button, &QToolButton::clicked, this, [this] { zoomBy(2); });
        break;
      case kAutoscale:
        connect(button, &QToolButton::clicked, this, [this] {
          plot_->rescaleAxes();
          // Autoscale fits the data but pins the count axis at zero, so bars still rise from the
          // floor.
          plot_->yAxis->setRangeLower(0);
          plot_->replot();
        });
        break;
      case kResetAxes:
        connect(button, &QToolButton::clicked, this, [this] {
          resetAxes();
          plot_->replot();
        });
        break;
      case kSaveImage:
        connect(button, &QToolButton::clicked, this, &TimeChartWidget::saveImage);
        break;
      default:
        break;
    }
  }
  column->addStretch();
  row->addWidget(toolBar);

  plot_ = new QCustomPlot(this);
  plot_->setObjectName("timeChartPlot");
  plot_->setBackground(Qt::transparent);
  // With a transparent plot background the widget must not claim opaque painting, or what lies
  // beneath would not show through.
  plot_->setAttribute(Qt::WA_OpaquePaintEvent, false);
  plot_->axisRect()->setBackground(Qt::transparent);
  plot_->setMouseTracking(true);
  plot_->plotLayout()->setMargins(QMargins(5, 0, 50, 25));
  // Inserting a row puts the title in row 0, above the axis rect.
  plot_->plotLayout()->insertRow(0);
  title_ = new QCPTextElement(plot_, "Time Window Chart", chartFont());
  title_->setTextFlags(Qt::AlignRight | Qt::AlignVCenter);
  title_->setMinimumSize(0, 25);
  plot_->plotLayout()->addElement(0, 0, title_);
  for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
    axis->setLabelFont(chartFont());
    axis->setTickLabelFont(chartFont());
    axis->setOffset(2);
  }
  plot_->xAxis->setLabel("milliseconds (ms)");
  plot_->yAxis->setLabel("Holes Firing");
  bars_ = new QCPBars(plot_->xAxis, plot_->yAxis);
  bars_->setPen(Qt::NoPen);
  bars_->setBrush(qColour(kTimeChartBarColour));
  // Selecting multiple data ranges lets several separate runs of bars be marked at once, as
  // showModel builds them.
  bars_->setSelectable(QCP::stMultipleDataRanges);
  bars_->selectionDecorator()->setPen(Qt::NoPen);
  bars_->selectionDecorator()->setBrush(qColour(kTimeChartSelectedColour));
  overBars_ = new QCPBars(plot_->xAxis, plot_->yAxis);
  overBars_->setPen(Qt::NoPen);
  overBars_->setBrush(qColour(kTimeChartOverColour));
  // The overlay takes no selection; only the main bars carry the selected runs.
  overBars_->setSelectable(QCP::stNone);
  limitLine_ = new QCPItemStraightLine(plot_);
  limitLine_->setPen(QPen(qColour(kTimeChartOverColour), 1.5, Qt::DashLine));
  limitLine_->setSelectable(false);
  limitLine_->setVisible(false);
  // The playback's cursor on a layer of its own above the bars, drawn alone as it moves.
  plot_->addLayer("playbackCursor", plot_->layer("main"), QCustomPlot::limAbove);
  cursorLayer_ = plot_->layer("playbackCursor");
  // A buffered layer has its own paint buffer, so cursorLayer_->replot redraws just the cursor.
  cursorLayer_->setMode(QCPLayer::lmBuffered);
  cursor_ = new QCPItemStraightLine(plot_);
  cursor_->setLayer(cursorLayer_);
  cursor_->setSelectable(false);
  cursor_->setPen(QPen(kCursorColour, 2));
  cursor_->setVisible(false);
  row->addWidget(plot_, 1);

  connect(plot_, &QCustomPlot::mousePress, this, &TimeChartWidget::onPress);
  connect(plot_, &QCustomPlot::mouseRelease, this, &TimeChartWidget::onRelease);
  connect(plot_, &QCustomPlot::mouseMove, this, &TimeChartWidget::onMove);
  // A double click anywhere on the plot asks for the selection to be cleared.
  connect(plot_, &QCustomPlot::mouseDoubleClick, this, [this] { emit selectionCleared(); });
  connect(plot_->selectionRect(), &QCPSelectionRect::accepted, this,
          [this](const QRect& rect, QMouseEvent*) { emit barsBoxed(barsIn(rect)); });

  setDragTool(DragTool::BoxSelect);
  // Showing the default model sets the size, axes and colours before any real model arrives.
  showModel(model_);
}

void TimeChartWidget::showModel(const TimeChartModel& model) {
  model_ = model;
  // The widget takes the model's pixel size as its fixed size.
  setFixedSize(model.widthPixels, model.heightPixels);
  // A window under 1 ms counts as 1 ms, so widths and divisions never use zero.
  const int w = std::max(1, model.windowMilliseconds);
  QVector<double> keys(model.barStarts.begin(), model.barStarts.end());
  QVector<double> values;
  values.reserve(static_cast<qsizetype>(model.counts.size()));
  for (const int count : model.counts) values.push_back(count);
  // The true flag declares the keys already sorted, so barStarts is expected to be ascending.
  bars_->setData(keys, values, true);
  // Bars are 80% of a window wide, so 10 ms windows give 8 ms bars with gaps between neighbours.
  bars_->setWidth(kBarShare * w);
  // Bars over the limit are drawn once more on top, in their colour.
  QVector<double> overKeys;
  QVector<double> overValues;
  // Stopping at the shorter of barColours and counts skips colours that have no count.
  for (std::size_t k = 0; k < model.barColours.size() && k < model.counts.size(); ++k) {
    if (model.barColours[k] == kTimeChartOverColour) {
      overKeys.push_back(model.barStarts[k]);
      overValues.push_back(model.counts[k]);
    }
  }
  overBars_->setData(overKeys, overValues, true);
  overBars_->setWidth(kBarShare * w);
  // A limit of zero or below hides the line.
  limitLine_->setVisible(model.holeLimit > 0);
  const auto limit = static_cast<double>(model.holeLimit);
  // A straight line through (0, limit) and (1, limit) is horizontal at the limit and spans the
  // whole axis.
  limitLine_->point1->setCoords(0, limit);
  limitLine_->point2->setCoords(1, limit);

  // The core's selection colour marks the selected bars, in runs.
  QCPDataSelection selected;
  const std::size_t n = std::min(model.barColours.size(), model.counts.size());
  for (std::size_t k = 0; k < n;) {
    if (!(model.barColours[k] == kTimeChartSelectedColour)) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < n && model.barColours[end] == kTimeChartSelectedColour) ++end;
    // Ranges are added unmerged and simplified once after the loop.
    selected.addDataRange(QCPDataRange(static_cast<int>(k), static_cast<int>(end)), false);
    k = end;
  }
  selected.simplify();
  bars_->setSelection(selected);

  const QColor text = qColour(model.textColour);
  setInk(text);
  // The box being dragged, in the text colour: plain on either theme's background.
  QColor boxFill = text;
  boxFill.setAlpha(40);
  plot_->selectionRect()->setPen(QPen(text, 1.5, Qt::DashLine));
  plot_->selectionRect()->setBrush(boxFill);
  // Every new model resets the axes, which drops any zoom or pan.
  resetAxes();
  plot_->replot();
}

void TimeChartWidget::setInk(const QColor& ink) {
  QColor grid = ink;
  // Grid lines use the ink at about a fifth of full opacity.
  grid.setAlpha(50);
  title_->setTextColor(ink);
  for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
    axis->setLabelColor(ink);
    axis->setTickLabelColor(ink);
    axis->setBasePen(QPen(ink));
    axis->setTickPen(QPen(ink));
    axis->setSubTickPen(QPen(ink));
    axis->grid()->setPen(QPen(grid, 1));
    axis->grid()->setZeroLinePen(QPen(grid, 1));
  }
}

void TimeChartWidget::showPlaybackCursor(std::optional<double> milliseconds) {
  // An unchanged position returns early, so repeated playback steps at the same time cost no
  // replot.
  if (milliseconds == cursorAt_) return;
  cursorAt_ = milliseconds;
  cursor_->setVisible(milliseconds.has_value());
  if (milliseconds) {
    cursor_->point1->setCoords(*milliseconds, 0);
    cursor_->point2->setCoords(*milliseconds, 1);
  }
  cursorLayer_->replot();
}

void TimeChartWidget::resetAxes() {
  const double w = std::max(1, model_.windowMilliseconds);
  const double bars = static_cast<double>(model_.counts.size());
  // With four 10 ms bars the x axis runs from -5 to 35; with no bars it runs from -5 to 5.
  plot_->xAxis->setRange(-w / 2, std::max(bars - 0.5, 0.5) * w);
  double most =
      model_.counts.empty() ? 0 : *std::max_element(model_.counts.begin(), model_.counts.end());
  // The limit's line stays in sight above bars lower than it.
  if (model_.holeLimit > 0) most = std::max(most, static_cast<double>(model_.holeLimit));
  // Half a count of headroom is left above the tallest bar or the limit.
  plot_->yAxis->setRange(0, most + 0.5);
}

void TimeChartWidget::zoomBy(double factor) {
  // Both axes zoom together, and the replot shows the result at once.
  for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) axis->scaleRange(factor);
  plot_->replot();
}

void TimeChartWidget::setDragTool(DragTool tool) {
  dragTool_ = tool;
  if (tool == DragTool::BoxSelect) {
    // The two drag tools exclude each other: a left drag either draws a selection rectangle or
    // pans the range, never both.
    plot_->setInteraction(QCP::iRangeDrag, false);
    plot_->setSelectionRectMode(QCP::srmCustom);
  } else {
    plot_->setSelectionRectMode(QCP::srmNone);
    plot_->setInteraction(QCP::iRangeDrag, true);
  }
  showToolIcons();
}

void TimeChartWidget::showToolIcons() {
  const QColor idle(255, 0, 0, 102);  // RGBA 255, 0, 0, 0.4
  const QColor active(255, 0, 0);
  for (const Tool& tool : tools_) {
    // A drag tool is lit when it is the current one: the box-select button under BoxSelect, the
    // pan button otherwise. Action buttons always stay idle.
    const bool on =
        tool.dragTool && ((tool.icon == kBoxSelect) == (dragTool_ == DragTool::BoxSelect));
    tool.button->setIcon(toolIcon(tool.icon, on ? active : idle));
  }
}

void TimeChartWidget::saveImage() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // Opened from the window rather than from inside the side panel, whose text colours
  // suit the panel's ground in the dark theme, not the file dialog's.
  const QString path =
      QFileDialog::getSaveFileName(window(), "Save the chart as an image",
                                   QDir(folder).filePath("newplot.png"), "PNG images (*.png)");
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  if (!savePngAs(path)) {
    showErrorDialog(window(), "Error", "The chart could not be saved as " + path + ".", "OK");
  }
}

bool TimeChartWidget::savePngAs(const QString& path) {
  // An image is looked at on a white page whatever the theme: an opaque white ground
  // with black text, the bars in their colours.
  plot_->setBackground(Qt::white);
  setInk(Qt::black);
  const bool saved = plot_->savePng(path);
  // The on-screen colours come back whether or not the save worked, followed by a replot.
  plot_->setBackground(Qt::transparent);
  setInk(qColour(model_.textColour));
  plot_->replot();
  return saved;
}

std::optional<std::size_t> TimeChartWidget::barAt(const QPointF& point) const {
  const double w = std::max(1, model_.windowMilliseconds);
  const double key = plot_->xAxis->pixelToCoord(point.x());
  // The bar is first taken as the nearest multiple of w and then checked against its stored start.
  // With w of 10, key 23 picks bar 2 and passes (3 ≤ 4). Key 25 rounds to bar 3 and fails (5 > 4),
  // so gaps between bars hit nothing.
  const double nearest = std::round(key / w);
  if (!(nearest >= 0 && nearest < static_cast<double>(model_.counts.size()))) return std::nullopt;
  const auto bar = static_cast<std::size_t>(nearest);
  if (std::fabs(key - model_.barStarts[bar]) > kBarShare * w / 2) return std::nullopt;
  // The bar itself, and a couple of pixels above a short one.
  const double top = plot_->yAxis->coordToPixel(model_.counts[bar]);
  const double base = plot_->yAxis->coordToPixel(0);
  // Empty bars never hit. The vertical test spans the bar's pixel height with a 2-pixel margin;
  // pixel y grows downward, so top is the smaller value.
  if (model_.counts[bar] <= 0 || point.y() < top - 2 || point.y() > base + 2) return std::nullopt;
  return bar;
}

std::vector<std::size_t> TimeChartWidget::barsIn(const QRectF& box) const {
  const QRectF area = box.normalized();
  const double w = std::max(1, model_.windowMilliseconds);
  std::vector<std::size_t> bars;
  for (std::size_t k = 0; k < model_.counts.size(); ++k) {
    const double start = model_.barStarts[k];
    const QRectF bar = QRectF(QPointF(plot_->xAxis->coordToPixel(start - kBarShare * w / 2),
                                      plot_->yAxis->coordToPixel(model_.counts[k])),
                              QPointF(plot_->xAxis->coordToPixel(start + kBarShare * w / 2),
                                      plot_->yAxis->coordToPixel(0)))
                           .normalized();
    // The box is in widget pixels as the selection rectangle reports it, so each bar is mapped to
    // pixels with the current axes. Touching any part of a bar counts, but bars of zero height
    // never do.
    if (model_.counts[k] > 0 && bar.intersects(area)) bars.push_back(k);
  }
  return bars;
}

QString TimeChartWidget::hoverTextAt(const QPointF& point) const {
  const std::optional<std::size_t> bar = barAt(point);
  if (!bar) return {};
  QString holes = hoverText_ ? hoverText_(*bar) : QString();
  // Long hole lists are cut to the limit and marked as cut before escaping.
  if (holes.size() > kLongestHoverText) {
    holes = holes.left(kLongestHoverText) + QString::fromUtf8("\u2026");
  }
  // The hole text is escaped because the tip is rich text with a bold count.
  return QString("<b>%1</b> (%2 ms)<br>%3")
      .arg(model_.counts[*bar])
      .arg(model_.barStarts[*bar])
      .arg(holes.toHtmlEscaped());
}

void TimeChartWidget::onPress(QMouseEvent* event) {
  // Any other button clears pressed_, so its release is never taken for a click.
  pressed_ = event->button() == Qt::LeftButton;
  pressedAt_ = event->position();
}

void TimeChartWidget::onRelease(QMouseEvent* event) {
  if (!pressed_ || event->button() != Qt::LeftButton) return;
  pressed_ = false;
  // A press and release in one place is a click; anything longer dragged a box or panned.
  if ((event->position() - pressedAt_).manhattanLength() > 3) return;
  // barAt gives nullopt away from the bars, so a click in empty space still emits, with no bar.
  emit barClicked(barAt(event->position()));
}

void TimeChartWidget::onMove(QMouseEvent* event) {
  const QString text = hoverTextAt(event->position());
  // An empty text means no bar is under the pointer.
  if (text.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPosition().toPoint(), text, plot_);
  }
}

}  // namespace pelta
