// Printer escapes and the layer's virtual printers.
//
// There are no printer drivers here. A virtual printer answers the escapes a driver
// would and records what it is sent; the printing of pages builds on it.
#pragma once

#include <string>
#include <vector>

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

// Sends an escape to a printer DC: a positive value when it was carried out, 0 when the
// escape is not supported, negative on an error.
//   QUERYESCSUPPORT  in: the 16-bit escape number; 1 when supported.
//   GETTECHNOLOGY    out: the technology text, null-terminated (out holds 256 bytes).
//   EPSPRINTING      in: a 16-bit 1 (on) or 0 (off).
//   PASSTHROUGH      in: a 16-bit count, then count bytes for the printer.
//   GETPRINTINGOFFSET out: a POINT of two 16-bit integers.
int Escape(HDC dc, int escape, int inCount, const void* in, void* out);

enum class PrinterKind { kPostScript, kRaster, kNonGraphic };

// A virtual printer: what it is, and what it has been sent.
struct VirtualPrinter {
  PrinterKind kind = PrinterKind::kPostScript;
  std::string technology = "PostScript";  // the GETTECHNOLOGY answer
  std::vector<int> escapes;               // supported escapes
  POINT printingOffset{};                 // GETPRINTINGOFFSET, device units
  int logPixels = 300;                    // resolution of the device
  int pageWidth = 2550;                   // printable area in pixels
  int pageHeight = 3300;

  bool epsPrinting = false;                // the EPSPRINTING state
  std::vector<std::string> received;       // PASSTHROUGH packets, their data as sent
  std::vector<int> log;                    // every escape number sent, in order
};

// A virtual PostScript printer supporting EPS printing, pass-through and the offset.
VirtualPrinter PostScriptPrinter();
// A raster printer (bitmaps can be transferred) without PostScript.
VirtualPrinter RasterPrinter();

// A printer DC for the virtual printer, which must outlive it; release with DeleteDC.
HDC CreatePrinterDC(VirtualPrinter* printer);

}  // namespace plat
