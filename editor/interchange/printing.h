// Printing the document on one sheet: a PostScript printer receives the Plexa text by
// pass-through, a raster printer the page painted directly on its DC (fast) or in
// screen bitmaps strip by strip (compatible); a cancel dialog and an abort procedure
// keep the program responsive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "document/document.h"
#include "plat/types.h"
#include "vxcore.h"

namespace editor {

constexpr int16_t kFastPrint = 1;
constexpr int16_t kCompatiblePrint = 0;

// The messages of a print job, shown in a box captioned "Print Example".
constexpr const char* kPrintCaption = "Print Example";
constexpr const char* kPrintCancelled = "Print Job Cancelled";
constexpr const char* kNonGraphicsPrinter = "Print Job Cancelled - Non Graphics Printer";
constexpr const char* kInitPrintFailure = "Init Print Failure";
constexpr const char* kPrintCanceledWhileWriting = "Print Job Canceled";
constexpr const char* kBandFailure = "Print Failure Or User Canceled";

struct PrintRequest {
  plat::HWND owner;          // the main window (0 on the command line)
  int16_t ctx = 0;
  int16_t printMode = kFastPrint;
  PageLayout page;
  int16_t printSetflat = 2;
  std::string documentFile;  // the document's file name; empty when unnamed
  bool* epsOutput = nullptr; // the editor's EPS-output flag
  bool showMessages = true;  // false: the message is only answered
};

// What a job came to: the one message (empty when none was due) and how much was
// rendered.
struct PrintOutcome {
  std::string message;
  bool printed = false;     // the job was handed to the printer whole
  bool cancelled = false;   // the user cancelled it (it was discarded)
  uint32_t objectRenders = 0;
  uint32_t strips = 0;      // strips or bands rendered
};

PrintOutcome PrintDocument(const PrintRequest& request, DocumentState& doc);

// "GY-Win " and the document's name without its drive and folders.
std::string SpoolDocumentName(const std::string& documentFile);

// Renders every object through dc (0 while EPS output is active), calling abort with
// abortDc after each; false when it asked to stop.
bool PrintObjects(int16_t ctx, plat::HDC dc, VxAbortProc abort, plat::HDC abortDc, bool flatnessLines,
                  const IntRect& page, DocumentState& doc, int16_t printSetflat);

// True to go on printing: dispatches the waiting messages until the user cancelled.
int16_t PrintAbortProc(plat::HDC dc, int16_t code);

// ---- Strip sizing of compatible mode ----------------------------------------------

struct StripDevice {
  int planes = 1;
  int bitsPixel = 24;
  int rasterCaps = 0;
};

struct StripPlan {
  int height = 0;      // rows per strip
  int16_t gbuffer = 0; // the engine's band budget while a strip renders
};

// ((width × planes × bits + 31) div 32) × 4.
uint32_t DeviceRowBytes(int width, int planesTimesBits);
// The memory a strip of h rows needs on these devices, at most 2,147,483,646.
uint64_t StripNeed(int width, int h, const StripDevice& screen, const StripDevice& printer);
// The strip height for a band of bw × bh pixels; largestFree(compact) answers the
// largest free memory block, after compacting memory completely when asked.
StripPlan PlanStrips(int bw, int bh, const StripDevice& screen, const StripDevice& printer,
                     const std::function<uint64_t(bool compact)>& largestFree);

}  // namespace editor
