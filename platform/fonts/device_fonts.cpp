// Device fonts as GDI objects: the object table holds a FontObject for each HFONT, and
// the text calls read the font selected into the DC. Stock fonts stand for the system
// font, a fixed cell of 8 × 16 pixels with no outlines.
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/copy_text.h"
#include "fonts/face.h"
#include "fonts/match.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "plat/fonts.h"

namespace plat {

namespace {

// Turns LOGFONT requests into font objects in the GDI object table and answers text queries from
// the font selected into a DC. Creation resolves the request to a catalog entry, works out the em
// and opens a face at that size. Queries go the other way, from DC to selected font to its face,
// and leave the measuring and outlines to the face functions. A selected font without data is
// answered with the fixed system font values.
constexpr double kDefaultEm = 12;
constexpr LONG kSystemFontWidth = 8;
constexpr LONG kSystemFontHeight = 16;

struct FontObject {
  LOGFONT logFont;
  std::shared_ptr<const FontFace> face;
};

void ReleaseFont(void* data) { delete static_cast<FontObject*>(data); }

// Copies at most one LOGFONT and returns the number of bytes written, so a smaller buffer receives
// just the leading fields.
int DescribeFont(const void* data, int size, void* out) {
  if (!out || size <= 0) return 0;
  const auto bytes = std::min<size_t>(static_cast<size_t>(size), sizeof(LOGFONT));
  std::memcpy(out, &static_cast<const FontObject*>(data)->logFont, bytes);
  return static_cast<int>(bytes);
}

constexpr gdi::FontOps kFontOps{ReleaseFont, DescribeFont};

// A negative height is the em itself, a positive one the height of the whole cell. With 2000 units
// per em, ascent 1800 and descent 400, height -20 gives an em of 20, and height 22 gives 22 * 2000
// / 2200 = 20 as well.
double EmOf(const LOGFONT& font, const FontCatalogEntry& entry) {
  // Widening before negating keeps the lowest LONG value from overflowing.
  if (font.lfHeight < 0) return -static_cast<double>(font.lfHeight);
  if (font.lfHeight > 0) return EmForCellHeight(entry, font.lfHeight);
  return kDefaultEm;
}

// The font selected into dc; null face for the system font. False for a bad DC.
bool SelectedFace(HDC dc, const FontFace*& face) {
  if (!gdi::FindDC(dc)) return false;
  const auto* font = static_cast<const FontObject*>(gdi::FontData(gdi::SelectedFont(dc)));
  face = font ? font->face.get() : nullptr;
  return true;
}

}  // namespace

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return HFONT{};
  auto object = std::make_unique<FontObject>();
  object->logFont = *font;
  // The caller's name may fill the whole array, and it is read as a C string below.
  object->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
  const LOGFONT& lf = object->logFont;
  const FontCatalogEntry* entry = ResolveFont(lf.lfFaceName, lf.lfWeight, lf.lfItalic != 0);
  if (!entry) return HFONT{};
  object->face = OpenFontFace(entry->fullName, EmOf(lf, *entry));
  if (!object->face) return HFONT{};
  // From here the object is freed through ReleaseFont; on the earlier returns the unique_ptr frees
  // it.
  return gdi::CreateFontObject(&kFontOps, object.release());
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                 BYTE quality, BYTE pitchAndFamily, const char* face) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = italic;
  font.lfUnderline = underline;
  font.lfStrikeOut = strikeOut;
  font.lfCharSet = charSet;
  font.lfOutPrecision = outPrecision;
  font.lfClipPrecision = clipPrecision;
  font.lfQuality = quality;
  font.lfPitchAndFamily = pitchAndFamily;
  CopyCut(face ? face : "", font.lfFaceName, static_cast<int>(LF_FACESIZE));
  return CreateFontIndirect(&font);
}

int GetTextFace(HDC dc, int size, char* out) {
  const FontFace* face = nullptr;
  if (!SelectedFace(dc, face)) return 0;
  return CopyCut(face ? face->entry().fullName : "System", out, size);
}

SIZE GetTextExtent(HDC dc, const char* text, int count) {
  const FontFace* face = nullptr;
  if (!SelectedFace(dc, face)) return SIZE{};
  if (face) return FaceTextExtent(*face, text, count);
  if (!text && count > 0) return SIZE{};
  // The clamp keeps the product within 32 bits: at most 268435455 characters, or 2147483640
  // pixels. A negative count gives width 0.
  return SIZE{kSystemFontWidth * std::clamp(count, 0, INT32_MAX / kSystemFontWidth), kSystemFontHeight};
}

DWORD GetGlyphOutline(HDC dc, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                      const MAT2* matrix) {
  const FontFace* face = nullptr;
  if (!SelectedFace(dc, face) || !face) return GDI_ERROR;
  return FaceGlyphOutline(*face, ch, format, metrics, size, buffer, matrix);
}

}  // namespace plat
