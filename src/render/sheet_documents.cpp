/*
 * Writes a sheet as PDF or SVG bytes, or onto any paged device, through QPainterCanvas, scaling or
 * offsetting the painter so the sheet's tenth-millimetre units land on the device. paintSheet
 * walks the pages and begins a new device page for each one after the first; sheetPdf hands
 * paintSheet a PDF writer that writes into memory, while sheetSvg draws every page on one tall
 * SVG. Each page gets its own canvas inside a painter save/restore, so one page's transforms never
 * reach the next.
 */
#include "render/sheet_documents.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

#include "pelta_version.h"
#include "render/qpainter_canvas.h"

namespace pelta {

namespace {

// The PDF's resolution: a hundredth of a millimetre, finer than any position on the
// sheet needs.
constexpr int kPdfDotsPerInch = 2540;
// The SVG's user unit is the sheet unit, a tenth of a millimetre.
constexpr int kSvgDotsPerInch = 254;

QPageSize::PageSizeId pageSizeId(PaperSize paper) {
  switch (paper) {
    case PaperSize::A4:
      return QPageSize::A4;
    case PaperSize::A3:
      return QPageSize::A3;
    case PaperSize::A2:
      return QPageSize::A2;
    case PaperSize::A1:
      return QPageSize::A1;
    case PaperSize::A0:
      return QPageSize::A0;
    case PaperSize::Letter:
      return QPageSize::Letter;
    case PaperSize::Tabloid:
      return QPageSize::Tabloid;
  }
  // A value outside the listed papers falls back to A4.
  return QPageSize::A4;
}

QString programName() { return QStringLiteral("Pelta 2D ") + QString::fromUtf8(kPeltaVersion); }

std::string bytesOf(const QByteArray& bytes) {
  // Copies by size, so zero bytes inside the data are kept.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

QPageLayout sheetPageLayout(const SheetPage& page) {
  return QPageLayout(QPageSize(pageSizeId(page.paper)),
                     page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool paintSheet(QPagedPaintDevice& device, Sheet& sheet) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // Device dots per sheet unit: the PDF's 2540 dpi is 100 dots per millimetre, so 10 dots per
  // tenth-millimetre unit.
  const double dotsPerUnit = device.logicalDpiX() / 25.4 / kSheetUnitsPerMillimetre;
  for (std::size_t page = 0; page < sheet.pageCount(); ++page) {
    // The device opens on its first page, so only the later pages need newPage.
    if (page > 0 && !device.newPage()) return false;
    painter.save();
    painter.scale(dotsPerUnit, dotsPerUnit);
    {
      // No stamps are passed, so each page's canvas keeps its own; the block ends the canvas
      // before the painter's state is restored.
      QPainterCanvas canvas(painter);
      sheet.drawPage(canvas, page);
    }
    painter.restore();
  }
  return painter.end();
}

std::string sheetPdf(Sheet& sheet) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfDotsPerInch);
    writer.setPageLayout(sheetPageLayout(sheet.settings().page));
    writer.setTitle(QString::fromStdString(sheet.settings().title));
    writer.setCreator(programName());
    if (!paintSheet(writer, sheet)) return {};
  }
  return bytesOf(bytes);
}

std::string sheetSvg(Sheet& sheet) {
  const SheetPage& page = sheet.settings().page;
  const int width = static_cast<int>(std::lround(page.width() * kSheetUnitsPerMillimetre));
  const int height = static_cast<int>(std::lround(page.height() * kSheetUnitsPerMillimetre));
  // Example: A4 portrait, 210 × 297 mm, gives 2100 × 2970 units; three pages make 2100 × 8910, and
  // the page at index 2 starts at y 5940.
  const QSize size(width, height * static_cast<int>(sheet.pageCount()));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setResolution(kSvgDotsPerInch);
  generator.setSize(size);
  // A view box equal to the size makes one SVG user unit one sheet unit.
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setTitle(QString::fromStdString(sheet.settings().title));
  generator.setDescription(programName());
  QPainter painter;
  if (!painter.begin(&generator)) return {};
  for (std::size_t index = 0; index < sheet.pageCount(); ++index) {
    painter.save();
    painter.translate(0, static_cast<double>(height) * static_cast<double>(index));
    {
      QPainterCanvas canvas(painter);
      sheet.drawPage(canvas, index);
    }
    painter.restore();
  }
  if (!painter.end()) return {};
  return bytesOf(bytes);
}

}  // namespace pelta
