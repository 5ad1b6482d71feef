// System metrics and dialog units: fixed sizes, so that layouts and the files
// derived from them come out the same everywhere.
#include "plat/gdi.h"
#include "user/state.h"

namespace plat::user {

namespace {

// Answers metric queries from a fixed table, taking only the screen size from the screen profile,
// and converts dialog units with one constant base cell of 8 by 16 pixels. FrameInsets draws on
// the same table, so a window's frame agrees with the metrics that programs ask for.
constexpr int kBaseUnitX = 8;
constexpr int kBaseUnitY = 16;

}  // namespace

RECT FrameInsets(const Window& window) {
  RECT insets;
  const DWORD style = window.style;
  if (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) {
    const int border = GetSystemMetrics(SM_CXBORDER);
    insets = RECT{border, border, border, border};
  }
  if (IsTopLevel(window)) {
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a plain
    // border alone must not count as a caption.
    if ((style & WS_CAPTION) == WS_CAPTION) insets.top += GetSystemMetrics(SM_CYCAPTION);
    if (window.menu) insets.top += GetSystemMetrics(SM_CYMENU);
  }
  return insets;
}

}  // namespace plat::user

namespace plat {

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return GetScreenProfile().horzRes;
    case SM_CYSCREEN: return GetScreenProfile().vertRes;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    default: return 0;
  }
}

LONG GetDialogBaseUnits() { return static_cast<LONG>(MAKELONG(user::kBaseUnitX, user::kBaseUnitY)); }

void MapDialogRect(HWND, RECT* rect) {
  if (!rect) return;
  // A unit is a quarter of the base width and an eighth of the base height, so 40 by 14 units
  // become 80 by 28 pixels.
  rect->left = rect->left * user::kBaseUnitX / 4;
  rect->right = rect->right * user::kBaseUnitX / 4;
  rect->top = rect->top * user::kBaseUnitY / 8;
  rect->bottom = rect->bottom * user::kBaseUnitY / 8;
}

}  // namespace plat
