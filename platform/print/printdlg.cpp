// The printer choice: the destinations on offer, the preset of the command line, the
// test's hook, and the DC of the chosen destination with its capabilities.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "plat/commdlg.h"
#include "plat/gdi.h"
#include "print/cups_jobs.h"
#include "print/print_backend.h"
#include "print/printer_jobs.h"

namespace plat {

namespace {

// Turns a printer choice into a DC ready to print on. PrintDlg goes through ChosenPrinter, which
// takes the test's hook first, then the preset name, then the backend's list of CUPS queues and
// file printers. The last two yield a PrinterDestination, which OpenPrinterDestination connects,
// sizes and wraps in a DC. Backend, hook and preset sit in one shared ChoiceState, so they must be
// set before PrintDlg runs. A cancelled or unreachable choice comes back as an empty DC, and
// PrintDlg then returns FALSE.
constexpr char kPostScriptFile[] = "PostScript File";
constexpr char kPdfFile[] = "PDF File";
constexpr char kFilePrefix[] = "file:";
constexpr int kFileDpi = 300;
constexpr int kBandRows = 512;
constexpr double kMmPerInch = 25.4;

struct ChoiceState {
  const print::PrintBackend* backend = nullptr;
  print::PrinterHook hook;
  std::string preset;
};

ChoiceState& State() {
  static ChoiceState state;
  return state;
}

// Rounds to the nearest pixel for lengths of zero or more: 215.9 mm at 300 dpi gives 2550.
int Pixels(double mm, int dpi) { return static_cast<int>(mm * dpi / kMmPerInch + 0.5); }

bool EndsWithPs(const std::string& path) {
  if (path.size() < 3) return false;
  std::string tail = path.substr(path.size() - 3);
  // The cast matters because tolower is undefined for the negative values a plain char can hold in
  // a non-ASCII path.
  for (char& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return tail == ".ps";
}

PrinterDestination FilePrinter(PrinterKind kind, const std::string& path) {
  return PrinterDestination{kind == PrinterKind::kPostScript ? kPostScriptFile : kPdfFile, PrinterSink::kFile, path,
                            kind};
}

// A file printer: a Letter sheet at 300 dpi without margins.
std::unique_ptr<VirtualPrinter> FilePrinterDevice(const PrinterDestination& d) {
  auto p = std::make_unique<VirtualPrinter>(d.kind == PrinterKind::kPostScript ? PostScriptPrinter()
                                                                                : RasterPrinter(kFileDpi, kBandRows));
  // Replaces the nonzero offset both factory functions set, so page and sheet share one origin.
  p->printingOffset = POINT{};
  p->logPixels = kFileDpi;
  // Multiplies before dividing, as 17 / 2 alone would give 8: 300 * 17 / 2 is 2550 pixels for 8.5
  // inches.
  p->pageWidth = kFileDpi * 17 / 2;
  p->pageHeight = kFileDpi * 11;
  return p;
}

bool SaysPostScript(const std::string& makeAndModel) {
  std::string text = makeAndModel;
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text.find("postscript") != std::string::npos;
}

// A destination that says it is a PostScript printer takes the pass-through; others the
// pages as PDF.
std::unique_ptr<VirtualPrinter> CupsPrinterDevice(const print::CupsCapabilities& caps) {
  std::unique_ptr<VirtualPrinter> p;
  // Both conditions are needed: a queue that takes PostScript but does not name it in its make and
  // model falls through to PDF, and one that takes neither becomes a printer without graphics.
  if (SaysPostScript(caps.makeAndModel) && (caps.takesPostScript || caps.takesRaw)) {
    p = std::make_unique<VirtualPrinter>(PostScriptPrinter());
    p->technology = caps.makeAndModel;
  } else if (caps.takesPdf) {
    p = std::make_unique<VirtualPrinter>(RasterPrinter(caps.dpi, kBandRows));
  } else {
    p = std::make_unique<VirtualPrinter>(NonGraphicPrinter());
  }
  const int dpi = caps.dpi;
  p->logPixels = dpi;
  p->sheetWidth = Pixels(caps.widthMm, dpi);
  p->sheetHeight = Pixels(caps.lengthMm, dpi);
  p->printingOffset = POINT{Pixels(caps.leftMm, dpi), Pixels(caps.topMm, dpi)};
  // The page is the sheet less its margins, held to at least one pixel. A 2550 pixel sheet with 75
  // pixel margins leaves 2400.
  p->pageWidth = std::max(1, p->sheetWidth - p->printingOffset.x - Pixels(caps.rightMm, dpi));
  p->pageHeight = std::max(1, p->sheetHeight - p->printingOffset.y - Pixels(caps.bottomMm, dpi));
  return p;
}

// "file:/tmp/a.PS" gives a PostScript file at /tmp/a.PS, and a path with another ending gives a
// PDF. A name without the prefix is taken as a CUPS target.
std::optional<PrinterDestination> PresetDestination(const std::string& name) {
  if (name.rfind(kFilePrefix, 0) == 0) {
    const std::string path = name.substr(std::strlen(kFilePrefix));
    return FilePrinter(EndsWithPs(path) ? PrinterKind::kPostScript : PrinterKind::kRaster, path);
  }
  // The kind is provisional here, since CupsPrinterDevice sets the real one from what the queue
  // reports.
  return PrinterDestination{name, PrinterSink::kCups, name, PrinterKind::kRaster};
}

bool ChooseOutputFile(HWND owner, PrinterDestination& d) {
  const bool ps = d.kind == PrinterKind::kPostScript;
  char path[MAX_PATH] = {};
  OPENFILENAME request;
  request.hwndOwner = owner;
  // The filter is a list of NUL-ended pairs closed by an empty string, and the literal's own
  // terminator supplies that last NUL.
  request.lpstrFilter = ps ? "PostScript(*.ps)\0*.ps\0" : "PDF(*.pdf)\0*.pdf\0";
  request.lpstrFile = path;
  request.nMaxFile = sizeof path;
  request.lpstrDefExt = ps ? "ps" : "pdf";
  request.lpstrTitle = d.name.c_str();
  request.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  if (!GetSaveFileName(&request)) return false;
  d.target = path;
  return true;
}

std::optional<PrinterDestination> AskDestination(HWND owner) {
  const print::PrintBackend* backend = State().backend;
  if (!backend || !backend->choosePrinter) return std::nullopt;
  std::vector<PrinterDestination> destinations = PrinterDestinations();
  std::vector<std::string> names;
  // Names keep the order of destinations, so the index the backend returns selects from both
  // lists.
  for (const PrinterDestination& d : destinations) names.push_back(d.name);
  size_t index = 0;
  if (!backend->choosePrinter(names, owner, &index) || index >= destinations.size()) return std::nullopt;
  PrinterDestination chosen = destinations[index];
  // A listed file printer has no path yet, and OpenPrinterDestination refuses an empty one.
  // Cancelling the file dialog cancels the whole choice.
  if (chosen.sink == PrinterSink::kFile && !ChooseOutputFile(owner, chosen)) return std::nullopt;
  return chosen;
}

HGLOBAL DevModeBlock(const VirtualPrinter& p) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
  auto* mode = static_cast<DEVMODE*>(GlobalLock(block));
  if (!mode) return block;
  // Copying one byte less than the field leaves the zeroed last byte as terminator when the name
  // is too long.
  std::strncpy(mode->dmDeviceName, p.name.c_str(), sizeof mode->dmDeviceName - 1);
  // Converts pixels to tenths of a millimetre, capped at what a signed 16-bit field holds: 2550
  // pixels at 300 dpi give 2159.
  const auto tenths = [&](int pixels) { return static_cast<int16_t>(std::min(32767.0, pixels * 254.0 / p.logPixels)); };
  mode->dmPaperWidth = tenths(p.sheetWidth > 0 ? p.sheetWidth : p.pageWidth);
  mode->dmPaperLength = tenths(p.sheetHeight > 0 ? p.sheetHeight : p.pageHeight);
  mode->dmPrintQuality = static_cast<int16_t>(p.logPixels);
  GlobalUnlock(block);
  return block;
}

HGLOBAL DevNamesBlock(const VirtualPrinter& p) {
  const std::string driver = "glyphora";
  const std::string output = p.sink == PrinterSink::kFile ? p.target : p.name;
  // The 3 counts the terminators of the three strings, which follow the structure back to back.
  const size_t size = sizeof(DEVNAMES) + driver.size() + p.name.size() + output.size() + 3;
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  auto* bytes = static_cast<char*>(GlobalLock(block));
  if (!bytes) return block;
  DEVNAMES names;
  names.wDriverOffset = sizeof(DEVNAMES);
  names.wDeviceOffset = static_cast<WORD>(names.wDriverOffset + driver.size() + 1);
  names.wOutputOffset = static_cast<WORD>(names.wDeviceOffset + p.name.size() + 1);
  std::memcpy(bytes, &names, sizeof names);
  std::memcpy(bytes + names.wDriverOffset, driver.c_str(), driver.size() + 1);
  std::memcpy(bytes + names.wDeviceOffset, p.name.c_str(), p.name.size() + 1);
  std::memcpy(bytes + names.wOutputOffset, output.c_str(), output.size() + 1);
  GlobalUnlock(block);
  return block;
}

HDC ChosenPrinter(HWND owner) {
  ChoiceState& state = State();
  // The hook's printer stays the test's property: no job owns it, so it must outlive its DC.
  if (state.hook) {
    VirtualPrinter* printer = nullptr;
    return state.hook(&printer) && printer ? CreatePrinterDC(printer) : HDC{};
  }
  const std::optional<PrinterDestination> d =
      state.preset.empty() ? AskDestination(owner) : PresetDestination(state.preset);
  return d ? OpenPrinterDestination(*d) : HDC{};
}

}  // namespace

namespace print {

// Keeps only the pointer, so the table must stay alive while it is installed.
void InstallPrintBackend(const PrintBackend* backend) { State().backend = backend; }
const PrintBackend* CurrentPrintBackend() { return State().backend; }
void SetPrinterHook(PrinterHook hook) { State().hook = std::move(hook); }

}  // namespace print

std::vector<PrinterDestination> PrinterDestinations() {
  std::vector<PrinterDestination> destinations;
  for (const std::string& name : print::CupsDestinationNames())
    destinations.push_back(PrinterDestination{name, PrinterSink::kCups, name, PrinterKind::kRaster});
  // File printers come last and are listed even when CUPS offers no destinations.
  destinations.push_back(FilePrinter(PrinterKind::kPostScript, ""));
  destinations.push_back(FilePrinter(PrinterKind::kRaster, ""));
  return destinations;
}

HDC OpenPrinterDestination(const PrinterDestination& d) {
  std::unique_ptr<VirtualPrinter> printer;
  std::shared_ptr<print::CupsConnection> connection;
  if (d.sink == PrinterSink::kCups) {
    print::CupsCapabilities caps;
    connection = print::ConnectCups(d.target, &caps);
    if (!connection) return HDC{};
    printer = CupsPrinterDevice(caps);
  } else {
    if (d.target.empty()) return HDC{};
    printer = FilePrinterDevice(d);
  }
  // StartDoc and delivery read these fields later to find the sink, so they are filled in before
  // the DC is handed out.
  printer->name = d.name;
  printer->sink = d.sink;
  printer->target = d.target;
  const HDC dc = CreatePrinterDC(printer.get());
  // The job takes over printer and connection, which then live until the DC's entry is erased. If
  // no DC was made, both are released on return.
  if (print::PrinterJob* job = print::JobOf(dc)) {
    job->owned = std::move(printer);
    job->cups = std::move(connection);
  }
  return dc;
}

void SetPresetPrinter(const std::string& name) { State().preset = name; }

std::string DefaultPrinterName() { return print::DefaultCupsDestination(); }

BOOL PrintDlg(PRINTDLG* request) {
  if (!request) return FALSE;
  request->hDC = HDC{};
  request->hDevMode = request->hDevNames = HGLOBAL{};
  const HDC dc = ChosenPrinter(request->hwndOwner);
  const VirtualPrinter* printer = PrinterOfDC(dc);
  if (!printer) return FALSE;
  // Both blocks are built before DeleteDC, because the DC may own the printer they are read from.
  request->hDevMode = DevModeBlock(*printer);
  request->hDevNames = DevNamesBlock(*printer);
  if (request->Flags & PD_RETURNDC)
    request->hDC = dc;
  else
    DeleteDC(dc);
  return TRUE;
}

}  // namespace plat
