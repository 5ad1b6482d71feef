// Static controls: texts (drawn by their views), and the drawn kinds: filled
// rectangles, frames and icons, painted on the control's own surface.
#include "plat/gdi.h"
#include "user/pixels.h"
#include "user/state.h"
#include "view/backend.h"

namespace plat::user {

namespace {

// The stock brush of a rectangle or frame style, -1 for the other kinds.
int BrushOfKind(DWORD kind) {
  switch (kind) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return BLACK_BRUSH;
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return GRAY_BRUSH;
    case SS_WHITERECT:
    case SS_WHITEFRAME: return WHITE_BRUSH;
    default: return -1;
  }
}

// Draws four strips one pixel thick inside the rectangle, as right and bottom are exclusive. For a
// size of 10 by 6 the bottom strip is row 5 and the right one column 9.
void PaintFrame(HWND window, const RECT& r, HBRUSH brush) {
  pixels::Fill(window, RECT{r.left, r.top, r.right, r.top + 1}, brush);
  pixels::Fill(window, RECT{r.left, r.bottom - 1, r.right, r.bottom}, brush);
  pixels::Fill(window, RECT{r.left, r.top, r.left + 1, r.bottom}, brush);
  pixels::Fill(window, RECT{r.right - 1, r.top, r.right, r.bottom}, brush);
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint enclose every case, including an icon control without an icon, so that
  // the paint request is always answered.
  BeginPaint(window, &paint);
  const Window* w = Find(window);
  const DWORD kind = w->style & SS_TYPEMASK;
  const RECT client = ClientRect(*w);
  // The test is >= 0 because 0 is a valid stock index, namely WHITE_BRUSH in the Windows API.
  if (const int stock = BrushOfKind(kind); stock >= 0) {
    const HBRUSH brush{GetStockObject(stock)};
    // Relies on the frame styles being numbered after the rectangle styles.
    if (kind >= SS_BLACKFRAME) PaintFrame(window, client, brush);
    else pixels::Fill(window, client, brush);
  } else if (kind == SS_ICON && w->control.icon) {
    DrawIcon(paint.hdc, 0, 0, w->control.icon);
  }
  EndPaint(window, &paint);
}

}  // namespace

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(window);
  switch (message) {
    case WM_CREATE:
      // For an icon control the window text is not shown but names the icon to load from the
      // window's module.
      if ((w->style & SS_TYPEMASK) == SS_ICON && !w->text.empty())
        w->control.icon = LoadIcon(w->module, w->text.c_str());
      return 0;
    case STM_SETICON: {
      const HICON previous = w->control.icon;
      w->control.icon = HICON{static_cast<uint16_t>(wParam)};
      // Erases too, since the new icon need not cover the old one, and a null icon draws nothing.
      InvalidateRect(window, nullptr, TRUE);
      // The previous icon goes back to the caller; the control does not destroy it.
      return previous.id;
    }
    case STM_GETICON: return w->control.icon.id;
    case WM_PAINT: Paint(window); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace plat::user
