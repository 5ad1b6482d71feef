/*
 * Works out which resolutions a bitmap export may use and runs the dialog that chooses resolution
 * and colour mode. ChooseBitmapMode is the one place that sets the range: it takes the maximum
 * from MaxDpiFor and pulls the resolution into it, both when a request is made and when a radio
 * button is clicked. Scrolling goes through StepBitmapDpi, which borrows the integer scroller's
 * arithmetic. The dialog edits a copy of the request that AskBitmapExport keeps on its stack, and
 * the caller's request changes only on OK.
 */
#include "editor/interchange/bitmap_request.h"

#include <algorithm>
#include <cmath>

#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "framework/value_dialogs.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "plat/surface.h"
#include "resources/editor/dialogs.h"

namespace editor {

namespace {

using namespace plat;
namespace dpi = resources::dpi;

constexpr double kMaxSide = 32000;
constexpr double kMemoryShare = 5;

bool ColorAvailable(int displayDepth) { return displayDepth != 1; }

double Inches(double points) { return std::max(points / 72, 1.0); }

// The values are positional and must follow the field order of IntScrollerParams. The title is 0
// because only the stepping arithmetic is used, not that dialog.
IntScrollerParams ScrollerOf(const BitmapExportRequest& r) {
  return IntScrollerParams{0, r.dpi, r.minDpi, r.maxDpi, r.pageStep, r.lineStep};
}

// ---- The dialog --------------------------------------------------------------------

struct DialogData {
  BitmapExportRequest* request;
  const BitmapLimits* limits;
};

constexpr const char* kDataProp = "GyBitmapRequest";

// Valid only after WM_INITDIALOG has stored the property. The pointer leads to a local of
// AskBitmapExport, which outlives the modal dialog.
DialogData& DataOf(HWND dialog) { return *static_cast<DialogData*>(GetProp(dialog, kDataProp)); }

void ShowDpi(HWND dialog, const BitmapExportRequest& r) {
  const HWND bar = GetDlgItem(dialog, dpi::kBar);
  // The range goes first, since SetScrollPos confines the position to the range in force; only the
  // second call redraws the bar.
  SetScrollRange(bar, SB_CTL, r.minDpi, r.maxDpi, FALSE);
  SetScrollPos(bar, SB_CTL, r.dpi, TRUE);
  SetDlgItemInt(dialog, dpi::kValue, static_cast<UINT>(r.dpi), FALSE);
}

void ShowMode(HWND dialog, const BitmapExportRequest& r, const BitmapLimits& limits) {
  const bool color = r.colorMode != kMonoBitmap && ColorAvailable(limits.displayDepth);
  CheckRadioButton(dialog, dpi::kMono, dpi::kColor, color ? dpi::kColor : dpi::kMono);
  ShowDpi(dialog, r);
}

void Init(HWND dialog, const DialogData& data) {
  SetDlgItemText(dialog, dpi::kColor, ColorChoiceText(data.limits->displayDepth));
  EnableWindow(GetDlgItem(dialog, dpi::kColor), ColorAvailable(data.limits->displayDepth));
  ShowMode(dialog, *data.request, *data.limits);
}

void Choose(HWND dialog, int16_t mode) {
  DialogData& data = DataOf(dialog);
  if (mode != kMonoBitmap && !ColorAvailable(data.limits->displayDepth)) return;
  // Switching can lower the resolution for good: 500 dpi in mono cut to 267 in colour stays 267
  // after switching back.
  ChooseBitmapMode(*data.request, mode, *data.limits);
  ShowMode(dialog, *data.request, *data.limits);
}

BOOL DpiColorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetProp(dialog, kDataProp, reinterpret_cast<DialogData*>(lParam));
      Init(dialog, DataOf(dialog));
      return TRUE;
    case WM_HSCROLL:
      // The high word carries the thumb position as 16 bits, enough because MaxDpiFor stops at
      // 32,000.
      StepBitmapDpi(*DataOf(dialog).request, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
      ShowDpi(dialog, *DataOf(dialog).request);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case dpi::kMono: Choose(dialog, kMonoBitmap); return TRUE;
        case dpi::kColor: Choose(dialog, kColorBitmap); return TRUE;
        case IDOK: EndDialog(dialog, 1); return TRUE;
        case IDCANCEL: EndDialog(dialog, 2); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

int DisplayColorDepth() {
  const HDC screen = GetDC(HWND{});
  const int depth = DepthClass(GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL));
  ReleaseDC(HWND{}, screen);
  return depth;
}

BitmapLimits CurrentBitmapLimits(double pageWidth, double pageHeight) {
  return BitmapLimits{pageWidth, pageHeight, GlobalCompact(0), DisplayColorDepth()};
}

int16_t MaxDpiFor(int16_t colorMode, const BitmapLimits& limits) {
  const double bits = colorMode == kMonoBitmap ? 1 : std::max(limits.displayDepth, 1);
  // Share is in bytes, and 8 / bits turns it into pixels; divided by the page's square inches that
  // gives dpi squared. With 100,000,000 bytes free and a 612 × 792 point page (93.5 square
  // inches), 24-bit colour gives 267 and mono 1308, both under the side limit of floor(32000 × 72
  // / 792) = 2909.
  const double share = static_cast<double>(limits.largestFreeBlock) / kMemoryShare;
  const double byMemory = std::round(std::sqrt(share * (8 / bits) / (Inches(limits.pageWidth) * Inches(limits.pageHeight))));
  const double side = std::max({limits.pageWidth, limits.pageHeight, 1.0});
  const double bySide = std::floor(kMaxSide * 72 / side);
  // The lower bound of 1 keeps the range usable when no memory is reported free, and the upper one
  // fits int16_t.
  return static_cast<int16_t>(std::clamp(std::min(byMemory, bySide), 1.0, kMaxSide));
}

BitmapExportRequest MakeBitmapExportRequest(int16_t colorModeSetting, const BitmapLimits& limits) {
  BitmapExportRequest request;
  const int16_t mode = ColorAvailable(limits.displayDepth) && colorModeSetting != kMonoBitmap ? colorModeSetting
                                                                                                : kMonoBitmap;
  ChooseBitmapMode(request, mode, limits);
  return request;
}

void ChooseBitmapMode(BitmapExportRequest& request, int16_t colorMode, const BitmapLimits& limits) {
  request.colorMode = colorMode;
  request.minDpi = 1;
  request.maxDpi = MaxDpiFor(colorMode, limits);
  // The new limits must be in place before this clamp, which keeps a resolution already inside
  // them.
  request.dpi = std::clamp(request.dpi, request.minDpi, request.maxDpi);
}

void StepBitmapDpi(BitmapExportRequest& request, WORD code, int position) {
  IntScrollerParams scroller = ScrollerOf(request);
  // The scroller is a temporary copy, so only the stepped value comes back into the request.
  StepIntScroller(scroller, code, position);
  request.dpi = std::clamp(scroller.value, request.minDpi, request.maxDpi);
}

const char* ColorChoiceText(int displayDepth) {
  switch (displayDepth) {
    case 1: return "Color Not Available";
    case 4: return "16 Colors";
    case 8: return "256 Colors";
    default: return "16.7 Million Colors";
  }
}

bool AskBitmapExport(HWND owner, BitmapExportRequest& request, const BitmapLimits& limits) {
  DialogGuard guard;
  BitmapExportRequest edited = request;
  DialogData data{&edited, &limits};
  const bool ok = DialogBoxParam(EditorModule(), resources::kDpiColorTemplate, owner, DpiColorProc,
                                 reinterpret_cast<LPARAM>(&data)) == 1;
  if (ok) request = edited;
  return ok;
}

}  // namespace editor
