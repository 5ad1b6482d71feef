// Device fonts without a device: a catalog font opened in an em of a given size,
// with the advances, extents and native outlines the GDI calls hand out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fonts/catalog.h"
#include "fonts/freetype.h"
#include "plat/fonts.h"

namespace plat {

// One opened font file, shared by every device font made from it.
struct FontFile {
  FT_Face face = nullptr;
  FontCatalogEntry entry;
  std::array<FT_UInt, 256> glyphs{};       // per Windows-1252 byte; 0 = the missing glyph
  std::array<FT_Pos, 256> designAdvances{};  // design units

  FontFile() = default;
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;
  ~FontFile();
};

struct FontFace {
  std::shared_ptr<const FontFile> file;
  double em = 1000;              // glyph units per em
  int32_t ascent = 0;            // rounded, in glyph units
  int32_t descent = 0;
  std::array<int32_t, 256> advances{};  // rounded, in glyph units

  const FontCatalogEntry& entry() const { return file->entry; }
  int32_t cellHeight() const { return ascent + descent; }
};

// The catalog font of that full name in an em of em units; null when there is none.
std::shared_ptr<const FontFace> OpenFontFace(std::string_view fullName, double em);
// The same face at another size: a cell of cellHeight units (ascent + descent).
double EmForCellHeight(const FontCatalogEntry& entry, double cellHeight);

// Sum of the rounded advances and the cell height of the characters.
SIZE FaceTextExtent(const FontFace& face, const char* text, int count);

// GetGlyphOutline on a face (see plat/fonts.h).
DWORD FaceGlyphOutline(const FontFace& face, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size,
                       void* buffer, const MAT2* matrix);

// Metrics of a catalog font in an em of em units, as enumeration reports them.
NEWTEXTMETRIC TextMetricsAt(const FontCatalogEntry& entry, double em);

}  // namespace plat
