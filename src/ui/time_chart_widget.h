#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "timing/time_chart_model.h"

class QCustomPlot;
class QCPBars;
class QCPItemStraightLine;
class QCPLayer;
class QCPTextElement;
class QMouseEvent;
class QToolButton;

namespace pelta {

// The time chart: the core's bars drawn by QCustomPlot, with a tool bar down its left
// side (box select, zoom in, zoom out, autoscale, reset axes, save as image, pan).
// Gestures go out as signals with bars by index; what they select, and the colours
// that follow, are the core's to decide.
class TimeChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TimeChartWidget(QWidget* parent = nullptr);

  // Draws the model: bars, colours, titles, axes fitted to the bars, and its size.
  void showModel(const TimeChartModel& model);
  const TimeChartModel& model() const { return model_; }
  // The playback's clock as a line across the bars (ms), or none: only the cursor's
  // layer is drawn anew, so that it can follow the playback.
  void showPlaybackCursor(std::optional<double> milliseconds);
  std::optional<double> playbackCursor() const { return cursorAt_; }
  // What "Download plot as a png" writes, once a file is chosen; false when it fails.
  bool savePngAs(const QString& path);
  // The holes of a bar, shown under the pointer beside its count.
  void setHoverText(std::function<QString(std::size_t)> hoverText) {
    hoverText_ = std::move(hoverText);
  }

  QCustomPlot* plot() const { return plot_; }
  // The bars drawn over the limit of holes, and the line that marks the limit.
  QCPBars* overLimitBars() const { return overBars_; }
  QCPItemStraightLine* limitLine() const { return limitLine_; }
  // The bar under a point of the plot (widget pixels), if any.
  std::optional<std::size_t> barAt(const QPointF& point) const;
  // The bars a rectangle of the plot (widget pixels) touches, in order.
  std::vector<std::size_t> barsIn(const QRectF& box) const;
  // The text shown under the pointer at a point of the plot, or an empty text.
  QString hoverTextAt(const QPointF& point) const;

 signals:
  void barClicked(std::optional<std::size_t> bar);  // none: a click beside the bars
  void barsBoxed(const std::vector<std::size_t>& bars);
  void selectionCleared();

 private:
  enum class DragTool { BoxSelect, Pan };
  void setDragTool(DragTool tool);
  void resetAxes();
  void zoomBy(double factor);
  void saveImage();
  // Title, axes and grid in one colour.
  void setInk(const QColor& ink);
  void showToolIcons();
  void onPress(QMouseEvent* event);
  void onRelease(QMouseEvent* event);
  void onMove(QMouseEvent* event);

  QCustomPlot* plot_ = nullptr;
  QCPBars* bars_ = nullptr;
  // The bars over the limit of holes, drawn over the others, and the limit's line.
  QCPBars* overBars_ = nullptr;
  QCPItemStraightLine* limitLine_ = nullptr;
  QCPTextElement* title_ = nullptr;
  QCPItemStraightLine* cursor_ = nullptr;
  QCPLayer* cursorLayer_ = nullptr;
  std::optional<double> cursorAt_;
  struct Tool {
    QToolButton* button;
    int icon;
    bool dragTool;
  };
  std::vector<Tool> tools_;
  DragTool dragTool_ = DragTool::BoxSelect;
  TimeChartModel model_;
  std::function<QString(std::size_t)> hoverText_;
  QPointF pressedAt_;
  bool pressed_ = false;
};

}  // namespace pelta
