// Font selection, device fonts, the font matrix and paint type, the font directory.
#include "text/font_select.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/output.h"
#include "text/glyph_cache.h"
#include "plat/fonts.h"
#include "plat/gdi.h"

namespace vx {

namespace {

constexpr double kGlyphUnit = 0.001;
constexpr int kDeviceFontHeight = -1000;  // an em of 1000 units
constexpr double kDefaultFontStrokeWidth = 250.0 / 9;

void SetFontName(GState& g, std::string_view name) {
  const size_t length = std::min(name.size(), kFontNameCapacity);
  g.FontName[0] = static_cast<uint8_t>(length);
  std::memcpy(g.FontName + 1, name.data(), length);
}

// FontMatrix := the 1-unit font, square on the measuring device for TrueType.
void ResetFontMatrix(GState& g) {
  g.FontMatrix = ScaleMatrix(kGlyphUnit, kGlyphUnit);
  if (g.FontKind == kTrueTypeFont) g.FontMatrix = Concat(g.FontMatrix, AspectMatrix());
}

plat::HFONT CreateDeviceFont(const FontListEntry& e) {
  const char* face = e.FaceName.c_str();
  if (e.Kind == kAtmFont) {
    return plat::CreateFont(kDeviceFontHeight, 0, 0, 0, e.Weight, static_cast<plat::BYTE>(e.Italic & 0xFF), 0, 0,
                            plat::DEFAULT_CHARSET, 0, 0, 0, 0, face);
  }
  return plat::CreateFont(kDeviceFontHeight, 0, 0, 0, 0, 0, 0, 0, plat::DEFAULT_CHARSET, plat::OUT_TT_ONLY_PRECIS,
                          plat::CLIP_LH_ANGLES, 0, 0, face);
}

// Takes the level's device font out of the measuring device and deletes it.
void GiveUpDeviceFont(EngineContext& c, GState& g) {
  if (!g.DeviceFont) return;
  plat::SelectObject(c.MeasuringDevice, g.SavedDeviceFont);
  plat::DeleteObject(g.DeviceFont);
  g.DeviceFont = plat::HFONT{};
}

void TakeDeviceFont(EngineContext& c, GState& g, plat::HFONT font) {
  g.DeviceFont = font;
  g.SavedDeviceFont = plat::HFONT(plat::SelectObject(c.MeasuringDevice, font));
}

void MakeDeviceFont(EngineContext& c, GState& g, const FontListEntry& e) { TakeDeviceFont(c, g, CreateDeviceFont(e)); }

// Names the entry's font in the level: name, kind, filled characters.
void TakeEntry(GState& g, const FontListEntry& e) {
  SetFontName(g, e.FullName);
  g.FontKind = static_cast<uint8_t>(e.Kind);
  g.FontPaintType = 1;
}

int16_t StartContextFont(int16_t, EngineContext& c) {
  GState& g = c.current();
  const FontListEntry& e = Fonts().DefaultFontEntry;
  TakeEntry(g, e);
  g.FontStrokeWidth = kDefaultFontStrokeWidth;
  if (!IsOutlineFontKind(e.Kind)) return VX_ERR_NOFONT;
  ResetFontMatrix(g);
  MakeDeviceFont(c, g, e);
  return VX_OK;
}

void QuitContextFont(int16_t, EngineContext& c) {
  GiveUpDeviceFont(c, c.current());
  FreeGlyphCache(c);
}

// Only the current level's device font is alive: a level that selects another font
// deletes the one it shared with the level below. So the lower level gets its font
// made again unless it names the same font through the same live handle.
void RestoreLevelFont(int16_t, EngineContext& c) {
  GState& popped = c.current();
  GState& restored = c.GStates[c.Level - 2];
  const bool sameName = FontNameOf(popped) == FontNameOf(restored);
  if (sameName && popped.DeviceFont == restored.DeviceFont) return;
  GiveUpDeviceFont(c, popped);
  const FontListEntry e = FindFontEntry(FontNameOf(restored)).value_or(Fonts().DefaultFontEntry);
  if (!sameName) TakeEntry(restored, e);
  restored.DeviceFont = plat::HFONT{};
  if (IsOutlineFontKind(e.Kind)) MakeDeviceFont(c, restored, e);
}

// The six-number matrix [a b c d tx ty]; its twin keeps the lengths of the two axes.
Matrix SixNumberMatrix(double a, double b, double c, double d, double tx, double ty) {
  Matrix m = IdentityMatrix();
  m.M.e[0][0] = a;
  m.M.e[0][1] = b;
  m.M.e[1][0] = c;
  m.M.e[1][1] = d;
  m.M.e[2][0] = tx;
  m.M.e[2][1] = ty;
  m.S.e[0][0] = std::hypot(a, b);
  m.S.e[1][1] = std::hypot(c, d);
  return m;
}

// Copies name and a NUL when they fit in size bytes; the name's length either way.
int16_t CopyName(std::string_view name, char* buffer, int size) {
  if (buffer && static_cast<int>(name.size()) + 1 <= size) {
    std::memcpy(buffer, name.data(), name.size());
    buffer[name.size()] = '\0';
  }
  return static_cast<int16_t>(name.size());
}

}  // namespace

const FontFrame kFontFrame{StartContextFont, QuitContextFont, RestoreLevelFont};

std::string_view FontNameOf(const GState& g) { return {reinterpret_cast<const char*>(g.FontName + 1), g.FontName[0]}; }

void SelectFont(EngineContext& c, std::string_view name) {
  GState& g = c.current();
  if (name == FontNameOf(g)) {
    ResetFontMatrix(g);
    return;
  }
  // A list that cannot be read or a device font that cannot be made keeps the font.
  const std::optional<FontListEntry> e = FindFontEntry(name);
  if (!e) return;
  const plat::HFONT made = IsOutlineFontKind(e->Kind) ? CreateDeviceFont(*e) : plat::HFONT{};
  if (IsOutlineFontKind(e->Kind) && !made) return;
  TakeEntry(g, *e);
  g.FontStrokeWidth = kDefaultFontStrokeWidth;
  if (!made) return;
  ResetFontMatrix(g);
  GiveUpDeviceFont(c, g);
  TakeDeviceFont(c, g, made);
}

}  // namespace vx

using namespace vx;

extern "C" {

int16_t VX_FONTDIRECTORY(int32_t index, char* buffer, int16_t bufferSize) {
  const FontState& s = Fonts();
  if (index <= 0) return static_cast<int16_t>(std::min<int32_t>(s.FontCount, INT16_MAX));
  if (index > s.FontCount) return -1;
  const std::optional<FontListEntry> entry = ReadFontListRecord(index);
  return CopyName(entry ? entry->FullName : s.DefaultFontEntry.FullName, buffer, bufferSize);
}

int16_t VX_CURRENTFONT(int16_t ctx, char* buffer, int16_t bufferSize) {
  const GState* g = CurrentGState(ctx);
  if (!g) return VX_ERR_NOCONTEXT;
  const std::string_view name = FontNameOf(*g);
  if (bufferSize == -1) return static_cast<int16_t>(name.size());
  if (bufferSize < static_cast<int>(name.size()) + 1) return 0;
  return CopyName(name, buffer, bufferSize);
}

void VX_FINDFONTSETFONT(int16_t ctx, const char* name, int16_t nameLength) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  const size_t length = name && nameLength > 0 ? static_cast<size_t>(nameLength) : 0;
  if (length >= kFontNameLimit) return;
  PaintOrRunShort(ctx, [&] { SelectFont(*c, std::string_view(name ? name : "", length)); });
}

void VX_SCALEFONT(int16_t ctx, double s) {
  if (GState* g = CurrentGState(ctx)) g->FontMatrix = Concat(ScaleMatrix(s, s), g->FontMatrix);
}

void VX_MAKEFONT(int16_t ctx, double a, double b, double c, double d, double tx, double ty, const Matrix* m) {
  GState* g = CurrentGState(ctx);
  if (g) g->FontMatrix = Concat(g->FontMatrix, m ? *m : SixNumberMatrix(a, b, c, d, tx, ty));
}

void VX_CURRENTFONTMATRIX(int16_t ctx, Matrix* m) {
  if (const GState* g = CurrentGState(ctx)) *m = g->FontMatrix;
}

void VX_SETFONTMATRIX(int16_t ctx, const Matrix* m) {
  if (GState* g = CurrentGState(ctx)) g->FontMatrix = *m;
}

void VX_GETFONTPAINTTYPE(int16_t ctx, int16_t* paintType, double* strokeWidth) {
  const GState* g = CurrentGState(ctx);
  if (!g) return;
  *paintType = g->FontPaintType;
  *strokeWidth = g->FontPaintType == 1 ? 0 : g->FontStrokeWidth;
}

void VX_SETFONTPAINTTYPE(int16_t ctx, int16_t paintType, double strokeWidth) {
  GState* g = CurrentGState(ctx);
  if (!g) return;
  g->FontPaintType = static_cast<uint8_t>(paintType & 0xFF);
  if (paintType == 1) return;
  if (!(strokeWidth >= 0)) strokeWidth = 0;
  if (strokeWidth > g->MaxInt) strokeWidth = g->MaxInt;
  g->FontStrokeWidth = strokeWidth;
}

}  // extern "C"
