// The GDI object table: pens, brushes, bitmaps, fonts, palettes and regions share one id
// space.
// Fonts are held for the fonts module, which supplies their data and release routine.
#pragma once

#include <memory>
#include <vector>

#include "gdi/region.h"
#include "plat/gdi.h"

namespace plat::gdi {

enum class ObjectKind : uint8_t { Pen, Brush, Bitmap, Font, Palette, Region };

// What the fonts module keeps behind an HFONT. `release` runs when the font is deleted;
// `describe` answers GetObject (may be null).
struct FontOps {
  void (*release)(void* data);
  int (*describe)(const void* data, int size, void* out);
};

struct GdiObject {
  ObjectKind kind = ObjectKind::Pen;
  int stockIndex = -1;         // GetStockObject index, -1 for created objects
  uint32_t selections = 0;     // DCs that hold it selected
  // pens and brushes
  int style = 0;               // PS_* or BS_*
  int width = 0;               // pens only
  COLORREF color = 0;
  // bitmaps
  std::unique_ptr<Surface> surface;
  HDC selectedInto{};
  // fonts
  const FontOps* fontOps = nullptr;
  void* fontData = nullptr;
  // palettes
  std::vector<PALETTEENTRY> entries;
  // regions
  SharedRegion region;
};

// The live object named by handle, or null.
GdiObject* FindObject(HGDIOBJ handle);
GdiObject* FindObject(HGDIOBJ handle, ObjectKind kind);
// Stores a new object; 0 when the table is full.
HGDIOBJ InsertObject(GdiObject object);

// The stock 1 × 1 monochrome bitmap that every new memory DC holds.
HBITMAP DefaultBitmap();

// A bitmap of the depth class whose pixels are all blank; 0 when it cannot be made.
HBITMAP NewBitmap(int width, int height, int depth, COLORREF blank);
// The depth class of bitmaps compatible with dc (null: the screen); 0 for an unknown DC.
int CompatibleDepth(HDC dc);
// A bitmap owning the surface; 0 when the table is full.
HBITMAP CreateBitmapFromSurface(std::unique_ptr<Surface> surface);
// The pixels of a bitmap, or null.
Surface* BitmapSurface(HBITMAP bitmap);

// A font object carrying the fonts module's data; 0 when the table is full (the data
// is then released at once).
HFONT CreateFontObject(const FontOps* ops, void* data);
// The fonts module's data of a created font; null for stock fonts and unknown handles.
void* FontData(HFONT font);
// The stock index of a stock object (SYSTEM_FONT, ...), -1 otherwise.
int StockIndexOf(HGDIOBJ object);

}  // namespace plat::gdi
