/*
 * Prints a document on the printer picked in the print dialog and reports the result in a
 * PrintOutcome. PrintDocument obtains the printer, and RunJob measures it and chooses the path: an
 * EPS temporary file passed through to the device, or rendering by bands or as one page. A band is
 * drawn straight onto the printer or through bitmap strips in memory, and both paths draw objects
 * through PrintObjects. One static JobState carries the cancel flag, the dialog and the counters,
 * so two jobs must not overlap. PrintAbortProc pumps messages during the job, which is how the
 * cancel dialog gets to set that flag.
 */
#include "editor/interchange/printing.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/interchange/device_range.h"
#include "editor/interchange/plexa_export.h"
#include "framework/editor_module.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "plat/print.h"
#include "plat/user.h"
#include "resources/editor/dialogs.h"

namespace editor {

namespace {

using namespace plat;

constexpr char kSpoolPrefix[] = "GY-Win ";
constexpr int16_t kEpsDigits = 2;
constexpr int16_t kFastGBuffer = 512;
constexpr int16_t kBigStripGBuffer = 256;
constexpr int16_t kSmallStripGBuffer = 128;
constexpr uint32_t kBigStripBudget = 262060;
constexpr uint32_t kSmallStripBudget = 65536;
constexpr uint64_t kNeedLimit = 2147483646;
constexpr int kStripStep = 8;
constexpr int kLargestSide = kWideDeviceRange;  // the engine's device range while printing

// The one job at a time.
struct JobState {
  // Set by the cancel dialog and cleared at the start of a job; once set, PrintAbortProc answers 0
  // for the rest of the job.
  bool userAbort = false;
  HWND cancelDialog;
  HWND owner;
  uint32_t objectRenders = 0;
  uint32_t strips = 0;
  VxAbortProc objectAbort = nullptr;  // what PrintObjects calls after each object
};

// The dialog and abort procedures receive no pointer to the job, so they reach its state through
// this function.
JobState& Job() {
  static JobState job;
  return job;
}

// ---- Messages, the cancel dialog, the printer ---------------------------------------

struct Printer {
  PRINTDLG choice;
  int16_t type = 3;
  // Filled by VX_GETPRINTERTYPE together with the type, and subtracted in SetPrintMatrix to get
  // from sheet to printable area.
  int16_t offset[2] = {0, 0};
  int pageWidth = 0, pageHeight = 0;  // PrinterPageSize
};

// Holds references only, so the request and the outcome must outlive it. The text is recorded in
// the outcome even when showMessages is off.
class PrintRun {
 public:
  PrintRun(const PrintRequest& request, PrintOutcome& outcome) : request_(request), outcome_(outcome) {}

  // The one message of the job.
  void fail(const char* text) {
    outcome_.message = text;
    if (request_.showMessages) MessageBox(request_.owner, text, kPrintCaption, MB_ICONSTOP | MB_OK);
  }

 private:
  const PrintRequest& request_;
  PrintOutcome& outcome_;
};

BOOL AbortDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      EnableMenuItem(GetSystemMenu(dialog, FALSE), static_cast<UINT>(SC_CLOSE), MF_GRAYED);
      SetFocus(dialog);
      return TRUE;
    // No command identifier is checked: whatever command the dialog sends cancels the job.
    case WM_COMMAND: {
      JobState& job = Job();
      job.userAbort = true;
      const HWND parent = GetParent(dialog);
      // The owner was disabled when the dialog opened, and a disabled window cannot take the
      // focus, so enabling comes first.
      EnableWindow(parent, TRUE);
      SetFocus(parent);
      DestroyWindow(dialog);
      job.cancelDialog = HWND{};
      return TRUE;
    }
    default: return FALSE;
  }
}

// The dialog is modeless, so the job goes on running beneath it. The owner is disabled only once
// the dialog exists; a failed creation leaves the owner usable.
bool OpenCancelDialog(HWND owner) {
  JobState& job = Job();
  job.userAbort = false;
  job.owner = owner;
  job.cancelDialog = CreateDialog(EditorModule(), resources::kAbortTemplate, owner, AbortDialogProc);
  if (!job.cancelDialog) return false;
  if (owner) EnableWindow(owner, FALSE);
  return true;
}

void CloseCancelDialog() {
  JobState& job = Job();
  // After a cancel the dialog has already destroyed itself and cleared the handle, so there may be
  // nothing left to destroy.
  if (job.cancelDialog && IsWindow(job.cancelDialog)) DestroyWindow(job.cancelDialog);
  job.cancelDialog = HWND{};
  if (job.owner) {
    EnableWindow(job.owner, TRUE);
    SetFocus(job.owner);
  }
}

void ReleasePrinter(Printer& printer) {
  if (printer.choice.hDC) DeleteDC(printer.choice.hDC);
  if (printer.choice.hDevMode) GlobalFree(printer.choice.hDevMode);
  if (printer.choice.hDevNames) GlobalFree(printer.choice.hDevNames);
  // Cleared handles make a second call harmless.
  printer.choice.hDC = HDC{};
  printer.choice.hDevMode = printer.choice.hDevNames = HGLOBAL{};
}

bool Supports(HDC dc, int escape) {
  // The escape number travels as two bytes, low byte first: 0x0103 is sent as 03 01.
  const uint8_t query[2] = {static_cast<uint8_t>(escape), static_cast<uint8_t>(escape >> 8)};
  return Escape(dc, QUERYESCSUPPORT, sizeof query, query, nullptr) > 0;
}

// GETPHYSPAGESIZE where it is answered, a zero side standing for the printable one.
void ReadPageSize(Printer& printer) {
  const HDC dc = printer.choice.hDC;
  const int horz = GetDeviceCaps(dc, HORZRES), vert = GetDeviceCaps(dc, VERTRES);
  int16_t size[2] = {0, 0};
  if (Supports(dc, GETPHYSPAGESIZE) && Escape(dc, GETPHYSPAGESIZE, 0, nullptr, size) > 0) {
    printer.pageWidth = size[0] ? size[0] : horz;
    printer.pageHeight = size[1] ? size[1] : vert;
  } else {
    printer.pageWidth = horz;
    printer.pageHeight = vert;
  }
}

bool PageFits(const Printer& printer) {
  const HDC dc = printer.choice.hDC;
  // Both the sheet and the printable area must fit: a single side of 32,001 pixels is enough to
  // refuse the printer.
  return std::max({printer.pageWidth, printer.pageHeight, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)}) <=
         kLargestSide;
}

// Clamping before the cast prevents wrap-around: 40,000 becomes 32,000, where a bare cast to 16
// bits would give -25,536.
int16_t Side(int value) { return static_cast<int16_t>(std::clamp(value, -kLargestSide, kLargestSide)); }

// Leaves the identity matrix in place, so SetPrintMatrix has to be called afterwards.
void ResetForStrip(int16_t ctx, int16_t gbuffer, const IntRect& clip) {
  VX_GRESTOREALL(ctx);
  VX_INITGRAPHICS(ctx);
  VX_SETGBUFFER(ctx, gbuffer);
  Matrix identity;
  VX_IDENTMATRIX(&identity);
  VX_SETMATRIX(ctx, &identity);
  VX_SETCLIPRECT(ctx, &clip);
}

// ---- The print matrix -----------------------------------------------------------------

// User space := page points on the sheet, device pixels those of the printable area.
// A band or strip whose corner is at (ox, oy) of the area is drawn through a DC whose
// origin is moved by (−ox, −oy): every band sees the same device coordinates, so the
// bands together are the page drawn at once.
void SetPrintMatrix(int16_t ctx, const Printer& printer) {
  const HDC dc = printer.choice.hDC;
  Matrix identity;
  VX_IDENTMATRIX(&identity);
  VX_SETMATRIX(ctx, &identity);
  // The last call acts on a point first. At 300 dpi, with a page height of 3300 and offsets of 50,
  // the point (72, 72) scales to (300, 300), flips to (300, -300), shifts to (250, -350) and ends
  // at pixel (250, 2950).
  VX_TRANSLATE(ctx, 0, printer.pageHeight, nullptr);
  VX_TRANSLATE(ctx, -printer.offset[0], -printer.offset[1], nullptr);
  VX_SCALE(ctx, 1, -1, nullptr);
  VX_SCALE(ctx, GetDeviceCaps(dc, LOGPIXELSX) / 72.0, GetDeviceCaps(dc, LOGPIXELSY) / 72.0, nullptr);
}

IntRect PageClip(const Printer& printer) {
  return IntRect{0, 0, Side(printer.pageWidth), Side(printer.pageHeight)};
}

// Renders the page through dc with its origin at (−ox, −oy), then puts the origin back.
bool PrintArea(const PrintRequest& request, DocumentState& doc, const Printer& printer, HDC dc, int16_t gbuffer,
               int ox, int oy, bool flatnessLines) {
  // The clip is the whole page, not the band; the moved origin decides what falls on the DC. With
  // oy = 1000, page row 1200 lands on row 200 of a strip.
  const IntRect clip = PageClip(printer);
  ResetForStrip(request.ctx, gbuffer, clip);
  SetPrintMatrix(request.ctx, printer);
  // Counts each area drawn, so a band rendered directly in fast mode counts as well.
  ++Job().strips;
  POINT previous{};
  SetViewportOrgEx(dc, -ox, -oy, &previous);
  const bool rendered =
      PrintObjects(request.ctx, dc, PrintAbortProc, printer.choice.hDC, flatnessLines, clip, doc, request.printSetflat);
  // The origin goes back even after a stopped render, because the same DC serves the next band or
  // strip and the PatBlt that clears it.
  SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
  return rendered;
}

// ---- Compatible mode ---------------------------------------------------------------

StripDevice DeviceOf(HDC dc) {
  return StripDevice{GetDeviceCaps(dc, PLANES), GetDeviceCaps(dc, BITSPIXEL), GetDeviceCaps(dc, RASTERCAPS)};
}

// GlobalCompact(0) only reports the largest free block, while the largest possible request makes
// it compact memory first. PlanStrips therefore asks for the compacting form only when the plain
// answer is too small.
uint64_t LargestFreeBlock(bool compact) { return GlobalCompact(compact ? 0xFFFFFFFFu : 0u); }

// Colour table entries for a depth; other depths get 0 because their pixels are not indexes into a
// table.
int Colours(int depthClass) {
  switch (depthClass) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

// The strip bitmap, its DIB header and its pixel block; released on every way out.
class Strip {
 public:
  Strip(HDC screen, HDC memory, int screenBits) : screen_(screen), memory_(memory), bits_(screenBits) {}
  ~Strip() {
    // A bitmap cannot be deleted while it is selected into a DC, so it is deselected first.
    deselect();
    if (bitmap_) DeleteObject(bitmap_);
    if (header_) GlobalFree(header_);
    if (pixels_) GlobalFree(pixels_);
  }
  Strip(const Strip&) = delete;
  Strip& operator=(const Strip&) = delete;

  // May be called again for a shorter last strip: the old bitmap is replaced and the new one is
  // left selected in the memory DC.
  bool make(int width, int height) {
    deselect();
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = CreateCompatibleBitmap(screen_, width, height);
    if (!bitmap_) return false;
    BITMAP info;
    if (!GetObject(bitmap_, sizeof info, &info)) return false;
    // The size is read back from the bitmap, so the header and the pixel block describe what was
    // really created.
    width_ = info.bmWidth;
    height_ = info.bmHeight;
    return makeHeader() && select();
  }

  bool select() {
    previous_ = HBITMAP{SelectObject(memory_, bitmap_)};
    return previous_ != HBITMAP{};
  }
  void deselect() {
    if (previous_) SelectObject(memory_, previous_);
    previous_ = HBITMAP{};
  }

  int width() const { return width_; }
  HBITMAP bitmap() const { return bitmap_; }
  void* pixels() const { return pixelData_; }
  BITMAPINFO* header() const { return static_cast<BITMAPINFO*>(headerData_); }

 private:
  bool makeHeader() {
    const DWORD imageBytes = DeviceRowBytes(width_, bits_) * static_cast<DWORD>(height_);
    if (!header_) {
      // 40 bytes of header plus four for each colour and four spare: at depth 4 that is (16 + 1) *
      // 4 + 40 = 108. The block is kept between calls, since the depth never changes during the
      // life of the strip.
      header_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>((Colours(bits_) + 1) * 4 + 40));
      headerData_ = GlobalLock(header_);
    }
    // Unlike the header, the pixel block depends on the strip's height and is allocated anew each
    // time.
    if (pixels_) GlobalFree(pixels_);
    pixels_ = GlobalAlloc(GMEM_MOVEABLE, imageBytes);
    pixelData_ = GlobalLock(pixels_);
    if (!headerData_ || !pixelData_) return false;
    BITMAPINFOHEADER h;
    h.biWidth = width_;
    h.biHeight = height_;
    h.biBitCount = static_cast<WORD>(bits_);
    h.biSizeImage = imageBytes;
    // Only the header is copied; the colour table behind it is filled in by GetDIBits.
    std::memcpy(headerData_, &h, sizeof h);
    return true;
  }

  HDC screen_, memory_;
  int bits_;
  HBITMAP bitmap_{}, previous_{};
  HGLOBAL header_{}, pixels_{};
  void* headerData_ = nullptr;
  void* pixelData_ = nullptr;
  int width_ = 0, height_ = 0;
};

bool Cancelled() { return Job().userAbort; }

bool PrintStrips(const PrintRequest& request, DocumentState& doc, const Printer& printer, const RECT& band,
                 bool flatnessLines, HDC screen, HDC memory) {
  const HDC dc = printer.choice.hDC;
  const int bw = band.right - band.left, bh = band.bottom - band.top;
  // The pixels are fetched in the screen's depth, because the strip bitmap is made compatible with
  // the screen.
  Strip strip(screen, memory, DepthClass(GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL)));
  const StripPlan plan = PlanStrips(bw, bh, DeviceOf(screen), DeviceOf(dc), LargestFreeBlock);
  int h = plan.height;
  if (!strip.make(bw, h)) return false;
  for (int y = band.top; y < band.bottom; y += h) {
    // The last strip shrinks to what remains. A band of 1000 rows in strips of 304 starts them at
    // 0, 304, 608 and 912, and the last has 88 rows.
    if (y + h > band.bottom) {
      h = band.bottom - y;
      if (!strip.make(bw, h)) return false;
    }
    // The bitmap is reused, so without this fill the previous strip would show through wherever
    // the page draws nothing.
    PatBlt(memory, 0, 0, strip.width(), h, WHITENESS);
    if (!PrintArea(request, doc, printer, memory, plan.gbuffer, band.left, y, flatnessLines)) return false;
    // GetDIBits requires a bitmap that is not selected into a DC; it is selected again below,
    // ready for the next strip.
    strip.deselect();
    if (!PrintAbortProc(dc, 0)) return false;
    // Fewer rows than asked for counts as a failure, since the missing ones would print as stale
    // pixels.
    if (GetDIBits(screen, strip.bitmap(), 0, static_cast<UINT>(h), strip.pixels(), strip.header(), DIB_RGB_COLORS) <
        h)
      return false;
    if (!PrintAbortProc(dc, 0)) return false;
    // Band-local: the strip's rows start y − band top rows into the band.
    if (StretchDIBits(dc, 0, y - band.top, strip.width(), h, 0, 0, strip.width(), h, strip.pixels(), strip.header(),
                      DIB_RGB_COLORS, SRCCOPY) < h)
      return false;
    if (!strip.select()) return false;
    if (!PrintAbortProc(dc, 0)) return false;
  }
  return true;
}

bool PrintCompatible(const PrintRequest& request, DocumentState& doc, const Printer& printer, const RECT& band,
                     bool flatnessLines) {
  const HDC screen = GetDC(HWND{});
  if (!screen) return false;
  const HDC memory = CreateCompatibleDC(screen);
  const bool printed = memory && PrintStrips(request, doc, printer, band, flatnessLines, screen, memory);
  // The Strip is gone once PrintStrips returns, so its bitmap is no longer selected in this DC.
  if (memory) DeleteDC(memory);
  ReleaseDC(HWND{}, screen);
  return printed;
}

bool PrintBand(const PrintRequest& request, DocumentState& doc, const Printer& printer, const RECT& band,
               bool flatnessLines) {
  const int bw = std::abs(band.right - band.left), bh = std::abs(band.bottom - band.top);
  // An empty band is reported as a failure, so callers must detect the end of the bands before
  // they get here.
  if (bw == 0 || bh == 0) return false;
  if (request.printMode != kFastPrint) return PrintCompatible(request, doc, printer, band, flatnessLines);
  return PrintArea(request, doc, printer, printer.choice.hDC, kFastGBuffer, band.left, band.top, flatnessLines);
}

// ---- The two paths -------------------------------------------------------------------

int16_t CountingAbortProc(HDC dc, int16_t code) {
  // Runs after an object has been handled, so the count includes objects whose path is empty, but
  // not unreadable ones. The answer is that of the procedure PrintObjects stored.
  ++Job().objectRenders;
  return Job().objectAbort(dc, code);
}

// The end of every job that started a document: EndDoc, or for a cancelled job AbortDoc.
void EndDocument(PrintRun& run, HDC dc, PrintOutcome& outcome) {
  if (Cancelled()) {
    AbortDoc(dc);
    outcome.cancelled = true;
    return;
  }
  if (EndDoc(dc) <= 0)
    run.fail(kInitPrintFailure);
  else
    outcome.printed = true;
}

// For failures after StartDoc has succeeded: the started document is discarded before the message
// appears. Earlier failures call run.fail alone.
void FailDocument(PrintRun& run, HDC dc, const char* text) {
  AbortDoc(dc);
  run.fail(text);
}

// The Plexa text of the page in a temporary file; false (and the file gone) when it could
// not be written or the user cancelled.
bool WriteEpsFile(PrintRun& run, const PrintRequest& request, DocumentState& doc, HDC dc, const std::string& path) {
  const IntRect page = PlexaPageRect(request.page);
  VX_GRESTOREALL(request.ctx);
  VX_INITGRAPHICS(request.ctx);
  Matrix identity;
  VX_IDENTMATRIX(&identity);
  VX_SETMATRIX(request.ctx, &identity);
  VX_SETCLIPRECT(request.ctx, &page);
  if (VX_OUTPUTEPSFILE(request.ctx, path.c_str(), 0, 0, 0, page.right, page.bottom, nullptr, nullptr, nullptr,
                       kEpsDigits) != VX_OK) {
    run.fail(kInitPrintFailure);
    return false;
  }
  // There is no output DC while EPS output is active; the printer's DC is passed only for the
  // abort procedure.
  const bool complete = PrintObjects(request.ctx, HDC{}, PrintAbortProc, dc, true, page, doc, request.printSetflat);
  // Output is ended even after a cancel, so the engine is out of EPS mode before the caller
  // deletes the file.
  const bool ended = VX_ENDEPSOUTPUT(request.ctx, 0, 0) == VX_OK;
  // The walk returns false only when the abort procedure answers 0, so an incomplete walk gets the
  // cancel text and other failures the general one.
  if (!complete || !ended) run.fail(complete ? kInitPrintFailure : kPrintCanceledWhileWriting);
  return complete && ended;
}

void PrintPostScript(PrintRun& run, const PrintRequest& request, DocumentState& doc, Printer& printer,
                     const std::string& name, PrintOutcome& outcome) {
  const HDC dc = printer.choice.hDC;
  // Stays set on each way out of here; PrintDocument clears it once the job is over.
  if (request.epsOutput) *request.epsOutput = true;
  char path[MAX_PATH] = {};
  if (GetTempFileName(0, "gyf", 0, path, sizeof path) == 0) return run.fail(kInitPrintFailure);
  // The file is complete before StartDoc, so a cancel or failure while writing leaves no document
  // to abort. From here each branch deletes the file itself.
  const bool written = WriteEpsFile(run, request, doc, dc, path);
  if (!written) {
    ::unlink(path);
    return;
  }
  // Paired with the shutdown at the end; the branches between must not return early.
  VX_EPSPASSTHROUGHSETUP(request.ctx, dc);
  DOCINFO info;
  info.lpszDocName = name.c_str();
  if (StartDoc(dc, &info) <= 0) {
    ::unlink(path);
    run.fail(kInitPrintFailure);
  } else if (StartPage(dc) < 1) {
    ::unlink(path);
    FailDocument(run, dc, kInitPrintFailure);
  } else {
    // The file is no longer needed after this call whatever the result. A negative result is a
    // failure, while a stop skips EndPage and goes to EndDocument.
    const int16_t passed = VX_PASSTHROUGHEPSFILE(request.ctx, dc, path, PrintAbortProc);
    ::unlink(path);
    if (passed < 0)
      FailDocument(run, dc, kInitPrintFailure);
    else if (passed == VX_PASSTHROUGH_STOPPED || Cancelled())
      EndDocument(run, dc, outcome);
    else if (EndPage(dc) < 0 && !Cancelled())
      FailDocument(run, dc, kInitPrintFailure);
    else
      EndDocument(run, dc, outcome);
  }
  VX_EPSPASSTHROUGHSHUTDOWN(request.ctx, dc);
}

// BANDINFO: whether the band holds graphics to render.
bool BandHasGraphics(HDC dc) {
  BANDINFOSTRUCT in;
  // Tells the driver that graphics may lie anywhere in the printable area; its answer then speaks
  // for the current band.
  in.graphicsFlag = 1;
  in.right = Side(GetDeviceCaps(dc, HORZRES));
  in.bottom = Side(GetDeviceCaps(dc, VERTRES));
  BANDINFOSTRUCT out;
  return Escape(dc, BANDINFO, sizeof in, &in, &out) > 0 && out.graphicsFlag != 0;
}

void PrintBands(PrintRun& run, const PrintRequest& request, DocumentState& doc, const Printer& printer,
                PrintOutcome& outcome) {
  const HDC dc = printer.choice.hDC;
  // Without BANDINFO there is no way to tell which bands are empty of graphics, so each one is
  // rendered.
  const bool bandInfo = Supports(dc, BANDINFO);
  for (;;) {
    int16_t rect[4] = {0, 0, 0, 0};
    // NEXTBAND both closes the previous band and returns the next rectangle, and an empty
    // rectangle marks the end of the page. That is why this path has no StartPage or EndPage.
    const int answer = Escape(dc, NEXTBAND, 0, nullptr, rect);
    // Tested before the answer, because a cancel during the escape can also make it fail and must
    // end as a cancel.
    if (Cancelled()) break;
    if (answer <= 0) return FailDocument(run, dc, kBandFailure);
    const RECT band{rect[0], rect[1], rect[2], rect[3]};
    if (IsRectEmpty(&band)) break;
    if ((!bandInfo || BandHasGraphics(dc)) && !PrintBand(request, doc, printer, band, false))
      return FailDocument(run, dc, kBandFailure);
    // The result can be ignored: a cancel stays in the job's flag, which the loop tests after the
    // next NEXTBAND.
    PrintAbortProc(dc, 0);
  }
  EndDocument(run, dc, outcome);
}

void PrintPage(PrintRun& run, const PrintRequest& request, DocumentState& doc, const Printer& printer,
               PrintOutcome& outcome) {
  const HDC dc = printer.choice.hDC;
  if (StartPage(dc) < 1) return FailDocument(run, dc, kInitPrintFailure);
  // The page is treated as a single band covering the printable area, with its corner at (0, 0).
  const RECT band{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
  if (!PrintBand(request, doc, printer, band, false)) return FailDocument(run, dc, kBandFailure);
  // The spooler asks the abort procedure too: a cancel there is a cancel, not a failure.
  if (!Cancelled() && EndPage(dc) < 0 && !Cancelled()) return FailDocument(run, dc, kInitPrintFailure);
  EndDocument(run, dc, outcome);
}

void PrintRaster(PrintRun& run, const PrintRequest& request, DocumentState& doc, const Printer& printer,
                 const std::string& name, PrintOutcome& outcome) {
  const HDC dc = printer.choice.hDC;
  DOCINFO info;
  info.lpszDocName = name.c_str();
  if (StartDoc(dc, &info) <= 0) return run.fail(kInitPrintFailure);
  if (GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING)
    PrintBands(run, request, doc, printer, outcome);
  else
    PrintPage(run, request, doc, printer, outcome);
}

// The chosen printer classified, the cancel dialog open and the abort procedure set:
// the job then takes the printer's path.
void RunJob(PrintRun& run, const PrintRequest& request, DocumentState& doc, Printer& printer, PrintOutcome& outcome) {
  const HDC dc = printer.choice.hDC;
  ReadPageSize(printer);
  printer.type = VX_GETPRINTERTYPE(dc, printer.offset);
  // The refusals up to here come before the cancel dialog opens, so they can return directly. Once
  // it is open, control must reach CloseCancelDialog, or the owner would stay disabled.
  if (printer.type == 3) return run.fail(kNonGraphicsPrinter);
  if (!PageFits(printer)) return run.fail(kInitPrintFailure);
  if (!OpenCancelDialog(request.owner)) return run.fail(kInitPrintFailure);
  // Installed before StartDoc, so the spooler can ask about a cancel from the beginning of the
  // document.
  if (SetAbortProc(dc, PrintAbortProc) < 0) {
    run.fail(kInitPrintFailure);
  } else {
    const std::string name = SpoolDocumentName(request.documentFile);
    if (request.epsOutput) *request.epsOutput = false;
    const WideDeviceRange range(request.ctx);
    if (printer.type == 1)
      PrintPostScript(run, request, doc, printer, name, outcome);
    else
      PrintRaster(run, request, doc, printer, name, outcome);
  }
  CloseCancelDialog();
}

}  // namespace

// Cuts at each separator in turn: "C:\work\a.b" becomes "\work\a.b", then "a.b", and the result is
// "GY-Win a.b". A name without separators is kept whole.
std::string SpoolDocumentName(const std::string& documentFile) {
  std::string name = documentFile;
  for (const char separator : {':', '\\', '/'}) {
    const size_t last = name.rfind(separator);
    if (last != std::string::npos) name.erase(0, last + 1);
  }
  return kSpoolPrefix + name;
}

bool PrintObjects(int16_t ctx, HDC dc, VxAbortProc abort, HDC abortDc, bool flatnessLines, const IntRect& page,
                  DocumentState& doc, int16_t printSetflat) {
  // CountingAbortProc receives only a DC and a code, so the procedure to forward to is left in the
  // job state. With a null abort nothing is counted and the walk cannot be stopped.
  Job().objectAbort = abort;
  return WritePlexaObjects(ctx, dc, doc, printSetflat, flatnessLines, page, abort ? CountingAbortProc : nullptr,
                           abortDc);
}

int16_t PrintAbortProc(HDC, int16_t) {
  JobState& job = Job();
  MSG message;
  // The null window takes messages for all of the thread's windows, which keeps them painting
  // during the job. The loop ends as soon as a dispatched message has set the flag.
  while (!job.userAbort && PeekMessage(&message, HWND{}, 0, 0, PM_REMOVE)) {
    // Gives the modeless dialog its keyboard handling; a message it consumes must not be
    // dispatched a second time.
    if (job.cancelDialog && IsDialogMessage(job.cancelDialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return job.userAbort ? 0 : 1;
}

PrintOutcome PrintDocument(const PrintRequest& request, DocumentState& doc) {
  PrintOutcome outcome;
  PrintRun run(request, outcome);
  JobState& job = Job();
  // The job state outlives the job, so the counters and the flag of the previous one have to be
  // cleared.
  job.objectRenders = job.strips = 0;
  job.userAbort = false;
  Printer printer;
  printer.choice.hwndOwner = request.owner;
  printer.choice.Flags = PD_PRINTSETUP | PD_RETURNDC | PD_NOPAGENUMS;
  // A dismissed dialog, a failed one and one that returns no DC all end the same way, as a
  // cancelled print.
  if (!PrintDlg(&printer.choice) || !printer.choice.hDC) {
    ReleasePrinter(printer);
    run.fail(kPrintCancelled);
    return outcome;
  }
  RunJob(run, request, doc, printer, outcome);
  ReleasePrinter(printer);
  if (request.epsOutput) *request.epsOutput = false;
  // Adds cancels that never reached EndDocument, such as one made while the temporary file was
  // being written.
  outcome.cancelled = outcome.cancelled || job.userAbort;
  outcome.objectRenders = job.objectRenders;
  outcome.strips = job.strips;
  return outcome;
}

// ---- Strip sizing --------------------------------------------------------------------

uint32_t DeviceRowBytes(int width, int planesTimesBits) {
  // Rows are padded to 32 bits: 100 pixels at 1 bit take (100 + 31) / 32 = 4 words, or 16 bytes.
  // Negative input counts as 0, and 64-bit arithmetic keeps the product from overflowing.
  const uint64_t bits = static_cast<uint64_t>(std::max(width, 0)) * static_cast<uint64_t>(std::max(planesTimesBits, 0));
  return static_cast<uint32_t>((bits + 31) / 32 * 4);
}

uint64_t StripNeed(int width, int h, const StripDevice& screen, const StripDevice& printer) {
  const int screenBits = DepthClass(screen.planes * screen.bitsPixel);
  const int printerBits = DepthClass(printer.planes * printer.bitsPixel);
  const uint64_t rows = static_cast<uint64_t>(std::max(h, 0));
  // With both depth classes at 1, a strip of 800 by 64 takes 6400 bytes per device, plus 8 for
  // colours and 44: 12,852, times 8 is 102,816.
  const uint64_t need = 8 * (DeviceRowBytes(width, screenBits) * rows + DeviceRowBytes(width, printerBits) * rows +
                             static_cast<uint64_t>(Colours(screenBits)) * 4 + 44);
  return std::min(need, kNeedLimit);
}

namespace {

int RowsFor(uint32_t budget, int width, const StripDevice& device) {
  const uint32_t rowBytes = DeviceRowBytes(width, device.planes * device.bitsPixel);
  // Guards the division below when the width or depth is zero.
  if (rowBytes == 0) return 1;
  // Rounds to the nearest row count: 65,536 bytes at 100 per row give 655 rows. A row larger than
  // the budget still gets one.
  return std::max(1, static_cast<int>((budget + rowBytes / 2) / rowBytes));
}

bool TakesBigStrips(const StripDevice& screen, const StripDevice& printer) {
  const int printerCaps = RC_BITMAP64 | RC_STRETCHDIB, screenCaps = RC_BITMAP64 | RC_DI_BITMAP;
  // Each device must have both of its capabilities; one missing bit selects the small strips.
  return (printer.rasterCaps & printerCaps) == printerCaps && (screen.rasterCaps & screenCaps) == screenCaps;
}

}  // namespace

StripPlan PlanStrips(int bw, int bh, const StripDevice& screen, const StripDevice& printer,
                     const std::function<uint64_t(bool compact)>& largestFree) {
  StripPlan plan;
  int h = 0;
  if (TakesBigStrips(screen, printer)) {
    plan.gbuffer = kBigStripGBuffer;
    h = std::min(RowsFor(kBigStripBudget, bw, screen), bh);
    uint64_t free = largestFree(false);
    if (free < StripNeed(bw, h, screen, printer)) {
      // Memory is compacted once, then the height drops by 8 until the need fits. The loop also
      // stops at 16 rows or fewer, so the plan may still exceed the free memory.
      free = largestFree(true);
      while (free < StripNeed(bw, h, screen, printer) && h - kStripStep > kStripStep) h -= kStripStep;
    }
  } else {
    plan.gbuffer = kSmallStripGBuffer;
    // The device with the larger rows sets the limit, so a strip stays near the budget in either
    // format.
    h = std::min(RowsFor(kSmallStripBudget, bw, screen), RowsFor(kSmallStripBudget, bw, printer));
  }
  // One strip covers the band, so its exact height is kept, even when it is not a multiple of 8.
  if (h >= bh) {
    h = bh;
  } else {
    // Raised to 8 before rounding down, so the height can never become 0 and stall the loop in
    // PrintStrips. For example, 82 rows become 80.
    h = std::max(h, kStripStep);
    h -= h % kStripStep;
  }
  plan.height = h;
  return plan;
}

}  // namespace editor
