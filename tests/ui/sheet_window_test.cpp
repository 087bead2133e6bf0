/*
 * Checks the print sheet flow from the main window. Each test queues an answer with onNextDialog
 * before the click that opens a modal dialog, because that click blocks in the dialog's own event
 * loop until the answer closes it. Answers chain: one dialog's answer queues the next before
 * clicking the button that opens it. The tests cover the dialog's look and buttons, a PDF saved
 * and its entries kept under kSheetSettingsKey, the print preview, and vector output from the
 * canvas.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSvgGenerator>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/sheet_dialog.h"
#include "render/qpainter_canvas.h"
#include "support/temp_dir.h"
#include "support/test_window.h"
#include "ui/dark_look.h"

namespace pelta {
namespace {

struct Window : testing::TestWindow {
  testing::TempDir dir;
  // Two holes of blast N, hole 2 tied from hole 1 at 25 ms, so the sheet dialog has a blast to
  // fill in.
  Window() {
    window->openFile(
        QString::fromStdString(dir.write("shot.csv",
                                         "N,hole,1,100,200,50,100,200,40,115,P,N:::1,0,red\n"
                                         "N,hole,2,130,200,50,130,200,40,115,P,N:::1,25,red\n")));
  }
};

// Runs `answer` on the modal dialog that opens next, once it shows.
void onNextDialog(const std::function<void(QWidget&)>& answer) {
  // The 100 ms delay lets the opening click enter the modal event loop first; the timer then fires
  // inside that loop. A failed ASSERT_NE only returns from this lambda.
  QTimer::singleShot(100, [answer] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
  });
}

TEST(SheetWindow, PrintAndCtrlPOpenTheSheetDialogInTheDarkLook) {
  Window w;
  auto* print = w.find<QPushButton>("printButton");
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->text(), "Print...");
  // The answer is queued again each round, since a single-shot timer fires once.
  for (const bool byKey : {false, true}) {
    QStringList buttons;
    QString blast;
    onNextDialog([&](QWidget& dialog) {
      EXPECT_EQ(dialog.objectName(), "printSheetPopup");
      EXPECT_EQ(dialog.windowTitle(), "Print Sheet");
      expectDarkLook(dialog);
      for (const char* name : {"confirmButton", "confirmPrint", "confirmPDF", "confirmSVG"}) {
        auto* button = dialog.findChild<QPushButton*>(name);
        // A missing button is recorded as "none", so the list comparison shows which one is
        // absent.
        buttons.push_back(button ? button->text() : QString("none"));
      }
      blast = dialog.findChild<QLineEdit*>("sheetBlast")->text();
      dialog.findChild<QPushButton*>("cancelButton")->click();
    });
    if (byKey) {
      // The shortcut only reaches the plan view once the window is active and the view has focus.
      w.window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
      w.window->planView()->setFocus();
      QTest::keyClick(w.window->planView(), Qt::Key_P, Qt::ControlModifier);
    } else {
      print->click();
    }
    // This runs after the dialog was cancelled, because the click or key press returned only then.
    EXPECT_EQ(buttons, (QStringList{"Preview", "Print", "PDF", "SVG"})) << byKey;
    EXPECT_EQ(blast, "N");
  }
  // Cancelling in both rounds leaves the store with no sheet settings at all.
  EXPECT_EQ(w.store->get(kSheetSettingsKey), std::nullopt) << "cancelled: nothing kept";
}

TEST(SheetWindow, PDFSavesTheSheetWhereTheUserSaysAndRemembersTheEntries) {
  Window w;
  const QString path = QString::fromStdString(w.dir.file("plan.pdf"));
  QStringList filters;
  QString suggested;
  onNextDialog([&](QWidget& dialog) {
    dialog.findChild<QComboBox*>("sheetPage")->setCurrentText("A4");
    dialog.findChild<QLineEdit*>("sheetTitle")->setText("Shot 12");
    // Queued before clicking confirmPDF, since the save dialog blocks inside that click.
    onNextDialog([&](QWidget& save) {
      auto* files = qobject_cast<QFileDialog*>(&save);
      ASSERT_NE(files, nullptr);
      filters = files->nameFilters();
      suggested = QFileInfo(files->selectedFiles().value(0)).fileName();
      files->findChild<QLineEdit*>("fileNameEdit")->setText(path);
      // Accepting with the typed path makes the sheet write to the test's own temporary file.
      QMetaObject::invokeMethod(files, "accept");
    });
    dialog.findChild<QPushButton*>("confirmPDF")->click();
  });
  w.find<QPushButton>("printButton")->click();
  EXPECT_EQ(filters, (QStringList{"PDF Files (*.pdf)", "All Files (*)"}));
  EXPECT_TRUE(suggested.startsWith("PELTA_SHEET_") && suggested.endsWith(".pdf"))
      << suggested.toStdString();
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  const std::optional<std::string> stored = w.store->get(kSheetSettingsKey);
  ASSERT_TRUE(stored);
  // The stored settings are searched as text, so key and value must appear exactly in this form.
  EXPECT_NE(stored->find(R"("page":"A4")"), std::string::npos) << *stored;
  EXPECT_NE(stored->find(R"("title":"Shot 12")"), std::string::npos) << *stored;
}

TEST(SheetWindow, PreviewShowsTheSheetInThePrintPreview) {
  Window w;
  bool previewed = false;
  onNextDialog([&](QWidget& dialog) {
    onNextDialog([&](QWidget& preview) {
      previewed = qobject_cast<QPrintPreviewDialog*>(&preview) != nullptr;
      EXPECT_EQ(preview.objectName(), "sheetPreview");
      qobject_cast<QDialog*>(&preview)->reject();
    });
    dialog.findChild<QPushButton*>("confirmButton")->click();
  });
  w.find<QPushButton>("printButton")->click();
  EXPECT_TRUE(previewed);
}

TEST(SheetWindow, OnPaperTheCanvasDrawsVectorsAndText) {
  QByteArray svg;
  QBuffer buffer(&svg);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(200, 100));
  {
    QPainter painter(&generator);
    QPainterCanvas canvas(painter);
    canvas.drawCircle(50, 50, 10, Colour{211, 211, 211}, Colour{0, 0, 0}, 2);
    canvas.fillText(70, 50, "H12", 20, Colour{0, 0, 0});
  }
  // A circle, not a picture of one; the label as text.
  EXPECT_FALSE(svg.contains("<image")) << svg.toStdString();
  // Any of these element forms counts as a vector circle.
  EXPECT_TRUE(svg.contains("<circle") || svg.contains("<ellipse") || svg.contains("<path"))
      << svg.toStdString();
  EXPECT_TRUE(svg.contains(">H12</text>")) << svg.toStdString();
}

}  // namespace
}  // namespace pelta
