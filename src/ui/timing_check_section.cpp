/*
 * Builds the "Timing Check" section from the field table and keeps it in step with the controller.
 * Each table entry becomes a captioned line edit, seeded from the controller's panel texts, that
 * sends every edit straight back through setTimingCheckField. Below the fields sits a results box,
 * which showView empties and refills with one CheckLine per line of the view; a click on a line
 * that carries rings reports that line's index to the controller. Opening or closing the section
 * tells the controller through showTimingCheckSection.
 */
#include "ui/timing_check_section.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controller.h"

namespace pelta {

namespace {

// A string_view need not end in a null, so the length is passed explicitly rather than read up to
// a terminator.
QString qText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CheckLine::CheckLine(const TimingCheckLine& line, QWidget* parent)
    : QLabel(QString::fromStdString(line.text), parent), rings_(line.rings) {
  setWordWrap(true);
  // Plain text keeps Qt from auto-detecting rich text, so a line containing "<" is shown as
  // written.
  setTextFormat(Qt::PlainText);
  QString style = "font-size: 12px; padding: 1px 0;";
  if (line.alarm) style += " color: red; font-weight: bold;";
  setStyleSheet(style);
  // Only lines that carry rings get the hand cursor and tip, matching mousePressEvent, which emits
  // only for them.
  if (rings_) {
    setCursor(Qt::PointingHandCursor);
    setToolTip("Click to ring these holes on the plan");
  }
}

void CheckLine::mousePressEvent(QMouseEvent* event) {
  if (rings_ && event->button() == Qt::LeftButton) {
    emit clicked();
    event->accept();
    return;
  }
  // Lines without rings, and any button other than the left one, get the label's default handling.
  QLabel::mousePressEvent(event);
}

TimingCheckSection::TimingCheckSection(Controller& controller, QWidget* parent)
    : Section("Timing Check", parent), controller_(controller) {
  setObjectName("timingCheckSection");
  auto* grid = new QGridLayout;
  grid->setContentsMargins(10, 2, 10, 2);
  grid->setVerticalSpacing(3);
  const TimingCheckPanel& panel = controller_.state().timingCheck;
  int row = 0;
  for (const TimingCheckFieldSpec& entry : timingCheckFieldTable()) {
    auto* caption = new QLabel(qText(entry.caption) + ":", this);
    caption->setToolTip(qText(entry.tip));
    // The panel's texts are indexed by the field's id, so they need an entry for every id in the
    // table.
    auto* field = new QLineEdit(
        QString::fromStdString(panel.texts[static_cast<std::size_t>(entry.id)]), this);
    field->setObjectName(qText(entry.control));
    field->setToolTip(qText(entry.tip));
    // Fixed width: nine zero digits in the field's font plus 12 pixels.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(9, '0')) + 12);
    const TimingCheckField id = entry.id;
    connect(field, &QLineEdit::textChanged, this, [this, id](const QString& text) {
      controller_.setTimingCheckField(id, text.toStdString());
    });
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1);
    // fields_ is filled in table order, while field(id) indexes it by id, so the table must list
    // its ids in order from zero.
    fields_.push_back(field);
    ++row;
  }
  // Only the caption column stretches, so the fixed-width fields stay at the right edge.
  grid->setColumnStretch(0, 1);
  body()->addLayout(grid);

  auto* results = new QWidget(this);
  results->setObjectName("timingCheckResults");
  results_ = new QVBoxLayout(results);
  results_->setContentsMargins(10, 6, 10, 6);
  results_->setSpacing(2);
  body()->addWidget(results);

  connect(this, &Section::opened, this, [this] { controller_.showTimingCheckSection(true); });
  connect(this, &Section::closed, this, [this] { controller_.showTimingCheckSection(false); });
}

void TimingCheckSection::addMonitorTool(SwitchRow* monitor) {
  monitor->setToolTip("Click the plan to place a monitoring point, or a point's mark to remove it");
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 2, 10, 2);
  row->addWidget(monitor, 1);
  auto* place = new QPushButton("Place at X, Y...", this);
  place->setObjectName("placeMonitorButton");
  place->setCursor(Qt::PointingHandCursor);
  place->setToolTip("Place a monitoring point at a typed X and Y");
  connect(place, &QPushButton::clicked, this,
          [this] { controller_.pressButton(ButtonControl::placeMonitorButton); });
  row->addWidget(place);
  // Between the fields and the results.
  body()->insertLayout(1, row);
}

void TimingCheckSection::showView(const TimingCheckView& view) {
  // deleteLater defers each deletion to the event loop, so a view that arrives while a line is
  // still handling its click does not destroy that line mid-call.
  for (CheckLine* line : lines_) line->deleteLater();
  lines_.clear();
  for (std::size_t i = 0; i < view.lines.size(); ++i) {
    // Lines are parented to the results widget that owns results_, not to the section.
    auto* line = new CheckLine(view.lines[i], results_->parentWidget());
    line->setObjectName(QString("timingCheckLine%1").arg(i));
    // The line's index in view.lines is captured by value; it is what the controller receives.
    connect(line, &CheckLine::clicked, this, [this, i] { controller_.timingCheckLineClicked(i); });
    results_->addWidget(line);
    lines_.push_back(line);
  }
}

}  // namespace pelta
