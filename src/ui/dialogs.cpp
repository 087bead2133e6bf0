/*
 * Builds the program's common dark modal dialog and the message dialogs made from it. The
 * constructor installs an outer vertical layout that holds the heading and then the `content_`
 * layout. Callers fill `content()` and then call `addButtons`, which appends a gap and a button
 * row below the content. Pressing a button sets `pressedButton_` or `cancelPressed_` and
 * `leaving_`. `reject` and `closeEvent` check `answerRequired_` and `leaving_` to refuse Escape
 * and the close button. Showing the dialog puts a dimming overlay over the parent's window, and
 * hiding it deletes that overlay.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

namespace pelta {

namespace {

// Selected by class, so that no object name a caller gives can lose the look.
const char* kDialogStyle = R"(
pelta--DarkDialog { background: rgb(51, 51, 51); }
pelta--DarkDialog QLabel { color: white; font-size: 18px; background: transparent; }
pelta--DarkDialog QCheckBox { color: white; }
pelta--DarkDialog QLineEdit { font-size: 16px; padding: 4px; }
)";

// A dialog button's own style sheet: it wins over every style the window cascades.
QString buttonStyle(const char* background) {
  // `arg` fills `%1` with `background`, so `buttonStyle("rgb(152, 0, 0)")` yields a sheet whose
  // first rule starts `background: rgb(152, 0, 0);`. Equal min and max sizes fix every button at
  // 80 by 40 pixels.
  return QString(R"(
QPushButton { background: %1; color: white; border: none; border-radius: 4px; padding: 0;
  min-width: 80px; max-width: 80px; min-height: 40px; max-height: 40px; }
QPushButton:focus { border: 2px solid white; }
)")
      .arg(background);
}

}  // namespace

// `WA_StyledBackground` makes the style sheet's background rule paint on this `QDialog` subclass.
// The `pelta--DarkDialog` selectors match the class name, so a caller's `setObjectName` does not
// change the look.
DarkDialog::DarkDialog(QWidget* parent, const QString& title) : QDialog(parent) {
  setObjectName("darkDialog");
  setWindowTitle(title);
  setModal(true);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(kDialogStyle);
  // Passing `this` installs this layout as the dialog's `layout()`. `addButtons` casts `layout()`
  // back to `QVBoxLayout*` and relies on this.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 18, 24, 18);
  auto* heading = new QLabel(title, this);
  heading->setObjectName("dialogTitle");
  heading->setStyleSheet("font-size: 20px; font-weight: bold;");
  heading->setWordWrap(true);
  outer->addWidget(heading);
  // `content_` sits in the outer layout ahead of the button row, so widgets added to `content()`
  // after `addButtons` still appear above the buttons.
  content_ = new QVBoxLayout;
  outer->addLayout(content_);
}

void DarkDialog::addButtons(const QString& confirmText, const QString& cancelText,
                            const QStringList& moreConfirmTexts) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* confirm = new QPushButton(confirmText, this);
  confirm->setObjectName("confirmButton");
  confirm->setStyleSheet(buttonStyle("rgb(0, 169, 28)"));
  // As the default button, confirm is the one pressed by the Enter key.
  confirm->setDefault(true);
  // The text is captured by value, so `pressedButton()` reports this text. A further button with
  // the same text reports the same value.
  connect(confirm, &QPushButton::clicked, this, [this, confirmText] {
    pressedButton_ = confirmText;
    accept();
  });
  row->addWidget(confirm);
  for (const QString& text : moreConfirmTexts) {
    auto* more = new QPushButton(text, this);
    QString name = text;
    // Every character outside A–Z, a–z and 0–9 is dropped, so "Save As..." gets the object name
    // "confirmSaveAs".
    name.remove(QRegularExpression("[^A-Za-z0-9]"));
    more->setObjectName("confirm" + name);
    more->setStyleSheet(buttonStyle("rgb(0, 169, 28)"));
    connect(more, &QPushButton::clicked, this, [this, text] {
      pressedButton_ = text;
      accept();
    });
    row->addWidget(more);
  }
  // With an empty `cancelText` no cancel button exists. The dialog can then be rejected only by
  // Escape or its close button, and not even by those after `requireAnswer()`.
  if (!cancelText.isEmpty()) {
    auto* cancel = new QPushButton(cancelText, this);
    cancel->setObjectName("cancelButton");
    cancel->setStyleSheet(buttonStyle("rgb(152, 0, 0)"));
    connect(cancel, &QPushButton::clicked, this, [this] {
      cancelPressed_ = true;
      // `leaving_` is set so that later `reject()` calls and close events on this dialog are no
      // longer refused.
      leaving_ = true;
      QDialog::reject();
    });
    row->addWidget(cancel);
  }
  row->addStretch();
  // The gap and the row go at the end of the outer layout, below the heading and `content_`.
  static_cast<QVBoxLayout*>(layout())->addSpacing(12);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// Ends the dialog as Rejected even when an answer is required. `pressedButton_` stays empty and
// `cancelPressed_` stays false.
void DarkDialog::abandon() {
  leaving_ = true;
  QDialog::reject();
}

// `QDialog` routes the Escape key here. While an answer is required and no button has ended the
// dialog, the call does nothing.
void DarkDialog::reject() {
  if (answerRequired_ && !leaving_) return;
  QDialog::reject();
}

// The window's close button arrives here. Ignoring the event keeps the dialog open.
void DarkDialog::closeEvent(QCloseEvent* event) {
  if (answerRequired_ && !leaving_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// The overlay is created only when there is a parent. It is a child of the parent's top-level
// window and is sized to that window's rectangle as it is at show time.
void DarkDialog::showEvent(QShowEvent* event) {
  if (QWidget* window = parentWidget() ? parentWidget()->window() : nullptr) {
    dimmer_ = new QWidget(window);
    dimmer_->setObjectName("dimmer");
    dimmer_->setStyleSheet("background: rgba(0, 0, 0, 110);");
    dimmer_->setGeometry(window->rect());
    dimmer_->show();
  }
  QDialog::showEvent(event);
}

// `delete` on `nullptr` does nothing, so hiding a dialog without a parent is harmless.
void DarkDialog::hideEvent(QHideEvent* event) {
  delete dimmer_;
  dimmer_ = nullptr;
  QDialog::hideEvent(event);
}

namespace {

// The dialog lives on the stack, and every widget is parented to it, so all of them are destroyed
// when this returns. `exec()` blocks until a button, Escape or a close ends the dialog.
void showMessageDialog(QWidget* parent, QStyle::StandardPixmap iconKind, const QString& title,
                       const QString& text, const QString& button) {
  DarkDialog dialog(parent, title);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(&dialog);
  icon->setPixmap(dialog.style()->standardIcon(iconKind).pixmap(40, 40));
  auto* message = new QLabel(text, &dialog);
  message->setWordWrap(true);
  // Messages may carry an address or a path the user wants to copy.
  message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(message, 1);
  dialog.content()->addLayout(row);
  // `{}` is an empty cancel text, so the only button is the one named `button`.
  dialog.addButtons(button, {});
  dialog.exec();
}

}  // namespace

void showErrorDialog(QWidget* parent, const QString& title, const QString& text,
                     const QString& button) {
  showMessageDialog(parent, QStyle::SP_MessageBoxCritical, title, text, button);
}

void showWarningDialog(QWidget* parent, const QString& title, const QString& text) {
  showMessageDialog(parent, QStyle::SP_MessageBoxWarning, title, text, "Ok");
}

void showFileFormatDialog(QWidget* parent, const QString& failure) {
  // The heading is "Error " followed by `failure`, and the body lines below are fixed.
  DarkDialog dialog(parent, "Error " + failure);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(&dialog);
  icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(40, 40));
  row->addWidget(icon, 0, Qt::AlignTop);
  auto* lines = new QVBoxLayout;
  for (const char* line : {"This could be related to the data structure or file.",
                           "Or there are NO blasts or Holes yet, if so ignore.",
                           "Only files with 4, 7, 9, and 14 columns are Accepted"}) {
    auto* label = new QLabel(line, &dialog);
    label->setStyleSheet("font-size: 18px;");
    lines->addWidget(label);
  }
  auto* last = new QLabel("Column Order and Types are important.", &dialog);
  // Only this closing line is set at 12px; the three lines above it are 18px.
  last->setStyleSheet("font-size: 12px;");
  lines->addWidget(last);
  row->addLayout(lines, 1);
  dialog.content()->addLayout(row);
  dialog.addButtons("Ok", {});
  dialog.exec();
}

}  // namespace pelta
