// Virtual printers: printer DCs that answer the escapes, hand out band surfaces, spool
// their job and deliver it to their sink when the document ends.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "gdi/dc.h"
#include "plat/gdi.h"
#include "plat/print.h"
#include "print/cups_jobs.h"
#include "print/print_backend.h"
#include "print/printer_jobs.h"

namespace plat {

namespace {

using print::PrinterJob;

// Runs print jobs on printer DCs, keeping one entry per DC id that ties a printer to its job.
// StartDoc resets the spool and opens the sink. Raster pages are then drawn on surfaces lent to
// the DC, whole between StartPage and EndPage or in bands through NEXTBAND, while PostScript
// gathers as text in the printer's spool. EndDoc closes the text and delivers the job. A failure
// while printing, or an abort procedure that returns 0, ends in DiscardJob, which undoes the
// output and leaves the DC ready for another StartDoc.
struct Entry {
  // Not owned through this pointer: a destination's printer is held by job.owned, and a caller's
  // own printer must outlive the DC.
  VirtualPrinter* printer = nullptr;
  PrinterJob job;
};

std::map<uint16_t, Entry>& Entries() {
  static std::map<uint16_t, Entry> entries;
  return entries;
}

// The entry of a live printer DC, or null.
Entry* EntryOf(HDC dc) {
  const auto it = Entries().find(dc.id);
  if (it == Entries().end()) return nullptr;
  const gdi::DeviceContext* context = gdi::FindDC(dc);
  if (!context || context->kind != gdi::DcKind::Printer) {
    // The id no longer belongs to a printer DC, so the old job, with a printer it owns, is dropped
    // rather than matched to another DC.
    Entries().erase(it);
    return nullptr;
  }
  return &it->second;
}

// A fault fires once, as its bit is cleared when taken. Callers test it last in their conditions,
// so a call refused for another reason leaves it armed.
bool TakeFault(VirtualPrinter& printer, PrintFault fault) {
  const unsigned bit = static_cast<unsigned>(fault);
  if (!(printer.faults & bit)) return false;
  printer.faults &= ~bit;
  return true;
}

bool Supports(const VirtualPrinter& printer, int escape) {
  return escape == QUERYESCSUPPORT ||
         std::find(printer.escapes.begin(), printer.escapes.end(), escape) != printer.escapes.end();
}

// Reads low byte first and needs no alignment: bytes 05 01 give 261.
uint16_t Word(const void* in) {
  uint8_t b[2];
  std::memcpy(b, in, 2);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// Stores each value's low 16 bits, low byte first, so -2 becomes FE FF. The buffer must have two
// bytes for each value.
void WriteWords(void* out, std::initializer_list<int> values) {
  auto* p = static_cast<uint8_t*>(out);
  for (const int v : values) {
    const auto word = static_cast<uint16_t>(static_cast<int16_t>(v));
    *p++ = static_cast<uint8_t>(word);
    *p++ = static_cast<uint8_t>(word >> 8);
  }
}

// The input is a 16-bit byte count followed by the data. With inCount 12 the count may be at most
// 10; a larger one is refused before anything is stored.
int PassThrough(VirtualPrinter& printer, int inCount, const void* in) {
  if (!in || inCount < 2) return -1;
  const uint16_t count = Word(in);
  if (count > inCount - 2) return -1;
  if (TakeFault(printer, PrintFault::kPassThrough)) return SP_ERROR;
  printer.received.emplace_back(static_cast<const char*>(in) + 2, count);
  printer.spool += printer.received.back();
  return count;
}

// Returns the length with its terminator, so "PostScript" gives 11. The caller's buffer may need
// up to 256 bytes.
int Technology(const VirtualPrinter& printer, void* out) {
  if (!out) return -1;
  const size_t length = std::min<size_t>(printer.technology.size(), 255);
  std::memcpy(out, printer.technology.data(), length);
  static_cast<char*>(out)[length] = '\0';
  return static_cast<int>(length) + 1;
}

int PrintingOffset(const VirtualPrinter& printer, void* out) {
  if (!out) return -1;
  WriteWords(out, {printer.printingOffset.x, printer.printingOffset.y});
  return 1;
}

int SheetWidth(const VirtualPrinter& p) { return p.sheetWidth > 0 ? p.sheetWidth : p.pageWidth; }
int SheetHeight(const VirtualPrinter& p) { return p.sheetHeight > 0 ? p.sheetHeight : p.pageHeight; }

int PhysicalPageSize(const VirtualPrinter& printer, void* out) {
  // The answer is in signed 16-bit words, so a larger sheet is refused rather than wrapped: 11
  // inches at 3000 dpi would be 33000.
  if (!out || SheetWidth(printer) > 32767 || SheetHeight(printer) > 32767) return -1;
  WriteWords(out, {SheetWidth(printer), SheetHeight(printer)});
  return 1;
}

// Answers the words 1 and 0, then the caller's rectangle unchanged, twelve bytes in all.
int BandInfo(const void* in, void* out) {
  if (!out) return -1;
  BANDINFOSTRUCT answer;
  if (in) std::memcpy(&answer, in, sizeof answer);
  WriteWords(out, {1, 0, answer.left, answer.top, answer.right, answer.bottom});
  return 1;
}

DeviceProfile PrinterProfile(const VirtualPrinter& printer) {
  DeviceProfile profile;
  profile.technology = DT_RASPRINTER;
  profile.horzRes = printer.pageWidth;
  profile.vertRes = printer.pageHeight;
  profile.logPixelsX = profile.logPixelsY = printer.logPixels;
  // Whole millimetres, rounded: 2550 pixels at 300 dpi are 215.9 mm and give 216. The resolution
  // must not be zero.
  profile.horzSizeMm = static_cast<int>(printer.pageWidth * 25.4 / printer.logPixels + 0.5);
  profile.vertSizeMm = static_cast<int>(printer.pageHeight * 25.4 / printer.logPixels + 0.5);
  profile.bitsPixel = printer.kind == PrinterKind::kRaster ? 24 : 1;
  switch (printer.kind) {
    case PrinterKind::kNonGraphic: profile.rasterCaps = 0; break;
    case PrinterKind::kPostScript: profile.rasterCaps = RC_BITBLT; break;
    case PrinterKind::kRaster:
      // Banding is announced under the same condition on bandHeight that NextBand checks.
      profile.rasterCaps = RC_BITBLT | RC_BITMAP64 | RC_STRETCHDIB | RC_DI_BITMAP | RC_DIBTODEV |
                           (printer.bandHeight > 0 ? RC_BANDING : 0);
      break;
  }
  return profile;
}

// The DC holds a bare pointer, so it must be set again whenever the job's surface is replaced or
// freed. The clip belonged to the former surface and is dropped with it.
void SetDrawingSurface(HDC dc, Surface* surface) {
  if (gdi::DeviceContext* context = gdi::FindDC(dc)) {
    context->surface = surface;
    context->clipSet = false;
  }
}

// ---- The raster page --------------------------------------------------------------

bool BeginRasterPage(Entry& e) {
  VirtualPrinter& p = *e.printer;
  PrinterJob& job = e.job;
  // A PDF opens with its first page ready, so another is started only from the second page on.
  if (job.pdf && job.pageNumber > 0 && !print::CurrentPrintBackend()->newPdfPage(job.pdf)) return false;
  if (p.sink == PrinterSink::kCapture) {
    const auto page = MakeSurface(p.pageWidth, p.pageHeight, 24, 0xFFFFFF);
    if (!page) return false;
    p.pages.push_back(*page);
  }
  ++job.pageNumber;
  job.inPage = true;
  job.nextTop = 0;
  // Passes these two faults on to the drawing layer, then clears both so that later pages print
  // normally.
  if (p.faults & static_cast<unsigned>(PrintFault::kGetDIBits)) gdi::ArmFailure(gdi::ArmedFailure::kGetDIBits);
  if (p.faults & static_cast<unsigned>(PrintFault::kStretchDIBits))
    gdi::ArmFailure(gdi::ArmedFailure::kStretchDIBits);
  p.faults &= ~static_cast<unsigned>(PrintFault::kGetDIBits) & ~static_cast<unsigned>(PrintFault::kStretchDIBits);
  return true;
}

// The drawn rows (the DC's surface, page rows from top) go to the sink; the abort
// procedure is asked whether to go on.
bool DeliverRows(HDC dc, Entry& e, int top) {
  VirtualPrinter& p = *e.printer;
  PrinterJob& job = e.job;
  const Surface& rows = *job.surface;
  if (p.sink == PrinterSink::kCapture && !p.pages.empty()) {
    Surface& page = p.pages.back();
    // The last rows are cut to what is left of the captured page.
    const int count = std::min(rows.height, page.height - top);
    for (int y = 0; y < count; ++y)
      std::copy_n(rows.row(y), std::min(rows.width, page.width), page.row(top + y));
  }
  // The PDF page is the full sheet, so rows move by the printing offset: with an offset of 75, the
  // band from row 512 lands at 587.
  if (job.pdf && !print::CurrentPrintBackend()->drawPdfImage(job.pdf, p.printingOffset.x, p.printingOffset.y + top, rows))
    return false;
  p.calls.push_back("band " + std::to_string(top) + " " + std::to_string(top + rows.height));
  return !job.abort || job.abort(dc, 0) != 0;
}

bool NewSurface(PrinterJob& job, int width, int height) {
  job.surface = MakeSurface(width, height, 24, 0xFFFFFF);
  return job.surface != nullptr;
}

// Closes the PDF before AbandonOutput removes the file under it. The DC's surface pointer is left
// alone, so callers with a page open go through AbortJob.
void DiscardJob(Entry& e) {
  PrinterJob& job = e.job;
  if (job.pdf) print::CurrentPrintBackend()->closePdf(job.pdf, false);
  job.pdf = nullptr;
  print::AbandonOutput(job);
  if (job.cups) print::CancelCupsJob(*job.cups);
  job.surface.reset();
  job.inDoc = job.inPage = false;
  ++e.printer->jobsAborted;
}

int AbortJob(HDC dc, Entry& e) {
  DiscardJob(e);
  SetDrawingSurface(dc, nullptr);
  return SP_APPABORT;
}

// NEXTBAND: the band just drawn goes out, then the next band, or an empty one at the end.
int NextBand(HDC dc, Entry& e, void* out) {
  VirtualPrinter& p = *e.printer;
  PrinterJob& job = e.job;
  if (!out || !job.inDoc || p.kind != PrinterKind::kRaster || p.bandHeight <= 0) return SP_ERROR;
  if (TakeFault(p, PrintFault::kNextBand)) return AbortJob(dc, e);
  // The first call of a page has no drawn band to send. Later calls send the band before its
  // surface is replaced.
  if (!job.inPage) {
    if (!BeginRasterPage(e)) return AbortJob(dc, e);
  } else if (!DeliverRows(dc, e, job.band.top)) {
    return AbortJob(dc, e);
  }
  // With 3300 rows and bands of 512, seven calls hand out bands, the last of 228 rows from 3072.
  // The eighth sends that one and answers an empty rectangle, and a further call begins a new
  // page.
  if (job.nextTop >= p.pageHeight) {
    job.inPage = false;
    job.band = RECT{};
    job.surface.reset();
    SetDrawingSurface(dc, nullptr);
    WriteWords(out, {0, 0, 0, 0});
    return 1;
  }
  job.band = RECT{0, job.nextTop, p.pageWidth, std::min(job.nextTop + p.bandHeight, p.pageHeight)};
  job.nextTop = job.band.bottom;
  if (!NewSurface(job, p.pageWidth, job.band.bottom - job.band.top)) return AbortJob(dc, e);
  SetDrawingSurface(dc, job.surface.get());
  WriteWords(out, {job.band.left, job.band.top, job.band.right, job.band.bottom});
  return 1;
}

void AppendPostScriptHeader(VirtualPrinter& p) {
  // Pixels to points, 72 to the inch, from the sheet with its margins: 2550 by 3300 at 300 dpi
  // gives 612 by 792.
  const int width = SheetWidth(p) * 72 / p.logPixels, height = SheetHeight(p) * 72 / p.logPixels;
  // The page count is not known yet, so "(atend)" defers it to the trailer EndDoc writes.
  p.spool += "%!PS-Adobe-3.0\r\n%%Title: " + p.documentName + "\r\n%%Pages: (atend)\r\n%%EndComments\r\n";
  p.spool += "%%BeginSetup\r\n<< /PageSize [" + std::to_string(width) + " " + std::to_string(height) +
             "] >> setpagedevice\r\n%%EndSetup\r\n";
}

void ReleasePrinter(HDC dc) {
  const auto it = Entries().find(dc.id);
  if (it == Entries().end()) return;
  if (it->second.job.inDoc) DiscardJob(it->second);
  // The count must drop before the erase, which may destroy the printer along with the job that
  // owns it.
  --it->second.printer->openDCs;
  Entries().erase(it);
}

int NextJobNumber() {
  static int number = 0;
  return ++number;
}

}  // namespace

namespace print {

// The save here pairs with the restore in the closing text, so one page's graphics state does not
// reach the next.
std::string PostScriptPageOpening(int page) {
  return "%%Page: " + std::to_string(page) + " " + std::to_string(page) + "\r\nsave\r\n";
}

const char* const kPostScriptPageClosing = "restore showpage\r\n";

}  // namespace print

int Escape(HDC dc, int escape, int inCount, const void* in, void* out) {
  Entry* e = EntryOf(dc);
  if (!e) return -1;
  VirtualPrinter& printer = *e->printer;
  // Logged before the support check, so refused escapes are recorded too. The results differ: -1
  // without a printer DC, 0 for an unsupported escape.
  printer.log.push_back(escape);
  if (!Supports(printer, escape)) return 0;
  switch (escape) {
    case QUERYESCSUPPORT: return in && inCount >= 2 && Supports(printer, Word(in)) ? 1 : 0;
    case GETTECHNOLOGY: return Technology(printer, out);
    case EPSPRINTING:
      if (!in || inCount < 2) return -1;
      printer.epsPrinting = Word(in) != 0;
      return 1;
    case PASSTHROUGH: return PassThrough(printer, inCount, in);
    case GETPRINTINGOFFSET: return PrintingOffset(printer, out);
    case GETPHYSPAGESIZE: return PhysicalPageSize(printer, out);
    case NEXTBAND: return NextBand(dc, *e, out);
    case BANDINFO: return BandInfo(in, out);
    default: return 0;
  }
}

VirtualPrinter PostScriptPrinter() {
  VirtualPrinter printer;
  printer.kind = PrinterKind::kPostScript;
  printer.technology = "PostScript";
  // Without NEXTBAND, pages here are framed by StartPage and EndPage and filled through
  // PASSTHROUGH.
  printer.escapes = {GETTECHNOLOGY, EPSPRINTING, PASSTHROUGH, GETPRINTINGOFFSET, GETPHYSPAGESIZE};
  printer.printingOffset = {75, 75};
  return printer;
}

VirtualPrinter RasterPrinter(int dpi, int bandHeight) {
  VirtualPrinter printer;
  printer.kind = PrinterKind::kRaster;
  printer.technology = "Raster";
  printer.escapes = {GETPRINTINGOFFSET, GETPHYSPAGESIZE, NEXTBAND, BANDINFO};
  printer.printingOffset = {50, 50};
  printer.logPixels = dpi;
  printer.pageWidth = dpi * 17 / 2;
  printer.pageHeight = dpi * 11;
  printer.bandHeight = bandHeight;
  return printer;
}

VirtualPrinter NonGraphicPrinter() {
  VirtualPrinter printer;
  printer.kind = PrinterKind::kNonGraphic;
  printer.technology = "Character";
  // Neither bands nor pass-through are offered, and StartPage refuses this kind, so no page can
  // begin.
  printer.escapes = {GETPRINTINGOFFSET};
  return printer;
}

HDC CreatePrinterDC(VirtualPrinter* printer) {
  if (!printer) return HDC{};
  gdi::SetPrinterReleaseHook(ReleasePrinter);
  // The DC starts without a surface; StartPage or NEXTBAND attaches one.
  const HDC dc = gdi::CreateSurfaceDC(gdi::DcKind::Printer, nullptr, PrinterProfile(*printer), HWND{});
  if (dc) {
    // A fresh entry clears whatever an earlier DC with the same id left behind.
    Entries()[dc.id] = Entry{};
    Entries()[dc.id].printer = printer;
    ++printer->openDCs;
  }
  return dc;
}

VirtualPrinter* PrinterOfDC(HDC dc) {
  Entry* e = EntryOf(dc);
  return e ? e->printer : nullptr;
}

namespace print {

PrinterJob* JobOf(HDC dc) {
  Entry* e = EntryOf(dc);
  return e ? &e->job : nullptr;
}

}  // namespace print

int SetAbortProc(HDC dc, ABORTPROC proc) {
  Entry* e = EntryOf(dc);
  if (!e || TakeFault(*e->printer, PrintFault::kSetAbortProc)) return SP_ERROR;
  // StartDoc does not reset the procedure, so it can be set before the document and stays for
  // later ones.
  e->job.abort = proc;
  return 1;
}

int StartDoc(HDC dc, const DOCINFO* info) {
  Entry* e = EntryOf(dc);
  if (!e || e->job.inDoc || TakeFault(*e->printer, PrintFault::kStartDoc)) return SP_ERROR;
  VirtualPrinter& p = *e->printer;
  PrinterJob& job = e->job;
  p.documentName = info && info->lpszDocName ? info->lpszDocName : "";
  p.calls.push_back("StartDoc");
  p.spool.clear();
  job.pageNumber = 0;
  if (p.kind == PrinterKind::kPostScript) AppendPostScriptHeader(p);
  if (!print::OpenOutput(p, job)) {
    // OpenOutput may have stopped halfway, so what it did make is undone here.
    DiscardJob(*e);
    return SP_ERROR;
  }
  job.inDoc = true;
  return NextJobNumber();
}

int StartPage(HDC dc) {
  Entry* e = EntryOf(dc);
  if (!e || !e->job.inDoc || e->job.inPage || TakeFault(*e->printer, PrintFault::kStartPage)) return SP_ERROR;
  VirtualPrinter& p = *e->printer;
  PrinterJob& job = e->job;
  p.calls.push_back("StartPage");
  if (p.kind == PrinterKind::kPostScript) {
    ++job.pageNumber;
    job.inPage = true;
    p.spool += print::PostScriptPageOpening(job.pageNumber);
    return 1;
  }
  // Reached by the kinds other than PostScript; only raster has a surface to draw on.
  if (p.kind != PrinterKind::kRaster) return SP_ERROR;
  if (!BeginRasterPage(*e) || !NewSurface(job, p.pageWidth, p.pageHeight)) return AbortJob(dc, *e);
  job.band = RECT{0, 0, p.pageWidth, p.pageHeight};
  SetDrawingSurface(dc, job.surface.get());
  return 1;
}

int EndPage(HDC dc) {
  Entry* e = EntryOf(dc);
  if (!e || !e->job.inPage) return SP_ERROR;
  VirtualPrinter& p = *e->printer;
  PrinterJob& job = e->job;
  if (TakeFault(p, PrintFault::kEndPage)) return AbortJob(dc, *e);
  p.calls.push_back("EndPage");
  // Cleared before the abort procedure runs, so the page already counts as closed if the procedure
  // calls back.
  job.inPage = false;
  if (p.kind == PrinterKind::kPostScript) {
    p.spool += print::kPostScriptPageClosing;
    // No rows pass through DeliverRows for PostScript, so the abort procedure is asked here.
    return job.abort && job.abort(dc, 0) == 0 ? AbortJob(dc, *e) : 1;
  }
  const bool delivered = DeliverRows(dc, *e, 0);
  job.surface.reset();
  SetDrawingSurface(dc, nullptr);
  return delivered ? 1 : AbortJob(dc, *e);
}

int EndDoc(HDC dc) {
  Entry* e = EntryOf(dc);
  if (!e || !e->job.inDoc) return SP_ERROR;
  VirtualPrinter& p = *e->printer;
  // A page still open makes the document incomplete and aborts it. With banding, the caller must
  // have received the empty rectangle first.
  if (TakeFault(p, PrintFault::kEndDoc) || e->job.inPage) {
    AbortJob(dc, *e);
    return SP_ERROR;
  }
  p.calls.push_back("EndDoc");
  if (p.kind == PrinterKind::kPostScript)
    p.spool += "%%Trailer\r\n%%Pages: " + std::to_string(e->job.pageNumber) + "\r\n%%EOF\r\n";
  if (!print::DeliverJob(p, e->job)) {
    DiscardJob(*e);
    return SP_ERROR;
  }
  e->job.inDoc = false;
  ++p.jobsSent;
  return 1;
}

int AbortDoc(HDC dc) {
  Entry* e = EntryOf(dc);
  if (!e) return SP_ERROR;
  // Nothing to abort counts as success and is not recorded.
  if (!e->job.inDoc) return 1;
  e->printer->calls.push_back("AbortDoc");
  AbortJob(dc, *e);
  return 1;
}

}  // namespace plat
