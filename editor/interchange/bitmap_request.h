// The resolution and colour choice of a bitmap export: the DPICOLOR dialog's record,
// its limits, and the dialog itself.
#pragma once

#include <cstdint>
#include <string>

#include "plat/user.h"

namespace editor {

constexpr int16_t kMonoBitmap = 1;
constexpr int16_t kColorBitmap = 2;

// What the dialog edits (all 16-bit signed).
struct BitmapExportRequest {
  int16_t dpi = 72;
  int16_t colorMode = kColorBitmap;  // 1 mono, otherwise colour
  int16_t minDpi = 1;
  int16_t maxDpi = 1;
  int16_t pageStep = 10;
  int16_t lineStep = 1;
};

// What the highest resolution depends on: the displayed page in points, the largest
// free memory block and the display's depth class (1, 4, 8 or 24).
struct BitmapLimits {
  double pageWidth = 0;
  double pageHeight = 0;
  uint64_t largestFreeBlock = 0;
  int displayDepth = 24;
};

// The depth class of the screen, and the limits of a page on it now.
int DisplayColorDepth();
BitmapLimits CurrentBitmapLimits(double pageWidth, double pageHeight);

// round(sqrt((free / 5) × (8 / bits) / (W × H))) with W, H the page in inches (each at
// least 1) and bits 1 for mono or the display depth, in 1..32000, and never more than
// keeps the page's larger side within 32,000 pixels.
int16_t MaxDpiFor(int16_t colorMode, const BitmapLimits& limits);

// The request as the dialog opens on it: 72 dpi lowered to the mode's maximum, the
// colour mode of the settings (mono when the display has no colour).
BitmapExportRequest MakeBitmapExportRequest(int16_t colorModeSetting, const BitmapLimits& limits);
// Switches the mode: the range follows it and the resolution is lowered into it.
void ChooseBitmapMode(BitmapExportRequest& request, int16_t colorMode, const BitmapLimits& limits);
// A scroll code and thumb position applied to the resolution, kept in its range.
void StepBitmapDpi(BitmapExportRequest& request, plat::WORD code, int position);

// The text of the colour choice for a display depth.
const char* ColorChoiceText(int displayDepth);

// Runs DPICOLOR on the request; true when closed with OK.
bool AskBitmapExport(plat::HWND owner, BitmapExportRequest& request, const BitmapLimits& limits);

}  // namespace editor
