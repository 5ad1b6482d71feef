// Catalog fonts opened with FreeType, unhinted: advances and outlines come from the
// design units, scaled to the em and rounded once.
#include "fonts/face.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "fonts/native_outline.h"
#include "plat/codepage.h"
#include FT_ADVANCES_H

namespace plat {

// Opens catalog fonts with FreeType and gives text widths, metrics and glyph outlines at a chosen
// em. A loaded file carries glyph indices and design advances for 256 byte values and is shared by
// the faces made from it, while each face holds advances rounded for its own em. Outline requests
// go through a cache and are built on a miss. The tables of open files and built outlines are
// static and have no lock, so calls must not overlap between threads.
FontFile::~FontFile() {
  if (face) FT_Done_Face(face);
}

namespace {

enum class CharMapKind { unicode, symbol, other };

// Leaves the chosen map selected in the face. GlyphForByte's lookups use that selected map, so the
// kind returned here must go with it.
CharMapKind ChooseCharMap(FT_Face face) {
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) return CharMapKind::unicode;
  if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) return CharMapKind::symbol;
  if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
  return CharMapKind::other;
}

// Symbol fonts put their characters at U+F000 + byte (some at the byte itself);
// other character maps are trusted for ASCII only.
FT_UInt GlyphForByte(FT_Face face, CharMapKind kind, unsigned char byte) {
  switch (kind) {
    case CharMapKind::unicode:
      return FT_Get_Char_Index(face, Cp1252ToUnicode(byte));
    case CharMapKind::symbol:
      // Byte 0x41 is tried at 0xF041, and at 0x41 only when that gives glyph 0.
      if (const FT_UInt glyph = FT_Get_Char_Index(face, 0xF000u + byte)) return glyph;
      return FT_Get_Char_Index(face, byte);
    case CharMapKind::other:
      return byte < 0x80 ? FT_Get_Char_Index(face, byte) : 0;
  }
  return 0;
}

std::shared_ptr<const FontFile> LoadFontFile(const FontCatalogEntry& entry) {
  FT_Library library = FreeTypeLibrary();
  auto file = std::make_shared<FontFile>();
  if (!library || FT_New_Face(library, entry.file.c_str(), entry.faceIndex, &file->face) != 0) {
    // The destructor must find no handle to close after a failed open.
    file->face = nullptr;
    return nullptr;
  }
  file->entry = entry;
  const CharMapKind kind = ChooseCharMap(file->face);
  for (int byte = 0; byte < 256; ++byte) {
    const FT_UInt glyph = GlyphForByte(file->face, kind, static_cast<unsigned char>(byte));
    FT_Fixed advance = 0;
    // Unscaled advances are in font units, so one table serves every em. Bytes without a glyph
    // take the advance of glyph 0.
    FT_Get_Advance(file->face, glyph, FT_LOAD_NO_SCALE, &advance);
    file->glyphs[byte] = glyph;
    file->designAdvances[byte] = advance;
  }
  return file;
}

// Opened files stay open for the life of the process; the catalog bounds them.
std::shared_ptr<const FontFile> OpenFontFile(const FontCatalogEntry& entry) {
  static std::map<std::pair<std::string, int>, std::shared_ptr<const FontFile>> open;
  auto& slot = open[{entry.file, entry.faceIndex}];
  // A failed load leaves the slot null, so the next request for the file tries again.
  if (!slot) slot = LoadFontFile(entry);
  return slot;
}

// The clamp comes before the cast because converting an out-of-range double to an integer is
// undefined.
int32_t RoundToUnits(double value) {
  return static_cast<int32_t>(std::clamp(std::round(value), double{INT32_MIN}, double{INT32_MAX}));
}

// The fraction counts 65536ths: value 1 with fract 16384 is 1.25.
double FixedToDouble(FIXED f) { return f.value + f.fract / 65536.0; }

int16_t ClampToShort(double value) {
  return static_cast<int16_t>(std::clamp(std::round(value), double{INT16_MIN}, double{INT16_MAX}));
}

struct BuiltOutline {
  std::vector<uint8_t> bytes;
  GLYPHMETRICS metrics;
};

GLYPHMETRICS MetricsOf(const OutlineBox& box, double advanceX, double advanceY) {
  GLYPHMETRICS metrics;
  if (!box.empty) {
    const double left = std::floor(box.xMin), top = std::ceil(box.yMax);
    metrics.gmBlackBoxX = static_cast<UINT>(std::ceil(box.xMax) - left);
    metrics.gmBlackBoxY = static_cast<UINT>(top - std::floor(box.yMin));
    metrics.gmptGlyphOrigin = POINT{RoundToUnits(left), RoundToUnits(top)};
  }
  metrics.gmCellIncX = ClampToShort(advanceX);
  metrics.gmCellIncY = ClampToShort(advanceY);
  return metrics;
}

bool BuildOutline(const FontFace& face, unsigned char ch, const MAT2& matrix, BuiltOutline& built) {
  FT_Face ft = face.file->face;
  if (FT_Load_Glyph(ft, face.file->glyphs[ch], FT_LOAD_NO_SCALE) != 0) return false;
  if (ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  OutlinePlacement placement;
  // The points are loaded in font units, so this factor alone sizes them: em 24 with 2048 units
  // per em gives 0.01171875.
  placement.scale = face.em / face.entry().unitsPerEm;
  placement.m11 = FixedToDouble(matrix.eM11);
  placement.m12 = FixedToDouble(matrix.eM12);
  placement.m21 = FixedToDouble(matrix.eM21);
  placement.m22 = FixedToDouble(matrix.eM22);
  OutlineBox box;
  built.bytes.clear();
  if (AppendNativeOutline(ft->glyph->outline, placement, built.bytes, box) != NativeOutlineResult::ok)
    return false;
  const double advance = face.advances[ch];
  // The advance goes through the matrix as the vector (advance, 0), so a rotation moves part of it
  // into y through m12.
  built.metrics = MetricsOf(box, advance * placement.m11, advance * placement.m12);
  return true;
}

// Outlines already built, by face, size, character and matrix: text asks for the same
// characters again and again, and for each one twice (its size, then its outline). A
// cached outline counts only while its font file is the one still open.
const BuiltOutline* CachedOutline(const FontFace& face, unsigned char ch, const MAT2& matrix) {
  struct Key {
    const FontFile* file;
    double em;
    unsigned char ch;
    MAT2 matrix;
    bool operator<(const Key& o) const {
      // std::less orders unrelated pointers consistently, which a plain comparison does not
      // promise.
      if (file != o.file) return std::less<const FontFile*>()(file, o.file);
      if (em != o.em) return em < o.em;
      if (ch != o.ch) return ch < o.ch;
      // Byte order is enough here, since the map needs a consistent order and not a numeric one.
      return std::memcmp(&matrix, &o.matrix, sizeof matrix) < 0;
    }
  };
  struct Entry {
    // Weak, so that a cached outline does not hold its font file open.
    std::weak_ptr<const FontFile> file;
    BuiltOutline outline;
  };
  constexpr size_t kMaxEntries = 4096;
  static std::map<Key, Entry> cache;
  const Key key{face.file.get(), face.em, ch, matrix};
  if (const auto it = cache.find(key); it != cache.end()) {
    // An address can be used again after a file is freed, so an equal key alone does not prove
    // that the outline belongs to this file.
    if (it->second.file.lock() == face.file) return &it->second.outline;
    cache.erase(it);
  }
  // Emptying the map bounds its size but ends the pointers returned before, so a result has to be
  // used before the next call.
  if (cache.size() >= kMaxEntries) cache.clear();
  Entry entry{face.file, {}};
  // Failures are not stored; the same request is built afresh next time.
  if (!BuildOutline(face, ch, matrix, entry.outline)) return nullptr;
  return &cache.emplace(key, std::move(entry)).first->second.outline;
}

}  // namespace

double EmForCellHeight(const FontCatalogEntry& entry, double cellHeight) {
  const int designCell = entry.ascent + entry.descent;
  // A design cell of zero or less cannot be divided by, so the cell height then serves as the em.
  return designCell > 0 ? cellHeight * entry.unitsPerEm / designCell : cellHeight;
}

std::shared_ptr<const FontFace> OpenFontFace(std::string_view fullName, double em) {
  const FontCatalogEntry* entry = FindCatalogFont(fullName);
  // Written this way, the test also turns away NaN, which em <= 0 would let through.
  if (!entry || !(em > 0)) return nullptr;
  std::shared_ptr<const FontFile> file = OpenFontFile(*entry);
  if (!file) return nullptr;
  auto face = std::make_shared<FontFace>();
  const double scale = em / entry->unitsPerEm;
  face->file = std::move(file);
  face->em = em;
  const NEWTEXTMETRIC metrics = TextMetricsAt(*entry, em);
  face->ascent = metrics.tmAscent;
  face->descent = metrics.tmDescent;
  // Rounding happens per character, so text widths are sums of whole units. An advance of 1139 at
  // em 16 and 2048 units per em is 8.898, stored as 9; ten of them measure 90, not 89.
  for (size_t byte = 0; byte < 256; ++byte)
    face->advances[byte] = RoundToUnits(static_cast<double>(face->file->designAdvances[byte]) * scale);
  return face;
}

SIZE FaceTextExtent(const FontFace& face, const char* text, int count) {
  if (!text && count > 0) return SIZE{};
  int64_t width = 0;
  // Without the unsigned cast, bytes from 0x80 up could index before the array.
  for (int i = 0; i < count; ++i) width += face.advances[static_cast<unsigned char>(text[i])];
  // The 64-bit sum is capped to fit a LONG. A count of zero or less gives width 0 with the full
  // cell height.
  return SIZE{static_cast<LONG>(std::min<int64_t>(width, INT32_MAX)), face.cellHeight()};
}

DWORD FaceGlyphOutline(const FontFace& face, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size,
                       void* buffer, const MAT2* matrix) {
  if (!matrix || ch > 255 || (format != GGO_NATIVE && format != GGO_METRICS)) return GDI_ERROR;
  const BuiltOutline* outline = CachedOutline(face, static_cast<unsigned char>(ch), *matrix);
  if (!outline) return GDI_ERROR;
  // Filled before the buffer is looked at, so a size query or a buffer that is too small still
  // yields metrics.
  if (metrics) *metrics = outline->metrics;
  if (format == GGO_METRICS) return 0;
  const auto needed = static_cast<DWORD>(outline->bytes.size());
  if (!buffer || size == 0) return needed;
  if (size < needed) return GDI_ERROR;
  std::memcpy(buffer, outline->bytes.data(), needed);
  return needed;
}

NEWTEXTMETRIC TextMetricsAt(const FontCatalogEntry& entry, double em) {
  const double scale = em / entry.unitsPerEm;
  NEWTEXTMETRIC tm;
  tm.tmAscent = RoundToUnits(entry.ascent * scale);
  tm.tmDescent = RoundToUnits(entry.descent * scale);
  // Adding the rounded parts keeps this equal to the face's cellHeight at the same em: 10.5 and
  // 2.5 give 11 + 3 = 14, not 13.
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - RoundToUnits(em));
  tm.tmExternalLeading = RoundToUnits(entry.lineGap * scale);
  tm.tmAveCharWidth = RoundToUnits(entry.averageWidth * scale);
  tm.tmMaxCharWidth = RoundToUnits(entry.maxAdvance * scale);
  tm.tmWeight = entry.weight;
  tm.tmItalic = entry.italic ? 1 : 0;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmPitchAndFamily = 0x06;  // TrueType, vector
  tm.tmCharSet = entry.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
  tm.ntmFlags = (entry.italic ? NTM_ITALIC : 0) | (entry.weight >= FW_BOLD ? NTM_BOLD : 0);
  if (tm.ntmFlags == 0) tm.ntmFlags = NTM_REGULAR;
  // These three stay in design units, unlike the scaled fields above.
  tm.ntmSizeEM = static_cast<UINT>(entry.unitsPerEm);
  tm.ntmCellHeight = static_cast<UINT>(entry.ascent + entry.descent);
  tm.ntmAvgWidth = static_cast<UINT>(std::max(0, entry.averageWidth));
  return tm;
}

}  // namespace plat
