#include "ui/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pelta {

namespace {

const char* kDialogStyle = R"(
QDialog#darkDialog { background: rgb(51, 51, 51); }
QDialog#darkDialog QLabel { color: white; font-size: 18px; }
QDialog#darkDialog QLabel#dialogTitle { font-size: 20px; font-weight: bold; }
QDialog#darkDialog QLineEdit { font-size: 16px; padding: 4px; }
QPushButton#confirmButton { background: rgb(0, 169, 28); color: white; border: none; border-radius: 4px;
  min-width: 80px; max-width: 80px; min-height: 40px; max-height: 40px; }
QPushButton#cancelButton { background: rgb(152, 0, 0); color: white; border: none; border-radius: 4px;
  min-width: 80px; max-width: 80px; min-height: 40px; max-height: 40px; }
QPushButton#confirmButton:focus, QPushButton#cancelButton:focus { border: 2px solid white; }
)";

}  // namespace

DarkDialog::DarkDialog(QWidget* parent, const QString& title) : QDialog(parent) {
  setObjectName("darkDialog");
  setWindowTitle(title);
  setModal(true);
  setStyleSheet(kDialogStyle);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 18, 24, 18);
  auto* heading = new QLabel(title, this);
  heading->setObjectName("dialogTitle");
  heading->setWordWrap(true);
  outer->addWidget(heading);
  content_ = new QVBoxLayout;
  outer->addLayout(content_);
}

void DarkDialog::addButtons(const QString& confirmText, const QString& cancelText) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* confirm = new QPushButton(confirmText, this);
  confirm->setObjectName("confirmButton");
  confirm->setDefault(true);
  connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
  row->addWidget(confirm);
  if (!cancelText.isEmpty()) {
    auto* cancel = new QPushButton(cancelText, this);
    cancel->setObjectName("cancelButton");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
  }
  row->addStretch();
  static_cast<QVBoxLayout*>(layout())->addSpacing(12);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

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

void DarkDialog::hideEvent(QHideEvent* event) {
  delete dimmer_;
  dimmer_ = nullptr;
  QDialog::hideEvent(event);
}

std::optional<QString> askBlastNameDialog(QWidget* parent, const QString& initial) {
  DarkDialog dialog(parent, "Edit Blast Name");
  auto* caption = new QLabel("Blast Name", &dialog);
  auto* field = new QLineEdit(initial, &dialog);
  field->setObjectName("blastNameField");
  field->selectAll();
  dialog.content()->addWidget(caption);
  dialog.content()->addWidget(field);
  dialog.addButtons("Confirm", "Cancel");
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return field->text();
}

void showErrorDialog(QWidget* parent, const QString& title, const QString& text,
                     const QString& button) {
  DarkDialog dialog(parent, title);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(&dialog);
  icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(40, 40));
  auto* message = new QLabel(text, &dialog);
  message->setWordWrap(true);
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(message, 1);
  dialog.content()->addLayout(row);
  dialog.addButtons(button, {});
  dialog.exec();
}

void showFileFormatDialog(QWidget* parent, const QString& failure) {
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
  last->setStyleSheet("font-size: 12px;");
  lines->addWidget(last);
  row->addLayout(lines, 1);
  dialog.content()->addLayout(row);
  dialog.addButtons("Ok", {});
  dialog.exec();
}

}  // namespace pelta
