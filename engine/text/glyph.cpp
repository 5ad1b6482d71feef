// Character outlines: TrueType outlines from the measuring device's native buffer,
// ATM outlines through the four callbacks, placed by the font matrix.
#include "text/glyph.h"

#include "core/library.h"
#include "core/path.h"
#include "text/font_list.h"
#include "text/glyph_cache.h"
#include "plat/atm.h"

namespace vx {

namespace {

// [1000 0 0 1000 0 0] in 16.16 fixed point: ATM outlines in the 1000-unit em.
constexpr int32_t kAtmOutlineMatrix[6] = {1000 << 16, 0, 0, 1000 << 16, 0, 0};

// What ATM hands back to every callback.
struct AtmCallbackData {
  int16_t ctx;
  Point GlyphOrigin;
};

// Appends an element given in glyph units: FontMatrix (translation included), then
// the origin, then the CTM.
void AppendGlyphElement(EngineContext& c, PathElement e, Point origin) {
  const GState& g = c.current();
  for (int i = 0; i < PointCount(e.kind); ++i) {
    const Point user = Transform(g.FontMatrix.M, e.points[i]);
    e.points[i] = Transform(g.CTM.M, {user.x + origin.x, user.y + origin.y});
  }
  Path(c).append(e);
}

// Appends the strike character's elements, given in user space relative to the origin:
// moved to the origin, then through the CTM.
bool AppendStrikeElements(EngineContext& c, const StrikeGlyph& glyph, Point origin) {
  if (!glyph.drawn) return false;
  const VxMat3& ctm = c.current().CTM.M;
  Path path(c);
  for (PathElement e : glyph.user) {
    for (int i = 0; i < PointCount(e.kind); ++i)
      e.points[i] = Transform(ctm, {e.points[i].x + origin.x, e.points[i].y + origin.y});
    path.append(e);
  }
  return true;
}

bool AppendAtmOutline(int16_t ctx, EngineContext& c, uint8_t ch, Point origin) {
  const FontState& s = Fonts();
  if (!s.ATMGetOutline) return false;
  AtmCallbackData data{ctx, origin};
  return s.ATMGetOutline(c.MeasuringDevice, ch, kAtmOutlineMatrix, VX_ATMMOVETOFN, VX_ATMLINETOFN, VX_ATMCURVETOFN,
                         VX_ATMCLOSEPATHFN, &data) == 0;
}

// Where the character's elements begin, the path marked before it: a first moveto
// replaces a trailing one.
int16_t CharacterStart(const PathMark& m) {
  return m.lastKind == kMoveTo ? static_cast<int16_t>(m.end - ElementCost(kMoveTo)) : m.end;
}

EngineContext* CallbackContext(void* data, Point* origin) {
  const auto* d = static_cast<const AtmCallbackData*>(data);
  *origin = d->GlyphOrigin;
  return ContextOf(d->ctx);
}

Point FromFixed(const plat::POINTFX& p) { return {p.x.value + p.x.fract / 65536.0, p.y.value + p.y.fract / 65536.0}; }

int16_t AtmCallback(void* data, PathElement e) {
  Point origin;
  if (EngineContext* c = CallbackContext(data, &origin)) AppendGlyphElement(*c, e, origin);
  return 1;
}

}  // namespace

VxMat3 WidthMatrix(const GState& g) {
  return g.FontKind == kAtmFont ? Multiply(g.FontMatrix.M, AspectMatrix().M) : g.FontMatrix.M;
}

TextRun MakeTextRun(const char* text, int16_t length) {
  return {reinterpret_cast<const uint8_t*>(text), text && length > 0 ? length : 0};
}

plat::SIZE GlyphExtent(const EngineContext& c, const uint8_t* text, int count) {
  return plat::GetTextExtent(c.MeasuringDevice, reinterpret_cast<const char*>(text), count);
}

namespace {

// Appends what draw appends of a character at origin (all or, when it fails, nothing);
// without an element of it, a moveto to the point after it.
template <class Draw>
double AppendCharacter(EngineContext& c, Point origin, double advance, Draw&& draw) {
  Path path(c);
  const PathMark mark = path.mark();
  if (!draw()) path.rewind(mark);
  if (c.current().PathEnd == mark.end) {
    AppendMoveTo(c, {origin.x + advance, origin.y});
  } else {
    path.dropEmptyContour(CharacterStart(mark));
  }
  return advance;
}

}  // namespace

double AppendCharOutline(int16_t ctx, EngineContext& c, uint8_t ch, Point origin) {
  GState& g = c.current();
  if (!IsOutlineFontKind(g.FontKind)) return 0;
  Path path(c);
  if (path.empty()) path.clear();
  if (Strike* strike = CurrentStrike(c)) return AppendStrikeCharacter(c, StrikeCharacter(c, *strike, ch), origin);
  const plat::SIZE extent = GlyphExtent(c, &ch, 1);
  const double advance = TransformDistance(WidthMatrix(g), {static_cast<double>(extent.cx), 0}).x;
  return AppendCharacter(c, origin, advance, [&] { return AppendAtmOutline(ctx, c, ch, origin); });
}

double AppendStrikeCharacter(EngineContext& c, const StrikeGlyph& glyph, Point origin) {
  return AppendCharacter(c, origin, glyph.advance, [&] { return AppendStrikeElements(c, glyph, origin); });
}

}  // namespace vx

using namespace vx;

extern "C" {

int16_t VX_ATMMOVETOFN(const plat::POINTFX* point, void* data) {
  return AtmCallback(data, {kMoveTo, {FromFixed(*point)}});
}

int16_t VX_ATMLINETOFN(const plat::POINTFX* point, void* data) {
  return AtmCallback(data, {kLineTo, {FromFixed(*point)}});
}

int16_t VX_ATMCURVETOFN(const plat::POINTFX* point1, const plat::POINTFX* point2, const plat::POINTFX* point3,
                        void* data) {
  return AtmCallback(data, {kCurveTo, {FromFixed(*point1), FromFixed(*point2), FromFixed(*point3)}});
}

int16_t VX_ATMCLOSEPATHFN(void* data) { return AtmCallback(data, {kClosePath, {}}); }

}  // extern "C"
