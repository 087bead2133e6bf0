/*
 * Small reusable widgets for the side panels. ToggleSwitch animates its knob through a
 * QPropertyAnimation on its knobPosition property, and SwitchRow pairs one with a caption.
 * CaptionedSlider maps an integer QSlider onto minimum plus position times step. Section shows or
 * hides its body from a checkable header. Calls that mirror state the core already holds
 * (showChecked, showValue, setRange) block signals, so they don't echo back as user changes.
 * onResize attaches an event filter that lives as long as the watched widget.
 */
#include "ui/widgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace pelta {

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent), animation_(this, "knobPosition") {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
  animation_.setDuration(400);
  // Runs for user clicks; showChecked blocks this signal, so it calls animateTo itself.
  connect(this, &QAbstractButton::toggled, this, [this](bool on) { animateTo(on); });
}

QSize ToggleSwitch::sizeHint() const { return {48, 22}; }

void ToggleSwitch::setKnobPosition(double position) {
  knobPosition_ = position;
  update();
}

void ToggleSwitch::showChecked(bool on) {
  const QSignalBlocker block(this);
  setChecked(on);
  animateTo(on);
}

void ToggleSwitch::setTrackColours(QColor off, QColor on) {
  trackOff_ = off;
  trackOn_ = on;
  update();
}

void ToggleSwitch::animateTo(bool on) {
  // Starting from the current position lets a reversal mid-slide run back from there, for example
  // from 0.6 down to 0.
  animation_.stop();
  animation_.setStartValue(knobPosition_);
  animation_.setEndValue(on ? 1.0 : 0.0);
  animation_.start();
}

void ToggleSwitch::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // With the default 48 pixel width the track is 38.4 wide and starts at 4.8.
  const double trackWidth = width() * 0.8;
  const QRectF track((width() - trackWidth) / 2, 0, trackWidth, height());
  p.setPen(Qt::NoPen);
  p.setBrush(isChecked() ? trackOn_ : trackOff_);
  p.drawRoundedRect(track, height() / 2.0, height() / 2.0);
  const double knob = height() - 2;
  // At 22 pixels high the knob is 20 across and travels 16.4, so at position 1 its right edge is
  // at 42.2, one pixel inside the track's end at 43.2.
  const double travel = track.width() - knob - 2;
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(track.left() + 1 + travel * knobPosition_, 1, knob, knob));
  if (hasFocus()) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the one-pixel dotted focus ring inside the widget.
    p.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
  }
}

SwitchRow::SwitchRow(const QString& control, const QString& caption, QWidget* parent)
    : QWidget(parent), toggle_(new ToggleSwitch(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 2, 10, 2);
  auto* label = new QLabel(caption, this);
  label->setObjectName("switchCaption");
  layout->addWidget(label);
  layout->addStretch();
  layout->addWidget(toggle_);
  toggle_->setObjectName(control);
  toggle_->setAccessibleName(caption);
}

CaptionedSlider::CaptionedSlider(const QString& control, const QString& caption, double minimum,
                                 double maximum, double step, double initial, QWidget* parent)
    : QWidget(parent),
      caption_(new QLabel(caption, this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      minimum_(minimum),
      step_(step) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 2, 0, 2);
  // A slider named "fontSlider" gets a caption named "fontSliderLabel".
  caption_->setObjectName(control + "Label");
  caption_->setAlignment(Qt::AlignCenter);
  layout->addWidget(caption_);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(slider_, 8);
  row->addStretch(1);
  layout->addLayout(row);
  slider_->setObjectName(control);
  // setRange stores minimum_ and step_, which showValue then needs.
  setRange(minimum, maximum, step);
  showValue(initial);
  connect(slider_, &QSlider::valueChanged, this, [this] { emit moved(value()); });
}

// For example, minimum 0.5, step 0.25 and position 3 give 1.25.
double CaptionedSlider::value() const { return minimum_ + slider_->value() * step_; }

void CaptionedSlider::setRange(double minimum, double maximum, double step) {
  const QSignalBlocker block(slider_);
  minimum_ = minimum;
  step_ = step;
  // Positions run from 0 to the number of whole steps. The 1e-9 absorbs rounding error: 0.3 / 0.1
  // evaluates to 2.9999999999999996, which would otherwise floor to 2 instead of 3.
  slider_->setRange(0, static_cast<int>(std::floor((maximum - minimum) / step + 1e-9)));
}

void CaptionedSlider::setMaximum(double maximum) { setRange(minimum_, maximum, step_); }

void CaptionedSlider::showValue(double value) {
  const QSignalBlocker block(slider_);
  // Rounds to the nearest step: with minimum 0 and step 0.5, a value of 1.2 gives 2.4, so position
  // 2 shows 1.0.
  slider_->setValue(static_cast<int>(std::lround((value - minimum_) / step_)));
}

Section::Section(const QString& title, QWidget* parent)
    : QWidget(parent), titleText_(title), header_(new QPushButton(this)), body_(new QWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->setSpacing(2);
  header_->setObjectName("sectionHeader");
  header_->setCheckable(true);
  header_->setCursor(Qt::PointingHandCursor);
  header_->setAccessibleName(title);
  auto* headerContent = new QHBoxLayout(header_);
  headerContent->setContentsMargins(10, 6, 10, 6);
  title_ = new QLabel(header_);
  title_->setObjectName("sectionTitle");
  sign_ = new QLabel(header_);
  sign_->setObjectName("sectionSign");
  // Clicks on the labels pass through to the header button.
  for (QLabel* label : {title_, sign_}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  headerContent->addWidget(title_);
  headerContent->addStretch();
  headerContent->addWidget(sign_);
  header_->setMinimumHeight(34);
  auto* headerRow = new QHBoxLayout;
  headerRow->addStretch(4);
  headerRow->addWidget(header_, 92);
  headerRow->addStretch(4);
  layout->addLayout(headerRow);
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 4, 0, 4);
  layout->addWidget(body_);
  // Hidden directly rather than through setOpen, so no closed signal is emitted at construction.
  body_->hide();
  showHeader();
  connect(header_, &QPushButton::clicked, this, [this] { setOpen(!isOpen()); });
}

// isHidden reads the body's own flag, whereas isVisible would be false whenever the window itself
// is not shown.
bool Section::isOpen() const { return !body_->isHidden(); }

// Emits on every call, even when the state does not change: calling setOpen(true) twice emits
// opened twice.
void Section::setOpen(bool open) {
  body_->setVisible(open);
  header_->setChecked(open);
  showHeader();
  if (open) {
    emit opened();
  } else {
    emit closed();
  }
}

void Section::showHeader() {
  // U+2795 heavy plus while closed, U+2796 heavy minus while open, at the right.
  title_->setText(titleText_);
  sign_->setText(isOpen() ? QString::fromUtf8("\u2796") : QString::fromUtf8("\u2795"));
}

Logo::Logo(QWidget* parent) : QWidget(parent) { setFixedSize(40, 50); }

void Logo::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The ink follows the widget's palette, so the drawing changes with the text colour.
  const QColor ink = palette().color(QPalette::WindowText);
  p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Bench crest, a drilled hole and its tie to the next collar.
  p.drawLine(QPointF(3, 14), QPointF(37, 14));
  p.drawLine(QPointF(12, 14), QPointF(12, 44));
  p.drawEllipse(QPointF(12, 8), 4, 4);
  p.drawEllipse(QPointF(29, 8), 4, 4);
  p.drawLine(QPointF(16, 8), QPointF(25, 8));
  p.drawLine(QPointF(25, 8), QPointF(22, 5.5));
  p.drawLine(QPointF(25, 8), QPointF(22, 10.5));
  p.setPen(QPen(ink, 1, Qt::DashLine));
  p.drawLine(QPointF(29, 14), QPointF(29, 44));
  p.drawLine(QPointF(6, 46), QPointF(34, 46));
}

namespace {

// Parented to the watched widget, so it is deleted along with it and the calls stop.
class ResizeWatcher : public QObject {
 public:
  ResizeWatcher(QWidget* widget, std::function<void()> call)
      : QObject(widget), call_(std::move(call)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) call_();
    // The base filter returns false, so the resize still reaches the widget.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> call_;
};

}  // namespace

void onResize(QWidget* widget, std::function<void()> call) {
  new ResizeWatcher(widget, std::move(call));
}

}  // namespace pelta
