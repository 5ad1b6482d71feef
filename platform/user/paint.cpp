// Update areas, BeginPaint/EndPaint and window DCs.
#include <algorithm>

#include "user/pixels.h"
#include "user/state.h"

namespace plat::user {

namespace {

// Keeps one pending update rectangle per window and hands out the DCs to paint it. Invalidating
// grows the rectangle within the client area, validating shrinks or clears it, and UpdateWindow
// sends WM_PAINT to a shown window while it is pending. BeginPaint takes the rectangle over and
// opens a DC clipped to it, which EndPaint closes. The invalid flag says whether the rectangle
// counts at all.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// The update area less a validated rectangle, kept as one rectangle: a band cut off
// a side goes, anything else leaves the area as it was.
RECT Subtract(const RECT& area, const RECT& cut) {
  // Taking rows 0 to 20 off an area of 100 by 50 leaves rows 20 to 50, but a hole in its middle
  // leaves all of it, since one rectangle cannot describe the rest.
  RECT rest = area;
  if (cut.left <= area.left && cut.right >= area.right) {
    if (cut.top <= area.top && cut.bottom > area.top) rest.top = cut.bottom;
    else if (cut.bottom >= area.bottom && cut.top < area.bottom) rest.bottom = cut.top;
  } else if (cut.top <= area.top && cut.bottom >= area.bottom) {
    if (cut.left <= area.left && cut.right > area.left) rest.left = cut.right;
    else if (cut.right >= area.right && cut.left < area.right) rest.right = cut.left;
  }
  return rest;
}

void InvalidateOne(Window& w, const RECT* rect, BOOL erase) {
  const RECT client = ClientRect(w);
  const RECT area = rect ? Intersect(*rect, client) : client;
  if (IsEmpty(area)) return;
  // Separate areas merge into the rectangle around both, which may include pixels nobody
  // invalidated. The erase request below is sticky: a later call without it does not withdraw it.
  w.update = w.invalid ? Union(w.update, area) : area;
  w.invalid = true;
  if (erase) w.erase = true;
}

void ValidateOne(Window& w, const RECT* rect) {
  if (!w.invalid) return;
  if (rect && !Covers(*rect, w.update)) {
    w.update = Subtract(w.update, *rect);
    if (!IsEmpty(w.update)) return;
  }
  w.invalid = false;
  w.erase = false;
  w.update = RECT{};
}

}  // namespace

void ForgetInvalid(HWND window) {
  if (Window* w = Find(window)) ValidateOne(*w, nullptr);
}

}  // namespace plat::user

namespace plat {

using namespace user;

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!window) {
    for (HWND each : AllWindows()) InvalidateOne(*Find(each), nullptr, erase);
    return TRUE;
  }
  Window* w = Find(window);
  if (!w) return FALSE;
  InvalidateOne(*w, rect, erase);
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  if (!window) {
    for (HWND each : AllWindows()) ValidateOne(*Find(each), nullptr);
    return TRUE;
  }
  Window* w = Find(window);
  if (!w) return FALSE;
  ValidateOne(*w, rect);
  return TRUE;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
  const Window* w = Find(window);
  const bool invalid = w && w->invalid;
  if (rect) *rect = invalid ? w->update : RECT{};
  if (invalid && erase && w->erase) {
    const HDC dc = pixels::Open(window, &w->update);
    if (SendMessage(window, WM_ERASEBKGND, dc.id, 0))
      if (Window* still = Find(window)) still->erase = false;
    pixels::Close(dc);
  }
  return invalid ? TRUE : FALSE;
}

void UpdateWindow(HWND window) {
  const Window* w = Find(window);
  if (w && w->invalid && IsShown(window)) SendMessage(window, WM_PAINT, 0, 0);
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  Window* w = Find(window);
  if (!w || !paint) return HDC{};
  ++w->paintsBegun;
  *paint = PAINTSTRUCT{};
  paint->rcPaint = w->invalid ? w->update : RECT{};
  const bool erase = w->invalid && w->erase;
  // The rectangle and the erase flag are copied out first because this clears both. Clearing
  // before WM_ERASEBKGND goes out means that anything invalidated during painting counts as a new
  // update and is not lost.
  ValidateOne(*w, nullptr);
  paint->hdc = pixels::Open(window, &paint->rcPaint);
  paint->fErase = erase ? TRUE : FALSE;
  // fErase stays TRUE when the window did not erase its background, which leaves that to the
  // painting code.
  if (erase && SendMessage(window, WM_ERASEBKGND, paint->hdc.id, 0)) paint->fErase = FALSE;
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint || !IsWindow(window)) return FALSE;
  pixels::Close(paint->hdc);
  return TRUE;
}

HDC GetDC(HWND window) {
  if (window && !IsWindow(window)) return HDC{};
  return pixels::Open(window, nullptr);
}

int ReleaseDC(HWND, HDC dc) { return pixels::Close(dc) ? 1 : 0; }

}  // namespace plat
