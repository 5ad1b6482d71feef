// Printing: the printer choice, printer DCs, the spooler calls and the escapes.
//
// There are no printer drivers here. A virtual printer answers what a driver would:
// a raster printer hands out band surfaces in band-local coordinates and delivers the
// finished page to its sink (a PDF made by the view backend, kept as a file or sent to
// a CUPS destination); a PostScript printer spools the pass-through packets inside a
// page wrapper and sends the spool as a raw job (to CUPS or a file); a non-graphic
// device takes neither. Tests capture what a printer received.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plat/kernel.h"
#include "plat/surface.h"
#include "plat/types.h"

namespace plat {

constexpr int NEXTBAND = 3;
constexpr int QUERYESCSUPPORT = 8;
constexpr int GETPHYSPAGESIZE = 12;
constexpr int GETPRINTINGOFFSET = 13;
constexpr int PASSTHROUGH = 19;
constexpr int GETTECHNOLOGY = 20;
constexpr int BANDINFO = 24;
constexpr int EPSPRINTING = 33;

// Spooler errors.
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;

// Sends an escape to a printer DC: a positive value when it was carried out, 0 when the
// escape is not supported, negative on an error.
//   QUERYESCSUPPORT  in: the 16-bit escape number; 1 when supported.
//   GETTECHNOLOGY    out: the technology text, null-terminated (out holds 256 bytes).
//   EPSPRINTING      in: a 16-bit 1 (on) or 0 (off).
//   PASSTHROUGH      in: a 16-bit count, then count bytes for the printer.
//   GETPRINTINGOFFSET out: a POINT of two 16-bit integers.
//   GETPHYSPAGESIZE  out: the sheet's width and height in pixels, two 16-bit integers.
//   NEXTBAND         out: the next band's RECT as four 16-bit integers (left, top, right,
//                    bottom) in page pixels; an empty rectangle ends the page. The DC then
//                    draws in band-local coordinates: (0, 0) is the band's top-left pixel.
//   BANDINFO         in and out: graphics flag, text flag (16 bits each), then a RECT of
//                    four 16-bit integers.
int Escape(HDC dc, int escape, int inCount, const void* in, void* out);

struct BANDINFOSTRUCT {
  int16_t graphicsFlag = 0;
  int16_t textFlag = 0;
  int16_t left = 0, top = 0, right = 0, bottom = 0;
};

enum class PrinterKind { kPostScript, kRaster, kNonGraphic };

// Where a printer's job goes when its document ends.
enum class PrinterSink {
  kCapture,  // kept in the VirtualPrinter record (tests)
  kFile,     // a file: the PostScript spool, or the raster pages as PDF
  kCups,     // a CUPS destination (a queue name or a printer's ipp:// address)
};

// Calls of the printing path that a test can make fail once each.
enum class PrintFault : unsigned {
  kSetAbortProc = 1u << 0,
  kStartDoc = 1u << 1,
  kStartPage = 1u << 2,
  kNextBand = 1u << 3,
  kEndPage = 1u << 4,
  kEndDoc = 1u << 5,
  kGetDIBits = 1u << 6,     // the next GetDIBits with bits anywhere answers 0
  kStretchDIBits = 1u << 7, // the next StretchDIBits on a printer answers 0
  kPassThrough = 1u << 8,
};

using ABORTPROC = int16_t (*)(HDC dc, int16_t code);

// A virtual printer: what it is, its job state and what it has been sent.
struct VirtualPrinter {
  PrinterKind kind = PrinterKind::kPostScript;
  std::string name;                       // the destination's name
  std::string technology = "PostScript";  // the GETTECHNOLOGY answer
  std::vector<int> escapes;               // supported escapes
  POINT printingOffset{};                 // GETPRINTINGOFFSET, device units
  int logPixels = 300;                    // resolution of the device
  int pageWidth = 2550;                   // printable area in pixels
  int pageHeight = 3300;
  int sheetWidth = 0;                     // GETPHYSPAGESIZE; 0: the printable area
  int sheetHeight = 0;
  int bandHeight = 0;                     // rows per band; 0: no banding (the page at once)
  unsigned faults = 0;                    // PrintFault bits, each failing once
  PrinterSink sink = PrinterSink::kCapture;
  std::string target;                     // the file or the CUPS destination

  bool epsPrinting = false;                // the EPSPRINTING state
  std::vector<std::string> received;       // PASSTHROUGH packets, their data as sent
  std::vector<int> log;                    // every escape number sent, in order

  // The job.
  std::string documentName;               // StartDoc's name
  std::vector<std::string> calls;         // "StartDoc", "StartPage", "band 0 512", ... in order
  std::vector<Surface> pages;             // capture: every finished raster page
  std::string spool;                      // PostScript: the job as sent (wrapper and packets)
  int jobsSent = 0;                       // jobs delivered to the sink
  int jobsAborted = 0;                    // jobs discarded by AbortDoc or a failed delivery
  int openDCs = 0;                        // its printer DCs not yet deleted
};

// A virtual PostScript printer supporting EPS printing, pass-through and the offset.
VirtualPrinter PostScriptPrinter();
// A raster printer (bitmaps can be transferred, 24 bits) without PostScript, printing in
// bands of bandHeight rows (0: the whole page at once).
VirtualPrinter RasterPrinter(int dpi = 300, int bandHeight = 0);
// A printer that takes neither PostScript nor bitmaps.
VirtualPrinter NonGraphicPrinter();

// A printer DC for the virtual printer, which must outlive it; release with DeleteDC.
HDC CreatePrinterDC(VirtualPrinter* printer);
// The virtual printer behind a printer DC, or null.
VirtualPrinter* PrinterOfDC(HDC dc);

// ---- Spooling -------------------------------------------------------------------------

struct DOCINFO {
  int cbSize = sizeof(DOCINFO);
  const char* lpszDocName = nullptr;
  const char* lpszOutput = nullptr;
};

// A positive job number, or SP_ERROR (the destination cannot take a job).
int StartDoc(HDC dc, const DOCINFO* info);
// Positive on success. StartPage gives a raster printer a whole-page surface.
int StartPage(HDC dc);
int EndPage(HDC dc);
// Delivers the job to the printer's sink: positive, or a spooler error (the job is
// then discarded).
int EndDoc(HDC dc);
// Discards the job: nothing is printed, a CUPS job already made is cancelled.
int AbortDoc(HDC dc);
// Registers the procedure the spooler calls while it works; a zero answer aborts the
// job. Negative on failure.
int SetAbortProc(HDC dc, ABORTPROC proc);

// ---- The printer choice ---------------------------------------------------------------

constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;

struct PRINTDLG {
  DWORD lStructSize = sizeof(PRINTDLG);
  HWND hwndOwner;
  HGLOBAL hDevMode;   // out: a DEVMODE block (the caller frees it)
  HGLOBAL hDevNames;  // out: a DEVNAMES block (the caller frees it)
  HDC hDC;            // out with PD_RETURNDC: the printer DC (the caller deletes it)
  DWORD Flags = 0;
};

// The device-mode block: the destination's name and what was chosen for it.
struct DEVMODE {
  char dmDeviceName[32] = {};
  int16_t dmOrientation = 1;
  int16_t dmPaperLength = 0;  // tenths of a millimetre
  int16_t dmPaperWidth = 0;
  int16_t dmPrintQuality = 0;  // dots per inch
};

// The device-names block: offsets from its start to three null-terminated texts.
struct DEVNAMES {
  WORD wDriverOffset = 0;
  WORD wDeviceOffset = 0;
  WORD wOutputOffset = 0;
  WORD wDefault = 0;
};

// One printer the choice offers.
struct PrinterDestination {
  std::string name;    // shown to the user
  PrinterSink sink = PrinterSink::kCups;
  std::string target;  // CUPS: the destination; files: empty until a file is chosen
  PrinterKind kind = PrinterKind::kRaster;  // files: what they write; CUPS: found on opening
};

// The CUPS destinations (none without a print service), then "PostScript File" and
// "PDF File".
std::vector<PrinterDestination> PrinterDestinations();

// The printer DC of a destination, with capabilities read from it (CUPS: its default
// media, margins and resolution; PostScript when it takes application/postscript).
// The DC owns its virtual printer. 0 when the destination cannot be reached.
HDC OpenPrinterDestination(const PrinterDestination& destination);

// The printer the next PrintDlg answers without asking, for the command line: a CUPS
// destination, a printer's ipp:// or ipps:// address, or "file:NAME.ps" or "file:NAME.pdf"
// for the file printers. Empty asks the user again.
void SetPresetPrinter(const std::string& name);
// The print service's default destination; empty when there is none.
std::string DefaultPrinterName();

// Asks for a printer (or takes the preset). FALSE when cancelled or when the chosen
// destination could not be opened.
BOOL PrintDlg(PRINTDLG* request);

}  // namespace plat
