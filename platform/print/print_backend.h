// The seam between printing and what shows the printer choice and makes PDF pages:
// a table of routines the view backend installs (Qt), and the test's printer hook.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plat/print.h"

namespace plat::print {

struct PdfDocument;  // the backend's own record

struct PrintBackend {
  // Shows the printers by name; false on Cancel, else index := the chosen one.
  bool (*choosePrinter)(const std::vector<std::string>& names, HWND owner, size_t* index);
  // A PDF file of pages of the sheet's size in pixels at dpi; null on failure.
  PdfDocument* (*openPdf)(const std::string& path, int dpi, int sheetWidth, int sheetHeight);
  // Draws pixels at (x, y) in sheet pixels on the current page.
  bool (*drawPdfImage)(PdfDocument* pdf, int x, int y, const Surface& pixels);
  // Starts another page.
  bool (*newPdfPage)(PdfDocument* pdf);
  // Finishes the file (keep) or abandons it; true when a kept file was written whole.
  bool (*closePdf)(PdfDocument* pdf, bool keep);
};

// Null: no printer choice and no PDF pages (the raster file and CUPS printers then
// cannot start a document).
void InstallPrintBackend(const PrintBackend* backend);
const PrintBackend* CurrentPrintBackend();

// A test's answer to the next PrintDlg: the printer to use (its DC is made for it),
// or null for Cancel. An empty hook leaves PrintDlg to the backend.
using PrinterHook = std::function<bool(VirtualPrinter** printer)>;
void SetPrinterHook(PrinterHook hook);

}  // namespace plat::print
