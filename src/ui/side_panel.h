#pragma once

#include <QPropertyAnimation>
#include <QWidget>

class QVBoxLayout;

namespace pelta {

// A side panel that slides open from its window edge to 300 pixels and closed to
// nothing in 0.5 s, scrolls its content vertically, and can be resized from the
// handle along its inner edge.
class SidePanel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int panelWidth READ panelWidth WRITE setPanelWidth)

 public:
  enum class Edge { Left, Right };
  static constexpr int kOpenWidth = 300;
  static constexpr int kInnerSpace = 5;

  SidePanel(Edge edge, const QString& objectName, QWidget* parent = nullptr);
  QVBoxLayout* content() const { return content_; }
  int panelWidth() const { return width_; }
  void setPanelWidth(int width);
  bool isOpen() const { return open_; }
  void openPanel();
  void closePanel();

 signals:
  void widthChanged(int width);
  // The panel was closed and begins to open.
  void opened();
  // The user dragged the panel's handle to this width.
  void resizedByHand(int width);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Edge edge_;
  int width_ = 0;
  bool open_ = false;
  bool resizing_ = false;
  QWidget* handle_;
  QVBoxLayout* content_;
  QPropertyAnimation animation_;
};

}  // namespace pelta
