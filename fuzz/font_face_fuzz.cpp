// Font files from anywhere: FreeType parses them; what the catalog reads from the
// face and the native outlines built from its glyphs must stay sound. Each built
// buffer is walked to check that its contour and record sizes fit exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fonts/catalog.h"
#include "fonts/native_outline.h"
#include "plat/record.h"

namespace {

void CheckLayout(const std::vector<uint8_t>& bytes) {
  plat::RecordReader in(bytes.data(), bytes.size());
  while (in.remaining() > 0) {
    const size_t start = in.position();
    const uint32_t cb = in.u32();
    if (cb < 16 || cb > bytes.size() - start) std::abort();
    in.skip(12);
    while (in.position() < start + cb) {
      in.u16();
      const uint16_t count = in.u16();
      if (count == 0) std::abort();
      in.skip(8u * count);
    }
    if (in.position() != start + cb || !in.ok()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(plat::FreeTypeLibrary(), data, static_cast<FT_Long>(size), 0, &face) != 0) return 0;
  plat::FontCatalogEntry entry;
  if (plat::DescribeFace(face, entry) && entry.unitsPerEm > 0) {
    plat::OutlinePlacement placement;
    placement.scale = 1000.0 / entry.unitsPerEm;
    const FT_Long glyphs = face->num_glyphs < 64 ? face->num_glyphs : 64;
    for (FT_Long g = 0; g < glyphs; ++g) {
      if (FT_Load_Glyph(face, static_cast<FT_UInt>(g), FT_LOAD_NO_SCALE) != 0) continue;
      if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
      std::vector<uint8_t> bytes;
      plat::OutlineBox box;
      if (plat::AppendNativeOutline(face->glyph->outline, placement, bytes, box) == plat::NativeOutlineResult::ok)
        CheckLayout(bytes);
    }
  }
  FT_Done_Face(face);
  return 0;
}
