// Device contexts: creation, selection of objects, attributes.
#include "gdi/dc.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gdi/objects.h"
#include "plat/handle_table.h"

namespace plat::gdi {

namespace {

HandleTable<DeviceContext>& Contexts() {
  static HandleTable<DeviceContext> contexts;
  return contexts;
}

// Packs x into the low word and y into the high word: (-1, 2) becomes 0x0002FFFF. Going through
// uint16_t stops a negative x from spreading into the y half; larger coordinates lose their upper
// bits.
DWORD PackPoint(POINT p) {
  return static_cast<DWORD>(static_cast<uint16_t>(p.x)) | (static_cast<DWORD>(static_cast<uint16_t>(p.y)) << 16);
}

void Hold(HGDIOBJ object) {
  if (GdiObject* o = FindObject(object)) ++o->selections;
}

void Release(HGDIOBJ object) {
  if (GdiObject* o = FindObject(object); o && o->selections > 0) --o->selections;
}

// Puts object into slot, keeping the selection counts; returns the previous object.
template <class H>
H Replace(H& slot, HGDIOBJ object) {
  // Holding the new object before releasing the old one keeps the count from touching zero when
  // the same object is selected again: 1, 2, 1.
  const H previous = slot;
  Hold(object);
  Release(previous);
  slot = H{object};
  return previous;
}

// Sets a DC attribute and returns its previous value, or `invalid` for an unknown DC.
template <class T>
T Exchange(HDC handle, T DeviceContext::*field, T value, T invalid) {
  DeviceContext* dc = FindDC(handle);
  return dc ? std::exchange(dc->*field, value) : invalid;
}

template <class T>
T Read(HDC handle, T DeviceContext::*field, T invalid) {
  const DeviceContext* dc = FindDC(handle);
  return dc ? dc->*field : invalid;
}

// Raises the counts of the four selected objects before the context is moved into the table.
// DeleteDC and Replace lower them again, so new contexts have to enter the table through here.
HDC Insert(DeviceContext dc) {
  Hold(dc.pen);
  Hold(dc.brush);
  Hold(dc.font);
  Hold(dc.palette);
  return HDC{Contexts().insert(std::move(dc))};
}

// Picks the stock objects without counting them, as Insert does that. The surface stays null until
// the caller sets one.
DeviceContext NewContext(DcKind kind, const DeviceProfile& profile) {
  DeviceContext dc;
  dc.kind = kind;
  dc.profile = profile;
  dc.pen = HPEN{GetStockObject(BLACK_PEN)};
  dc.brush = HBRUSH{GetStockObject(WHITE_BRUSH)};
  dc.font = HFONT{GetStockObject(SYSTEM_FONT)};
  dc.palette = HPALETTE{GetStockObject(DEFAULT_PALETTE)};
  return dc;
}

// Bitmaps do not go through Replace because an ordinary bitmap belongs to one memory DC at a time,
// recorded in selectedInto. A null result means refusal: the DC is not a memory DC, or another DC
// holds the bitmap.
HGDIOBJ SelectBitmap(DeviceContext& dc, HDC handle, HBITMAP bitmap, GdiObject& o) {
  if (dc.kind != DcKind::Memory) return HGDIOBJ{};
  if (o.selectedInto && o.selectedInto != handle) return HGDIOBJ{};
  const HBITMAP previous = dc.bitmap;
  // Selecting the current bitmap again changes nothing, so the clip, region and origin survive.
  if (previous == bitmap) return previous;
  // Stock bitmaps, with stockIndex 0 or above, carry no owner or count and can sit in several DCs
  // at once.
  if (GdiObject* old = FindObject(previous); old && old->stockIndex < 0) {
    old->selectedInto = HDC{};
    --old->selections;
  }
  if (o.stockIndex < 0) {
    o.selectedInto = handle;
    ++o.selections;
  }
  dc.bitmap = bitmap;
  // The DC borrows the surface from the bitmap object. The clip and region were in the old
  // surface's pixels, so they are dropped along with the origin.
  dc.surface = o.surface.get();
  dc.clipSet = false;
  dc.region.reset();
  dc.origin = POINT{};
  return previous;
}

}  // namespace

DeviceContext* FindDC(HDC dc) { return Contexts().find(dc.id); }

HDC CreateSurfaceDC(DcKind kind, Surface* surface, const DeviceProfile& profile, HWND window) {
  DeviceContext dc = NewContext(kind, profile);
  dc.surface = surface;
  dc.window = window;
  return Insert(std::move(dc));
}

// The rectangle is stored as given; EffectiveClip cuts it to the surface each time it is asked.
void SetDCClip(HDC handle, const RECT& rect) {
  if (DeviceContext* dc = FindDC(handle)) {
    dc->clip = rect;
    dc->clipSet = true;
  }
}

void SetDCOrigin(HDC handle, POINT origin) {
  if (DeviceContext* dc = FindDC(handle)) dc->origin = origin;
}

Surface* DCSurface(HDC handle) {
  const DeviceContext* dc = FindDC(handle);
  return dc ? dc->surface : nullptr;
}

HWND DCWindow(HDC handle) {
  const DeviceContext* dc = FindDC(handle);
  return dc ? dc->window : HWND{};
}

HFONT SelectedFont(HDC handle) {
  const DeviceContext* dc = FindDC(handle);
  return dc ? dc->font : HFONT{};
}

// A clip outside the surface gives an inverted rectangle, not a normalised one: a surface 100 wide
// with a clip from 120 to 150 gives left 120 and right 100. Callers have to test left >= right,
// not just equality.
RECT EffectiveClip(const DeviceContext& dc) {
  if (!dc.surface) return RECT{};
  const RECT b = dc.surface->bounds();
  if (!dc.clipSet) return b;
  return RECT{std::max(b.left, dc.clip.left), std::max(b.top, dc.clip.top), std::min(b.right, dc.clip.right),
              std::min(b.bottom, dc.clip.bottom)};
}

}  // namespace plat::gdi

namespace plat {

using gdi::DcKind;
using gdi::DeviceContext;
using gdi::FindDC;

// Only "DISPLAY" is accepted. The resulting DC carries the screen's profile but has no surface.
HDC CreateDC(const char* driver, const char*, const char*, const void*) {
  if (!driver || std::strcmp(driver, "DISPLAY") != 0) return HDC{};
  return gdi::Insert(gdi::NewContext(DcKind::Information, GetScreenProfile()));
}

// A null reference means the screen, but a non-null handle that is not found fails. The new DC
// starts on the default bitmap, so it has a surface from the beginning.
HDC CreateCompatibleDC(HDC reference) {
  const DeviceContext* ref = reference ? FindDC(reference) : nullptr;
  if (reference && !ref) return HDC{};
  DeviceContext dc = gdi::NewContext(DcKind::Memory, ref ? ref->profile : GetScreenProfile());
  dc.bitmap = gdi::DefaultBitmap();
  dc.surface = gdi::BitmapSurface(dc.bitmap);
  return gdi::Insert(std::move(dc));
}

// Reports in logical coordinates by taking the origin off the surface pixels. A clip region
// contributes only its bounding box, so even a complex region is reported as SIMPLEREGION.
int GetClipBox(HDC handle, RECT* rect) {
  const DeviceContext* dc = FindDC(handle);
  if (!dc || !dc->surface || !rect) return 0;
  RECT clip = gdi::EffectiveClip(*dc);
  if (dc->region) clip = gdi::Intersect(clip, dc->region->box);
  *rect = RECT{clip.left - dc->origin.x, clip.top - dc->origin.y, clip.right - dc->origin.x,
               clip.bottom - dc->origin.y};
  return rect->right > rect->left && rect->bottom > rect->top ? SIMPLEREGION : NULLREGION;
}

// The bitmap and the counted objects are let go before the erase, because dc points at the table's
// own entry. Clearing selectedInto lets another memory DC select the bitmap.
BOOL DeleteDC(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  if (gdi::GdiObject* bitmap = gdi::FindObject(dc->bitmap); bitmap && bitmap->stockIndex < 0) {
    bitmap->selectedInto = HDC{};
    --bitmap->selections;
  }
  gdi::Release(dc->pen);
  gdi::Release(dc->brush);
  gdi::Release(dc->font);
  gdi::Release(dc->palette);
  gdi::Contexts().erase(handle.id);
  return TRUE;
}

// The object's kind decides the slot. Palettes and regions are refused here and return null;
// palettes go through SelectPalette.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  DeviceContext* dc = FindDC(handle);
  gdi::GdiObject* o = gdi::FindObject(object);
  if (!dc || !o) return HGDIOBJ{};
  switch (o->kind) {
    case gdi::ObjectKind::Pen: return gdi::Replace(dc->pen, object);
    case gdi::ObjectKind::Brush: return gdi::Replace(dc->brush, object);
    case gdi::ObjectKind::Font: return gdi::Replace(dc->font, object);
    case gdi::ObjectKind::Bitmap: return gdi::SelectBitmap(*dc, handle, HBITMAP{object}, *o);
    case gdi::ObjectKind::Palette:
    case gdi::ObjectKind::Region: return HGDIOBJ{};
  }
  return HGDIOBJ{};
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !gdi::FindObject(palette, gdi::ObjectKind::Palette)) return HPALETTE{};
  return gdi::Replace(dc->palette, palette);
}

// Touches no palette: a live DC reports 0 entries changed, an unknown one 0xFFFFFFFF.
UINT RealizePalette(HDC handle) { return FindDC(handle) ? 0 : static_cast<UINT>(-1); }

// Valid modes start at R2_BLACK, so 0 is free to signal a bad mode or an unknown DC.
int SetROP2(HDC handle, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return gdi::Exchange(handle, &DeviceContext::rop2, mode, 0);
}

int GetROP2(HDC handle) { return gdi::Read(handle, &DeviceContext::rop2, 0); }

int SetPolyFillMode(HDC handle, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return gdi::Exchange(handle, &DeviceContext::fillMode, mode, 0);
}

int GetPolyFillMode(HDC handle) { return gdi::Read(handle, &DeviceContext::fillMode, 0); }

// Masking off the top byte means a stored colour can never equal CLR_INVALID, which stays an
// unambiguous failure value.
COLORREF SetTextColor(HDC handle, COLORREF color) {
  return gdi::Exchange(handle, &DeviceContext::textColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetTextColor(HDC handle) { return gdi::Read(handle, &DeviceContext::textColor, CLR_INVALID); }

COLORREF SetBkColor(HDC handle, COLORREF color) {
  return gdi::Exchange(handle, &DeviceContext::bkColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetBkColor(HDC handle) { return gdi::Read(handle, &DeviceContext::bkColor, CLR_INVALID); }

int SetBkMode(HDC handle, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return gdi::Exchange(handle, &DeviceContext::bkMode, mode, 0);
}

int GetBkMode(HDC handle) { return gdi::Read(handle, &DeviceContext::bkMode, 0); }

// Returns the previous origin packed, so 0 can mean either an unknown DC or an old origin of (0,
// 0).
DWORD SetBrushOrg(HDC handle, int x, int y) {
  return gdi::PackPoint(gdi::Exchange(handle, &DeviceContext::brushOrg, POINT{x, y}, POINT{}));
}

DWORD GetBrushOrg(HDC handle) { return gdi::PackPoint(gdi::Read(handle, &DeviceContext::brushOrg, POINT{})); }

COLORREF GetNearestColor(HDC handle, COLORREF c) {
  const DeviceContext* dc = FindDC(handle);
  if (!dc) return CLR_INVALID;
  // An information DC has no surface, so its depth comes from the profile: 1 plane of 24 bits
  // counts as 24.
  const int depth = dc->surface ? dc->surface->depth : DepthClass(dc->profile.planes * dc->profile.bitsPixel);
  return NearestColor(depth, c);
}

// The position is stored at full width, but the returned previous one is cut to 16 bits per
// coordinate.
DWORD MoveTo(HDC handle, int x, int y) {
  return gdi::PackPoint(gdi::Exchange(handle, &DeviceContext::position, POINT{x, y}, POINT{}));
}

DWORD GetCurrentPosition(HDC handle) {
  return gdi::PackPoint(gdi::Read(handle, &DeviceContext::position, POINT{}));
}

}  // namespace plat
