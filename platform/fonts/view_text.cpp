/*
 * Draws single characters into 32-bit pixels from one FreeType face. A glyph is rendered the first
 * time it is measured or drawn and then kept in the font's map, so both uses share one bitmap and
 * one advance. Opening a font gives either a face with its pixel size set or null, and the
 * measuring and drawing functions use the face without checking it. Drawing clips the glyph's rows
 * and columns to the target before blending by coverage.
 */
#include "fonts/view_text.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "fonts/freetype.h"
#include "fonts/match.h"
#include "plat/fonts.h"

namespace plat {

namespace {

struct Glyph {
  std::vector<uint8_t> coverage;  // rows of width bytes
  int left = 0;                   // from the origin to the first column
  int top = 0;                    // from the baseline up to the first row
  int width = 0;
  int rows = 0;
  int advance = 0;
};

}  // namespace

struct ViewFont {
  FT_Face face = nullptr;
  std::unordered_map<char32_t, Glyph> glyphs;

  ViewFont() = default;
  ViewFont(const ViewFont&) = delete;
  ViewFont& operator=(const ViewFont&) = delete;
  ~ViewFont() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

// FreeType sizes are in 1/64 pixel, and this rounds up: 64 gives 1 and 65 gives 2.
int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

Glyph RenderGlyph(FT_Face face, char32_t c) {
  Glyph glyph;
  // A failed load returns a blank glyph with advance 0. GlyphOf stores that too, so the load is
  // not tried again.
  if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) return glyph;
  const FT_GlyphSlot slot = face->glyph;
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  const FT_Bitmap& bitmap = slot->bitmap;
  // Other pixel modes keep their advance but no coverage, so the text moves on without drawing.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
  // FreeType's pitch can be larger than the width, so rows are copied one by one and end up
  // packed.
  for (int y = 0; y < glyph.rows; ++y)
    std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch, glyph.width,
                glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.width);
  return glyph;
}

// References into an unordered_map survive a rehash, so the result stays valid while later glyphs
// are added.
const Glyph& GlyphOf(ViewFont& font, char32_t c) {
  auto it = font.glyphs.find(c);
  if (it == font.glyphs.end()) it = font.glyphs.emplace(c, RenderGlyph(font.face, c)).first;
  return it->second;
}

// The top byte of the pixel under stays as it was.
uint32_t Blend(uint32_t under, uint32_t colour, unsigned coverage) {
  uint32_t out = under & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned a = (under >> shift) & 0xFF;
    const unsigned b = (colour >> shift) & 0xFF;
    // Adding 127 rounds to nearest; coverage 0 gives a and 255 gives b exactly.
    out |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

std::shared_ptr<ViewFont> OpenViewFont(int pixelSize) {
  const FontCatalogEntry* entry = MatchCatalogFont("sans-serif", FW_NORMAL, false);
  FT_Library library = FreeTypeLibrary();
  if (!entry || !library || pixelSize <= 0) return nullptr;
  auto font = std::make_shared<ViewFont>();
  if (FT_New_Face(library, entry->file.c_str(), entry->faceIndex, &font->face) != 0) {
    font->face = nullptr;
    return nullptr;
  }
  // Returning here drops the last reference, and the destructor closes the face.
  if (FT_Set_Pixel_Sizes(font->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
  return font;
}

ViewFontMetrics ViewMetrics(const ViewFont& font) {
  const FT_Size_Metrics& size = font.face->size->metrics;
  ViewFontMetrics metrics;
  metrics.ascent = CeilPixels(size.ascender);
  metrics.descent = CeilPixels(-size.descender);
  // The position is in font units and negative below the baseline. Scaled to -100, it gives (100 +
  // 32) >> 6 = 2 rows; the minimum of 1 keeps the line below the baseline.
  const FT_Pos underline = FT_MulFix(font.face->underline_position, size.y_scale);
  metrics.underline = std::max(1, static_cast<int>((-underline + 32) >> 6));
  return metrics;
}

int ViewAdvance(ViewFont& font, char32_t c) { return GlyphOf(font, c).advance; }

int DrawViewCharacter(ViewFont& font, char32_t c, int x, int baseline, uint32_t colour, const ViewPixels& target) {
  const Glyph& glyph = GlyphOf(font, c);
  const int left = x + glyph.left;
  const int top = baseline - glyph.top;
  for (int row = std::max(0, -top); row < glyph.rows && top + row < target.height; ++row) {
    uint32_t* line = target.pixels + static_cast<ptrdiff_t>(top + row) * target.stride;
    const uint8_t* coverage = glyph.coverage.data() + static_cast<ptrdiff_t>(row) * glyph.width;
    for (int column = std::max(0, -left); column < glyph.width && left + column < target.width; ++column)
      if (coverage[column]) line[left + column] = Blend(line[left + column], colour, coverage[column]);
  }
  return glyph.advance;
}

}  // namespace plat
