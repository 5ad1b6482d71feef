// Device contexts. Window, paint and printer DCs are made by the layers that own the
// surfaces (USER, printing) through the seam below; memory and information DCs by the
// GDI itself.
#pragma once

#include "gdi/raster/paint.h"
#include "gdi/region.h"
#include "plat/gdi.h"

namespace plat::gdi {

enum class DcKind : uint8_t { Information, Memory, Window, Printer };

struct DeviceContext {
  DcKind kind = DcKind::Information;
  DeviceProfile profile;          // the device's capabilities
  Surface* surface = nullptr;     // drawing target; null for information DCs
  HBITMAP bitmap{};               // memory DCs: the selected bitmap
  HWND window{};
  POINT origin{};                 // added to logical coordinates to give surface pixels
  RECT clip{};                    // surface pixels that drawing may change
  bool clipSet = false;           // clip narrowed by the owner (else the whole surface)
  SharedRegion region;            // SelectClipRgn's region in surface pixels, or none
  HPEN pen{};
  HBRUSH brush{};
  HFONT font{};
  HPALETTE palette{};
  int rop2 = R2_COPYPEN;
  int fillMode = ALTERNATE;
  POINT brushOrg{};
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  POINT position{};
  BrushCache brushCache;
};

DeviceContext* FindDC(HDC dc);

// A DC drawing into surface (which must outlive it) with the device's profile. The clip
// starts as the whole surface. Release it with DeleteDC. 0 when the table is full.
HDC CreateSurfaceDC(DcKind kind, Surface* surface, const DeviceProfile& profile, HWND window);
// Narrows drawing to rect (surface pixels), for example a paint's update area.
void SetDCClip(HDC dc, const RECT& rect);
// Moves the DC's logical origin to surface pixel (x, y) (printer bands, child areas).
void SetDCOrigin(HDC dc, POINT origin);
Surface* DCSurface(HDC dc);
HWND DCWindow(HDC dc);
HFONT SelectedFont(HDC dc);

// The clip area actually in force: the clip within the surface bounds.
RECT EffectiveClip(const DeviceContext& dc);

}  // namespace plat::gdi
