#include "ui/sheet_printing.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "render/sheet_documents.h"

namespace pelta {

namespace {

// A printer set to the sheet's paper, drawing from the paper's corner: the sheet keeps
// its own margins, clear of what printers cannot reach.
void setUpPrinter(QPrinter& printer, const Sheet& sheet) {
  printer.setPageLayout(sheetPageLayout(sheet.settings().page));
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(sheet.settings().title));
}

}  // namespace

void previewSheet(QWidget* parent, Sheet& sheet) {
  QPrinter printer(QPrinter::HighResolution);
  setUpPrinter(printer, sheet);
  QPrintPreviewDialog preview(&printer, parent);
  preview.setObjectName("sheetPreview");
  preview.setWindowTitle(QString::fromStdString("Preview: " + sheet.settings().title));
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&sheet](QPrinter* device) { paintSheet(*device, sheet); });
  preview.exec();
}

bool printSheet(QWidget* parent, Sheet& sheet, std::string& failure) {
  QPrinter printer(QPrinter::HighResolution);
  setUpPrinter(printer, sheet);
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName("sheetPrintDialog");
  if (dialog.exec() != QDialog::Accepted) return true;
  if (!paintSheet(printer, sheet)) {
    failure = "The printer " + printer.printerName().toStdString() + " could not print the sheet.";
    return false;
  }
  return true;
}

}  // namespace pelta
