// Virtual printers: printer DCs that answer the escapes and record what they are sent.
#include <algorithm>
#include <cstring>
#include <map>

#include "gdi/dc.h"
#include "plat/gdi.h"
#include "plat/print.h"

namespace plat {

namespace {

std::map<uint16_t, VirtualPrinter*>& Printers() {
  static std::map<uint16_t, VirtualPrinter*> printers;
  return printers;
}

// The printer of a live printer DC, or null.
VirtualPrinter* PrinterOf(HDC dc) {
  const gdi::DeviceContext* context = gdi::FindDC(dc);
  const auto it = Printers().find(dc.id);
  if (it == Printers().end()) return nullptr;
  if (!context || context->kind != gdi::DcKind::Printer) {
    Printers().erase(it);
    return nullptr;
  }
  return it->second;
}

bool Supports(const VirtualPrinter& printer, int escape) {
  return escape == QUERYESCSUPPORT ||
         std::find(printer.escapes.begin(), printer.escapes.end(), escape) != printer.escapes.end();
}

uint16_t Word(const void* in) {
  uint8_t b[2];
  std::memcpy(b, in, 2);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int PassThrough(VirtualPrinter& printer, int inCount, const void* in) {
  if (!in || inCount < 2) return -1;
  const uint16_t count = Word(in);
  if (count > inCount - 2) return -1;
  printer.received.emplace_back(static_cast<const char*>(in) + 2, count);
  return count;
}

int Technology(const VirtualPrinter& printer, void* out) {
  if (!out) return -1;
  const size_t length = std::min<size_t>(printer.technology.size(), 255);
  std::memcpy(out, printer.technology.data(), length);
  static_cast<char*>(out)[length] = '\0';
  return static_cast<int>(length) + 1;
}

int PrintingOffset(const VirtualPrinter& printer, void* out) {
  if (!out) return -1;
  const int16_t xy[2] = {static_cast<int16_t>(printer.printingOffset.x), static_cast<int16_t>(printer.printingOffset.y)};
  std::memcpy(out, xy, sizeof xy);
  return 1;
}

DeviceProfile PrinterProfile(const VirtualPrinter& printer) {
  DeviceProfile profile;
  profile.technology = DT_RASPRINTER;
  profile.horzRes = printer.pageWidth;
  profile.vertRes = printer.pageHeight;
  profile.logPixelsX = profile.logPixelsY = printer.logPixels;
  profile.horzSizeMm = static_cast<int>(printer.pageWidth * 25.4 / printer.logPixels + 0.5);
  profile.vertSizeMm = static_cast<int>(printer.pageHeight * 25.4 / printer.logPixels + 0.5);
  profile.bitsPixel = 1;
  profile.rasterCaps = printer.kind == PrinterKind::kNonGraphic ? 0 : RC_BITBLT;
  return profile;
}

}  // namespace

int Escape(HDC dc, int escape, int inCount, const void* in, void* out) {
  VirtualPrinter* printer = PrinterOf(dc);
  if (!printer) return -1;
  printer->log.push_back(escape);
  if (!Supports(*printer, escape)) return 0;
  switch (escape) {
    case QUERYESCSUPPORT: return in && inCount >= 2 && Supports(*printer, Word(in)) ? 1 : 0;
    case GETTECHNOLOGY: return Technology(*printer, out);
    case EPSPRINTING:
      if (!in || inCount < 2) return -1;
      printer->epsPrinting = Word(in) != 0;
      return 1;
    case PASSTHROUGH: return PassThrough(*printer, inCount, in);
    case GETPRINTINGOFFSET: return PrintingOffset(*printer, out);
    default: return 0;
  }
}

VirtualPrinter PostScriptPrinter() {
  VirtualPrinter printer;
  printer.kind = PrinterKind::kPostScript;
  printer.technology = "PostScript";
  printer.escapes = {GETTECHNOLOGY, EPSPRINTING, PASSTHROUGH, GETPRINTINGOFFSET, GETPHYSPAGESIZE};
  printer.printingOffset = {75, 75};
  return printer;
}

VirtualPrinter RasterPrinter() {
  VirtualPrinter printer;
  printer.kind = PrinterKind::kRaster;
  printer.technology = "Raster";
  printer.escapes = {GETPRINTINGOFFSET, GETPHYSPAGESIZE, NEXTBAND, BANDINFO};
  printer.printingOffset = {50, 50};
  return printer;
}

HDC CreatePrinterDC(VirtualPrinter* printer) {
  if (!printer) return HDC{};
  const HDC dc = gdi::CreateSurfaceDC(gdi::DcKind::Printer, nullptr, PrinterProfile(*printer), HWND{});
  if (dc) Printers()[dc.id] = printer;
  return dc;
}

}  // namespace plat
