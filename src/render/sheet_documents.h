#pragma once

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <string>

#include "view/sheet.h"

namespace pelta {

// The sheet's paper, the page filling all of it: the sheet keeps its own margins.
QPageLayout sheetPageLayout(const SheetPage& page);

// Draws every page of the sheet on a paged device (a PDF writer, a printer) laid out
// with sheetPageLayout, each page from the paper's corner. False when the device
// could not be painted on or a page not begun.
bool paintSheet(QPagedPaintDevice& device, Sheet& sheet);

// The sheet as a PDF document, titled with the sheet's title; empty when it could not
// be made. Needs a QGuiApplication (fonts).
std::string sheetPdf(Sheet& sheet);

// The sheet as one SVG drawing in millimetres, its pages one under the other; empty
// when it could not be made. Needs a QGuiApplication.
std::string sheetSvg(Sheet& sheet);

}  // namespace pelta
