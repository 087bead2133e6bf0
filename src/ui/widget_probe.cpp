#include "ui/widget_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "model/blast_hole.h"
#include "ui/main_window.h"
#include "ui/plan_view.h"
#include "view/display_options.h"
#include "view/view_state.h"

namespace pelta {

namespace {

// The names of the widget and its named ancestors, top first: "main/displayBar/display2A".
QString pathOf(const QWidget& widget) {
  QStringList names;
  for (const QWidget* w = &widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    QString name = w->objectName();
    if (name.isEmpty() && w->isWindow()) name = QString::fromUtf8(w->metaObject()->className());
    if (!name.isEmpty()) names.prepend(name);
  }
  return names.join('/');
}

// Only the part a click can reach: a widget scrolled out of its panel is left out.
void writeWidget(QTextStream& out, const QWidget& widget) {
  if (!widget.isWindow() && widget.objectName().isEmpty()) return;
  const QRect shown = widget.isWindow() ? widget.rect() : widget.visibleRegion().boundingRect();
  if (shown.isEmpty()) return;
  const QPoint origin = widget.mapToGlobal(shown.topLeft());
  QString path = pathOf(widget);
  path.replace(' ', '_');
  out << "widget " << path << ' ' << origin.x() << ' ' << origin.y() << ' ' << shown.width() << ' '
      << shown.height() << '\n';
}

// A text on one line of the probe file.
QString oneLine(QString text) { return text.replace('\n', ' '); }

QString describe(MainWindow& window) {
  QString text;
  QTextStream out(&text);
  out.setRealNumberPrecision(17);
  // The dialog on top comes last, so a name shown twice finds the one that takes input.
  QWidgetList windows = QApplication::topLevelWidgets();
  std::stable_partition(windows.begin(), windows.end(),
                        [](const QWidget* w) { return w != QApplication::activeModalWidget(); });
  for (const QWidget* top : windows) {
    // A window the server has not shown yet takes no input.
    if (!top->isVisible() || !top->windowHandle() || !top->windowHandle()->isExposed()) continue;
    writeWidget(out, *top);
    for (const QWidget* child : top->findChildren<QWidget*>()) {
      if (child->isVisible() && child->window() == top) writeWidget(out, *child);
    }
  }
  const AppState& state = window.controller().state();
  out << "view " << state.view.currentScale << ' ' << state.view.centroidX << ' '
      << state.view.centroidY << '\n';
  out << "font " << state.view.currentFontSize << '\n';
  if (const auto* caption = window.findChild<QLabel*>("fontSliderLabel"))
    out << "fontCaption " << caption->text() << '\n';
  out << "holes " << state.points.size() << '\n';
  out << "dark " << (state.darkMode ? 1 : 0) << '\n';
  out << "dragging " << (state.modes.isDragging ? 1 : 0) << '\n';
  out << "display";
  for (const DisplayOptionInfo& row : displayOptionTable()) {
    if (state.isShown(row.option)) out << ' ' << QString::fromUtf8(row.id.data(), row.id.size());
  }
  out << '\n';
  out << "playing " << (state.playback.running ? 1 : 0) << '\n';
  if (const auto* status = window.findChild<QLabel*>("statusText"))
    out << "status " << oneLine(status->text()) << '\n';
  // The dialog that takes input: its title and its entries as they stand, "entry:length
  // 12.5", "entry:applyToAll unticked".
  if (const QWidget* modal = QApplication::activeModalWidget()) {
    if (const auto* title = modal->findChild<QLabel*>("dialogTitle"))
      out << "dialogTitle " << oneLine(title->text()) << '\n';
    for (const QLineEdit* edit : modal->findChildren<QLineEdit*>()) {
      if (!edit->objectName().isEmpty())
        out << "entry:" << edit->objectName() << ' ' << oneLine(edit->text()) << '\n';
    }
    for (const QCheckBox* box : modal->findChildren<QCheckBox*>()) {
      if (!box->objectName().isEmpty())
        out << "entry:" << box->objectName() << ' ' << (box->isChecked() ? "ticked" : "unticked")
            << '\n';
    }
  }
  if (const auto* play = window.findChild<QAbstractButton*>("play"))
    out << "playCaption " << play->text() << '\n';
  // Each hole where a click on the plan reaches it, and its tie: "hole:Shot12:::A2 x y
  // Shot12:::A1 25". Only for a small design: writing every hole of a large one, 40 times
  // a second, would take the time the program under test needs.
  const QWidget& plan = *window.planView();
  constexpr std::size_t kMostHolesListed = 2000;
  if (state.points.size() > kMostHolesListed) return text;
  for (const BlastHole& hole : state.points) {
    const SurfacePoint at = worldToSurface(state.view, hole.startXLocation, hole.startYLocation);
    const QPoint screen = plan.mapToGlobal(QPointF(at.x, at.y)).toPoint();
    QString name =
        QString::fromStdString(combinedHoleID(hole.entityName.view(), hole.holeID.view()));
    QString from = QString::fromUtf8(hole.fromHoleID.view().data(),
                                     static_cast<qsizetype>(hole.fromHoleID.view().size()));
    out << "hole:" << name.replace(' ', '_') << ' ' << screen.x() << ' ' << screen.y() << ' '
        << from.replace(' ', '_') << ' ' << hole.timingDelayMilliseconds << '\n';
  }
  return text;
}

}  // namespace

void startWidgetProbe(MainWindow& window, const QString& path) {
  auto* timer = new QTimer(&window);
  auto last = std::make_shared<QString>();
  QObject::connect(timer, &QTimer::timeout, &window, [&window, path, last] {
    QString now = describe(window);
    if (now == *last) return;
    QSaveFile file(path);
    const QByteArray bytes = now.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
      std::fprintf(stderr, "pelta2d: the widget probe cannot write %s\n", qPrintable(path));
      return;
    }
    *last = std::move(now);
  });
  timer->start(25);
}

}  // namespace pelta
