/*
 * Gives the print layer a list dialog for choosing a printer and PDF documents whose pages are
 * drawn as images. OpenPdf hands out a document as a plain pointer, which the caller passes to the
 * drawing and page calls; ClosePdf must come last, as it finishes the file and frees the document.
 */
#include "print_qt.h"

#include <QImage>
#include <QInputDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <memory>

#include "print/print_backend.h"
#include "qt_backend.h"

namespace plat::print {

// The painter draws on the writer. Being declared second, it is destroyed first.
struct PdfDocument {
  std::unique_ptr<QPdfWriter> writer;
  std::unique_ptr<QPainter> painter;
};

}  // namespace plat::print

namespace plat::qt {

namespace {

using print::PdfDocument;

bool ChoosePrinter(const std::vector<std::string>& names, HWND owner, size_t* index) {
  QStringList items;
  for (const std::string& name : names) items << QString::fromStdString(name);
  bool ok = false;
  const QString chosen =
      QInputDialog::getItem(ViewOf(owner), QStringLiteral("Print Setup"), QStringLiteral("Printer:"), items, 0, false, &ok);
  if (!ok) return false;
  *index = static_cast<size_t>(items.indexOf(chosen));
  return true;
}

PdfDocument* OpenPdf(const std::string& path, int dpi, int sheetWidth, int sheetHeight) {
  auto pdf = std::make_unique<PdfDocument>();
  pdf->writer = std::make_unique<QPdfWriter>(QString::fromStdString(path));
  pdf->writer->setResolution(dpi);
  // The sheet size comes in pixels and Qt wants points, 72 to the inch: 2480 pixels at 300 dpi are
  // 595.2 points.
  pdf->writer->setPageSize(QPageSize(QSizeF(sheetWidth * 72.0 / dpi, sheetHeight * 72.0 / dpi), QPageSize::Point));
  pdf->writer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  pdf->writer->setCreator(QStringLiteral("Glyphora"));
  pdf->painter = std::make_unique<QPainter>();
  // On failure the caller gets null, and the half-made document is freed here.
  if (!pdf->painter->begin(pdf->writer.get())) return nullptr;
  // The pages carry the pixels exactly, never JPEG-compressed.
  pdf->painter->setRenderHint(QPainter::LosslessImageRendering);
  return pdf.release();
}

QImage ImageOf(const Surface& pixels) {
  QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) image.setPixel(x, y, 0xFF000000u | pixels.at(x, y));
  return image;
}

bool DrawImage(PdfDocument* pdf, int x, int y, const Surface& pixels) {
  pdf->painter->drawImage(QPoint(x, y), ImageOf(pixels));
  return pdf->painter->isActive();
}

bool NewPage(PdfDocument* pdf) { return pdf->writer->newPage(); }

bool ClosePdf(PdfDocument* pdf, bool) {
  // Takes the document back, so it is freed whether or not the painter ends well.
  const std::unique_ptr<PdfDocument> owned(pdf);
  return owned->painter->end();
}

const print::PrintBackend kQtPrinting = {ChoosePrinter, OpenPdf, DrawImage, NewPage, ClosePdf};

}  // namespace

void InstallQtPrinting() { print::InstallPrintBackend(&kQtPrinting); }
void RemoveQtPrinting() { print::InstallPrintBackend(nullptr); }

}  // namespace plat::qt
