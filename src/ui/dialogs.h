#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QVBoxLayout;

namespace pelta {

// The common look of the program's modal dialogs: a dark grey panel with white text,
// a green confirm button and a dark red cancel button; the window behind is dimmed
// while it is open. The look goes with the class, not with object names, so callers
// may name the dialog and its widgets as they like.
class DarkDialog : public QDialog {
  Q_OBJECT

 public:
  DarkDialog(QWidget* parent, const QString& title);
  QVBoxLayout* content() const { return content_; }
  // Adds the buttons row: a confirm button, the further buttons that confirm too and,
  // when `cancelText` is not empty, a cancel button.
  void addButtons(const QString& confirmText, const QString& cancelText,
                  const QStringList& moreConfirmTexts = {});
  // The text of the button that confirmed the dialog; empty until one is pressed.
  const QString& pressedButton() const { return pressedButton_; }
  // Whether the cancel button ended it (rather than the Escape key, its window's close
  // button, or the program ending).
  bool cancelPressed() const { return cancelPressed_; }
  // Only its buttons answer it: the Escape key and its window's close button do
  // nothing, until abandon() ends it without an answer.
  void requireAnswer() { answerRequired_ = true; }
  void abandon();

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QVBoxLayout* content_;
  QWidget* dimmer_ = nullptr;
  QString pressedButton_;
  bool cancelPressed_ = false;
  bool answerRequired_ = false;
  bool leaving_ = false;  // a button or abandon() ends it
};

// A modal error message with an error icon.
void showErrorDialog(QWidget* parent, const QString& title, const QString& text,
                     const QString& button);

// A modal warning with a warning icon and an "Ok" button.
void showWarningDialog(QWidget* parent, const QString& title, const QString& text);

// The format error dialog of file loading.
void showFileFormatDialog(QWidget* parent, const QString& failure);

}  // namespace pelta
