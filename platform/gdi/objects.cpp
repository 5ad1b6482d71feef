// The GDI object table, stock objects, pens, brushes, bitmaps, palettes and fonts.
#include "gdi/objects.h"

#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "plat/handle_table.h"

namespace plat::gdi {

namespace {

// Keeps pens, brushes, bitmaps, palettes and fonts in one handle table, which is built together
// with the stock objects on first use. Creation functions fill a GdiObject and move it into the
// table through InsertObject; the other calls go from handle back to object through FindObject,
// whose kind check turns a handle of the wrong kind into null. A stockIndex of 0 or more marks
// objects that outlive DeleteObject, and a nonzero selections count blocks deletion.
constexpr int kStockCount = 17;

struct ObjectTable {
  HandleTable<GdiObject> table;
  HGDIOBJ stock[kStockCount];
  HBITMAP defaultBitmap;

  // Inserts straight into table and calls MakeSurface, not InsertObject or NewBitmap: those go
  // through Objects() and would re-enter the initialisation of the static being constructed here.
  ObjectTable() {
    const auto brush = [&](int index, int style, COLORREF c) {
      GdiObject o;
      o.kind = ObjectKind::Brush, o.stockIndex = index, o.style = style, o.color = c;
      stock[index] = HGDIOBJ{table.insert(std::move(o))};
    };
    const auto pen = [&](int index, int style, COLORREF c) {
      GdiObject o;
      o.kind = ObjectKind::Pen, o.stockIndex = index, o.style = style, o.color = c;
      stock[index] = HGDIOBJ{table.insert(std::move(o))};
    };
    brush(WHITE_BRUSH, BS_SOLID, 0xFFFFFF);
    brush(LTGRAY_BRUSH, BS_SOLID, 0xC0C0C0);
    brush(GRAY_BRUSH, BS_SOLID, 0x808080);
    brush(DKGRAY_BRUSH, BS_SOLID, 0x404040);
    brush(BLACK_BRUSH, BS_SOLID, 0x000000);
    brush(NULL_BRUSH, BS_NULL, 0);
    pen(WHITE_PEN, PS_SOLID, 0xFFFFFF);
    pen(BLACK_PEN, PS_SOLID, 0x000000);
    pen(NULL_PEN, PS_NULL, 0);
    // Stock fonts get neither fontOps nor fontData, so GetObject answers 0 for them.
    for (int index : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                      SYSTEM_FIXED_FONT}) {
      GdiObject o;
      o.kind = ObjectKind::Font, o.stockIndex = index;
      stock[index] = HGDIOBJ{table.insert(std::move(o))};
    }
    GdiObject palette;
    palette.kind = ObjectKind::Palette, palette.stockIndex = DEFAULT_PALETTE;
    int count = 0;
    const Pixel* colors = FixedPalette(4, &count);
    for (int i = 0; i < count; ++i) {
      const COLORREF c = ColorFromPixel(colors[i]);
      palette.entries.push_back(PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0});
    }
    stock[DEFAULT_PALETTE] = HGDIOBJ{table.insert(std::move(palette))};
    GdiObject bitmap;
    // One past the last stock index: being at least 0, it makes DeleteObject leave this bitmap
    // alone, while StockIndexOf, which wants less than 17, still gives -1.
    bitmap.kind = ObjectKind::Bitmap, bitmap.stockIndex = kStockCount;
    bitmap.surface = MakeSurface(1, 1, 1, 0xFFFFFF);
    defaultBitmap = HBITMAP{table.insert(std::move(bitmap))};
  }
};

ObjectTable& Objects() {
  static ObjectTable objects;
  return objects;
}

// Copies at most size bytes, so a shorter buffer receives just the leading part of the record.
// Returns the number of bytes written, 0 for a null buffer or a size that is not positive.
int CopyOut(const void* record, size_t bytes, int size, void* out) {
  if (!out || size <= 0) return 0;
  const size_t n = std::min(bytes, static_cast<size_t>(size));
  std::memcpy(out, record, n);
  return static_cast<int>(n);
}

}  // namespace

GdiObject* FindObject(HGDIOBJ handle) { return Objects().table.find(handle.id); }

GdiObject* FindObject(HGDIOBJ handle, ObjectKind kind) {
  GdiObject* o = FindObject(handle);
  return o && o->kind == kind ? o : nullptr;
}

HGDIOBJ InsertObject(GdiObject object) { return HGDIOBJ{Objects().table.insert(std::move(object))}; }

HBITMAP DefaultBitmap() { return Objects().defaultBitmap; }

HBITMAP NewBitmap(int width, int height, int depth, COLORREF blank) {
  return CreateBitmapFromSurface(MakeSurface(width, height, depth, blank));
}

// A memory DC answers with the depth of the surface it holds, not that of its device profile. One
// that still holds the stock 1 × 1 bitmap therefore leads to monochrome compatible bitmaps.
int CompatibleDepth(HDC dc) {
  if (!dc) return DepthClass(GetScreenProfile().planes * GetScreenProfile().bitsPixel);
  const DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  return d->kind == DcKind::Memory ? d->surface->depth : DepthClass(d->profile.planes * d->profile.bitsPixel);
}

// A null surface gives a null handle, so NewBitmap can pass on the result of MakeSurface
// unchecked.
HBITMAP CreateBitmapFromSurface(std::unique_ptr<Surface> surface) {
  if (!surface) return HBITMAP{};
  GdiObject o;
  o.kind = ObjectKind::Bitmap;
  o.surface = std::move(surface);
  return HBITMAP{InsertObject(std::move(o))};
}

Surface* BitmapSurface(HBITMAP bitmap) {
  GdiObject* o = FindObject(bitmap, ObjectKind::Bitmap);
  return o ? o->surface.get() : nullptr;
}

HFONT CreateFontObject(const FontOps* ops, void* data) {
  GdiObject o;
  o.kind = ObjectKind::Font;
  o.fontOps = ops;
  o.fontData = data;
  const HFONT font{InsertObject(std::move(o))};
  // The object took only a copy of the pointer, so data can still be released here; the caller has
  // nothing to free whether or not the insert worked.
  if (!font && ops && ops->release) ops->release(data);
  return font;
}

void* FontData(HFONT font) {
  GdiObject* o = FindObject(font, ObjectKind::Font);
  return o ? o->fontData : nullptr;
}

int StockIndexOf(HGDIOBJ object) {
  const GdiObject* o = FindObject(object);
  return o && o->stockIndex < kStockCount ? o->stockIndex : -1;
}

}  // namespace plat::gdi

namespace plat {

using gdi::FindObject;
using gdi::GdiObject;
using gdi::ObjectKind;

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= gdi::kStockCount) return HGDIOBJ{};
  return gdi::Objects().stock[index];
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return HPEN{};
  GdiObject o;
  o.kind = ObjectKind::Pen;
  o.style = style;
  // A negative width becomes 0, and one above 32767 is cut to that.
  o.width = std::clamp(width, 0, 32767);
  o.color = color & 0xFFFFFF;
  return HPEN{gdi::InsertObject(std::move(o))};
}

HBRUSH CreateSolidBrush(COLORREF color) {
  GdiObject o;
  o.kind = ObjectKind::Brush;
  o.style = BS_SOLID;
  o.color = color & 0xFFFFFF;
  return HBRUSH{gdi::InsertObject(std::move(o))};
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = FindObject(object);
  if (!o) return FALSE;
  // Stock objects report success but stay in the table, even while selected, because this test
  // comes before the one on selections.
  if (o->stockIndex >= 0) return TRUE;
  if (o->selections > 0) return FALSE;
  // The release routine runs before the erase, since o points at the table's own entry and
  // fontData is read from it.
  if (o->kind == ObjectKind::Font && o->fontOps && o->fontOps->release) o->fontOps->release(o->fontData);
  gdi::Objects().table.erase(object.id);
  return TRUE;
}

// Only tells whether the handle is live; the object itself is not changed.
BOOL UnrealizeObject(HGDIOBJ object) { return FindObject(object) ? TRUE : FALSE; }

int GetObject(HGDIOBJ object, int size, void* out) {
  const GdiObject* o = FindObject(object);
  if (!o) return 0;
  switch (o->kind) {
    case ObjectKind::Bitmap: {
      BITMAP b;
      b.bmWidth = o->surface->width;
      b.bmHeight = o->surface->height;
      b.bmBitsPixel = static_cast<BYTE>(o->surface->depth);
      // Rows are padded to whole 16-bit words: 17 pixels at 1 bit give (17 + 15) / 16 * 2 = 4
      // bytes, and 16 pixels give 2.
      b.bmWidthBytes = (b.bmWidth * b.bmBitsPixel + 15) / 16 * 2;
      return gdi::CopyOut(&b, sizeof b, size, out);
    }
    case ObjectKind::Pen: {
      LOGPEN p;
      p.lopnStyle = static_cast<UINT>(o->style);
      p.lopnWidth.x = o->width;
      p.lopnColor = o->color;
      return gdi::CopyOut(&p, sizeof p, size, out);
    }
    case ObjectKind::Brush: {
      LOGBRUSH b;
      b.lbStyle = static_cast<UINT>(o->style);
      b.lbColor = o->color;
      return gdi::CopyOut(&b, sizeof b, size, out);
    }
    case ObjectKind::Palette: {
      // For a palette the record is just its number of entries, not the entries themselves.
      const WORD count = static_cast<WORD>(o->entries.size());
      return gdi::CopyOut(&count, sizeof count, size, out);
    }
    case ObjectKind::Font:
      return o->fontOps && o->fontOps->describe ? o->fontOps->describe(o->fontData, size, out) : 0;
    case ObjectKind::Region: return 0;
  }
  return 0;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return HPALETTE{};
  GdiObject o;
  o.kind = ObjectKind::Palette;
  // The entries are copied, so the caller may free its LOGPALETTE afterwards.
  o.entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return HPALETTE{gdi::InsertObject(std::move(o))};
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  const int depth = gdi::CompatibleDepth(dc);
  return depth > 0 ? gdi::NewBitmap(width, height, depth, 0x000000) : HBITMAP{};
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // Limiting both factors to 32 keeps their product at 1024 or less, so it cannot overflow or turn
  // negative in the cast.
  if (planes == 0 || planes > 32 || bitsPerPixel == 0 || bitsPerPixel > 32) return HBITMAP{};
  const int depth = DepthClass(static_cast<int32_t>(planes * bitsPerPixel));
  // Initial bits are taken for monochrome bitmaps only; deeper ones must be created without them.
  if (bits && depth != 1) return HBITMAP{};
  const HBITMAP bitmap = gdi::NewBitmap(width, height, depth, 0x000000);
  Surface* s = gdi::BitmapSurface(bitmap);
  if (!s || !bits) return bitmap;
  const auto* bytes = static_cast<const BYTE*>(bits);
  const int rowBytes = (width + 15) / 16 * 2;
  // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1 of the row, shifted right
  // by 7 - 2 = 5. A set bit becomes white, a clear one black.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      s->row(y)[x] = (bytes[y * rowBytes + x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0x000000;
  return bitmap;
}

}  // namespace plat
