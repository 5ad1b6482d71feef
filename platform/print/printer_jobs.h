// The job of one printer DC and the delivery of its output to the printer's sink.
#pragma once

#include <memory>
#include <string>

#include "plat/kernel.h"
#include "plat/print.h"

namespace plat::print {

struct CupsConnection;
struct PdfDocument;

struct PrinterJob {
  std::unique_ptr<VirtualPrinter> owned;   // a destination's printer, owned by its DC
  std::shared_ptr<CupsConnection> cups;    // a CUPS destination's connection
  ABORTPROC abort = nullptr;
  bool inDoc = false;
  bool inPage = false;
  int pageNumber = 0;
  std::unique_ptr<Surface> surface;  // the band or page being drawn
  RECT band{};                       // in page pixels
  int nextTop = 0;                   // the next band's first row
  PdfDocument* pdf = nullptr;        // raster pages on their way to a PDF
  ReplaceFile file;                  // a file sink's output beside its target
  std::string temporary;             // a CUPS job's spool file
};

// The job of a live printer DC, or null.
PrinterJob* JobOf(HDC dc);

std::string PostScriptPageOpening(int page);
extern const char* const kPostScriptPageClosing;

// At StartDoc: the file beside the target, the PDF, the CUPS job. False when the sink
// cannot take a job.
bool OpenOutput(VirtualPrinter& printer, PrinterJob& job);
// At EndDoc: the file put in place or the job sent. False when it could not be.
bool DeliverJob(VirtualPrinter& printer, PrinterJob& job);
// Removes what OpenOutput made (the PDF is closed first by the caller).
void AbandonOutput(PrinterJob& job);

}  // namespace plat::print
