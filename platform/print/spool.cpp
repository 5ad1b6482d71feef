// Where a printer's job goes: kept for a test, put in a file, or sent to CUPS.
#include <unistd.h>

#include "print/cups_jobs.h"
#include "print/print_backend.h"
#include "print/printer_jobs.h"

namespace plat::print {

namespace {

// Opens, fills and settles the place a job's output goes. OpenOutput prepares it at StartDoc and
// DeliverJob completes it at EndDoc; AbandonOutput clears up after a failure of either. Raster
// pages go into a PDF as they are drawn, while other kinds are written from the finished spool at
// delivery.
constexpr const char* kPdf = "application/pdf";

bool MakeTemporary(PrinterJob& job) {
  char name[MAX_PATH];
  if (GetTempFileName(0, "gyp", 0, name, sizeof name) == 0) return false;
  job.temporary = name;
  return true;
}

// Clearing the name makes a second call do nothing, as when delivery fails and the job is then
// discarded.
void RemoveTemporary(PrinterJob& job) {
  if (!job.temporary.empty()) ::unlink(job.temporary.c_str());
  job.temporary.clear();
}

bool OpenPdf(const VirtualPrinter& p, PrinterJob& job, const std::string& path) {
  const PrintBackend* backend = CurrentPrintBackend();
  if (!backend) return false;
  const int sheetWidth = p.sheetWidth > 0 ? p.sheetWidth : p.pageWidth;
  const int sheetHeight = p.sheetHeight > 0 ? p.sheetHeight : p.pageHeight;
  job.pdf = backend->openPdf(path, p.logPixels, sheetWidth, sheetHeight);
  return job.pdf != nullptr;
}

bool ClosePdf(PrinterJob& job) {
  PdfDocument* pdf = job.pdf;
  // Cleared before closing, so a failed close is not followed by a second one in DiscardJob.
  job.pdf = nullptr;
  return pdf && CurrentPrintBackend()->closePdf(pdf, true);
}

bool WriteAll(HFILE file, const std::string& text) {
  // A short write counts as failure.
  return _lwrite(file, text.data(), static_cast<uint32_t>(text.size())) == static_cast<int32_t>(text.size());
}

bool SendSpool(PrinterJob& job, const std::string& spool) {
  if (!MakeTemporary(job)) return false;
  const bool written = ReplaceFileWith(job.temporary.c_str(), spool.data(), spool.size());
  const bool sent = written && SendCupsPostScript(*job.cups, job.temporary);
  RemoveTemporary(job);
  return sent;
}

}  // namespace

bool OpenOutput(VirtualPrinter& p, PrinterJob& job) {
  const bool raster = p.kind == PrinterKind::kRaster;
  switch (p.sink) {
    case PrinterSink::kCapture: return true;
    case PrinterSink::kFile:
      if (!ReplaceBegin(job.file, p.target.c_str())) return false;
      // The PDF is drawn into the sibling, leaving the target alone until ReplaceCommit.
      return !raster || OpenPdf(p, job, job.file.sibling);
    case PrinterSink::kCups:
      if (!job.cups) return false;
      if (raster && (!MakeTemporary(job) || !OpenPdf(p, job, job.temporary))) return false;
      // The job is created last, so a local failure leaves none at the destination.
      return CreateCupsJob(*job.cups, p.documentName);
  }
  return false;
}

bool DeliverJob(VirtualPrinter& p, PrinterJob& job) {
  const bool raster = p.kind == PrinterKind::kRaster;
  switch (p.sink) {
    case PrinterSink::kCapture: return true;
    case PrinterSink::kFile:
      if (raster ? !ClosePdf(job) : !WriteAll(job.file.file, p.spool)) return false;
      return ReplaceCommit(job.file);
    case PrinterSink::kCups: {
      if (!raster) return SendSpool(job, p.spool);
      // The PDF is complete only once closed, so it is sent after that.
      const bool sent = ClosePdf(job) && SendCupsDocument(*job.cups, job.temporary, kPdf);
      RemoveTemporary(job);
      return sent;
    }
  }
  return false;
}

void AbandonOutput(PrinterJob& job) {
  ReplaceAbandon(job.file);
  RemoveTemporary(job);
}

}  // namespace plat::print
