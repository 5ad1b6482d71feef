// Fonts of the layer: the TrueType catalog, device fonts created by name, text
// extents and native glyph outlines. Fonts are the system's TrueType files (through
// fontconfig), read with FreeType, unhinted, in an em of the requested height.
// Text is Windows-1252.
#pragma once

#include <cstdint>
#include <string>

#include "plat/types.h"

namespace plat {

// ---- Rasterizer ------------------------------------------------------------------

constexpr WORD TT_AVAILABLE = 0x0001;
constexpr WORD TT_ENABLED = 0x0002;

struct RASTERIZER_STATUS {
  int16_t nSize = 0;
  int16_t wFlags = 0;
  int16_t nLanguageID = 0;
};

// Fills at most size bytes of status; TRUE. Both TrueType bits are set when the
// catalog holds at least one font.
BOOL GetRasterizerCaps(RASTERIZER_STATUS* status, UINT size);

// ---- Logical fonts and enumeration ---------------------------------------------

// Names are never cut below the 254 characters from which callers reject a name.
constexpr size_t LF_FACESIZE = 256;
constexpr size_t LF_FULLFACESIZE = 256;

constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_LH_ANGLES = 32;

constexpr int RASTER_FONTTYPE = 0x0001;
constexpr int DEVICE_FONTTYPE = 0x0002;
constexpr int TRUETYPE_FONTTYPE = 0x0004;

constexpr DWORD NTM_ITALIC = 0x00000001;
constexpr DWORD NTM_BOLD = 0x00000020;
constexpr DWORD NTM_REGULAR = 0x00000040;

struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

struct ENUMLOGFONT {
  LOGFONT elfLogFont;
  char elfFullName[LF_FULLFACESIZE] = {};
  char elfStyle[LF_FACESIZE] = {};
};

// Metrics of an enumerated font in an em of 1000 units.
struct NEWTEXTMETRIC {
  LONG tmHeight = 0;  // ascent + descent
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmFirstChar = 0;
  BYTE tmLastChar = 0;
  BYTE tmDefaultChar = 0;
  BYTE tmBreakChar = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
  DWORD ntmFlags = 0;
  UINT ntmSizeEM = 0;  // design units per em
  UINT ntmCellHeight = 0;
  UINT ntmAvgWidth = 0;
};

// Returning 0 stops the enumeration.
using FONTENUMPROC = int (*)(const ENUMLOGFONT* font, const NEWTEXTMETRIC* metrics, int fontType,
                             intptr_t data);

// A null family: one call per family (its first member), families in name order.
// A family name: one call per member of that family, in catalog order. Every font
// is TrueType. Returns the last callback result, 0 when nothing was reported. The
// device context is accepted for the callers' sake; the catalog is the same for all.
int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROC proc, intptr_t data);

// fontconfig's choice for a family, weight and slant, by the full name of the
// catalog font it names (the system's aliases apply, so "Arial" bold may give
// "Liberation Sans Bold"). Returns the length copied, cut to size - 1; 0 when the
// match is not a catalog font.
int MatchFontFullName(const char* family, int weight, BOOL italic, char* out, int size);

// ---- Device fonts, extents and outlines ------------------------------------------

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
  friend constexpr bool operator==(const SIZE&, const SIZE&) = default;
};

// 16.16 fixed point: value + fract / 65536.
struct FIXED {
  WORD fract = 0;
  int16_t value = 0;
};
struct POINTFX {
  FIXED x;
  FIXED y;
};
// Applied to glyph points as (x, y) -> (x eM11 + y eM21, x eM12 + y eM22).
struct MAT2 {
  FIXED eM11{0, 1};
  FIXED eM12;
  FIXED eM21;
  FIXED eM22{0, 1};
};
struct GLYPHMETRICS {
  UINT gmBlackBoxX = 0;
  UINT gmBlackBoxY = 0;
  POINT gmptGlyphOrigin;  // top left of the black box, y up
  int16_t gmCellIncX = 0;
  int16_t gmCellIncY = 0;
};

constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_NATIVE = 2;
constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// The native outline buffer: contours one after another, each a 16-byte header
// (DWORD cb: bytes of the contour with its header; DWORD dwType = TT_POLYGON_TYPE;
// POINTFX start) followed by curve records (WORD wType; WORD cpfx; cpfx POINTFX),
// little-endian, points in glyph units with y up. A TT_PRIM_QSPLINE record's points
// are off-curve controls with implied on-curve midpoints between them, the last point
// on the curve. A contour closes with a straight line back to its start unless its
// records end there.
constexpr DWORD TT_POLYGON_TYPE = 24;
constexpr WORD TT_PRIM_LINE = 1;
constexpr WORD TT_PRIM_QSPLINE = 2;
constexpr size_t kPolygonHeaderSize = 16;
constexpr size_t kCurveHeaderSize = 4;
constexpr size_t kPointFxSize = 8;

// A device font, a GDI object to select into DCs and to delete. Height < 0: an em
// of -height units; height > 0: a cell (ascent + descent) of height units; 0: an em
// of 12. The face is the member of the family of that name closest to weight (0
// counts as 400) and italic; else the catalog font whose full name it is; else
// fontconfig's choice among the catalog fonts. Width, escapement, orientation,
// underline, strike-out, character set, precisions, quality and pitch are accepted
// and ignored. Null when there are no fonts.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                 BYTE quality, BYTE pitchAndFamily, const char* face);
HFONT CreateFontIndirect(const LOGFONT* font);

// The full name of the catalog font that the font selected into dc uses, cut to
// size - 1 ("System" for the system font); its length, 0 for a bad DC.
int GetTextFace(HDC dc, int size, char* out);

// Width (the sum of the characters' rounded advances, no kerning) and height (the
// font's ascent + descent) of count Windows-1252 characters in the font selected into
// dc; the system font (the stock fonts) has cells of 8 x 16. Both are full 32-bit
// values: a long text never wraps at 16 bits. No text gives width 0 and the height;
// a bad DC gives {0, 0}.
SIZE GetTextExtent(HDC dc, const char* text, int count);

// format GGO_NATIVE: the size of character ch's outline in the font selected into dc
// when buffer is null or size is 0, else the outline written into buffer (GDI_ERROR
// when it does not fit). A blank character's size is 0; a character the font lacks
// gives the font's missing glyph. format GGO_METRICS: only metrics. GDI_ERROR for a
// bad DC, the system font, a null matrix, another format, ch above 255 or a glyph
// with cubic segments. metrics may be null; its cell increments are cut to 16 bits.
DWORD GetGlyphOutline(HDC dc, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                      const MAT2* matrix);

}  // namespace plat
