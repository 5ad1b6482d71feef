// The colour record's conversions and the graphics state's colour: setting, reading in
// any model, under-colour removal and black generation.
#include "core/color.h"

#include <algorithm>
#include <cmath>

#include "plat/gdi.h"

namespace vx {

namespace {

// A scale flag of 1 means 0..255; In and Out take every other flag as 0..1.
constexpr int16_t kScale255 = 1;

// NaN becomes 0 here: std::max(0.0, v) keeps its first argument when the comparison fails.
double Unit(double v) { return std::min(1.0, std::max(0.0, v)); }

// A caller's value on the scale of the flag, as 0..1.
double In(double v, int16_t scale) { return Unit(scale == kScale255 ? v / 255 : v); }
// An engine value on 0..1 on the caller's scale.
double Out(double v, int16_t scale) { return scale == kScale255 ? v * 255 : v; }

void SetGray(GState& g, double gray) { SetCurrentColor(g, {VX_MODEL_GRAY, {gray}}); }
void SetRgb(GState& g, double r, double gr, double b) { SetCurrentColor(g, {VX_MODEL_RGB, {r, gr, b}}); }
void SetCmyk(GState& g, double c, double m, double y, double k) { SetCurrentColor(g, {VX_MODEL_CMYK, {c, m, y, k}}); }

// The three weights add up to 1, so equal components give that same value back, on 0..1 and on
// 0..255 alike.
double Luminance(double r, double g, double b) { return kRedWeight * r + kGreenWeight * g + kBlueWeight * b; }

// c, m and y less the under-colour u, and black k; each limited to 0..full.
Cmyk RemoveUnderColor(double c, double m, double y, double u, double k, double full) {
  // The clamp is needed because u and k may come from a client's curve, which can answer a
  // negative value or more than a component holds.
  const auto limit = [full](double v) { return std::min(full, std::max(0.0, v)); };
  return {limit(c - u), limit(m - u), limit(y - u), limit(k)};
}

// A colour-curve procedure's answer for k; a missing procedure is the identity.
double Curve(ColorCurveProc proc, int16_t ctx, double k, void* data) {
  if (!proc) return k;
  // Preset to k, so a procedure that never writes its result also acts as the identity.
  double result = k;
  proc(ctx, k, &result, data);
  return result;
}

// The current colour of ctx after setting it with set, read back as RGB; the state is
// left exactly as it was.
template <class Set>
Rgb ConvertedToRgb(int16_t ctx, Set&& set) {
  GState* g = CurrentGState(ctx);
  if (!g) return {};
  GState probe = *g;
  set(probe);
  return CurrentRgb(probe);
}

void WriteRgb(const Rgb& rgb, int16_t scale, double* r, double* g, double* b) {
  *r = Out(rgb.r, scale);
  *g = Out(rgb.g, scale);
  *b = Out(rgb.b, scale);
}

}  // namespace

Rgb RgbOf(const Color& color, double full) {
  const double* v = color.c;
  switch (color.model) {
    case VX_MODEL_GRAY: return {v[0], v[0], v[0]};
    case VX_MODEL_RGB: return {v[0], v[1], v[2]};
    case VX_MODEL_CMYK:
      // Black adds to each ink and the sum is capped at full, so no component falls below 0: on
      // 0..1, cyan 0.2 with black 0.3 gives red 0.5, and cyan 0.7 with black 0.6 gives red 0.
      return {full - std::min(full, v[0] + v[3]), full - std::min(full, v[1] + v[3]),
              full - std::min(full, v[2] + v[3])};
    default: return {};
  }
}

double GrayOf(const Color& color, double full) {
  const double* v = color.c;
  switch (color.model) {
    case VX_MODEL_GRAY: return v[0];
    case VX_MODEL_RGB: return Luminance(v[0], v[1], v[2]);
    // The inks are weighted like red, green and blue, then black is added in full: no cyan,
    // magenta or yellow and black 0.25 give gray 0.75.
    case VX_MODEL_CMYK: return full - std::min(full, Luminance(v[0], v[1], v[2]) + v[3]);
    default: return 0;
  }
}

Cmyk CmykOf(const Color& color, double full) {
  const double* v = color.c;
  switch (color.model) {
    case VX_MODEL_GRAY: return {0, 0, 0, full - v[0]};
    case VX_MODEL_RGB: {
      const double c = full - v[0], m = full - v[1], y = full - v[2];
      // RGB 0.2, 0.5, 0.9 has the complements 0.8, 0.5, 0.1; the smallest, 0.1, becomes black and
      // is taken off each, leaving 0.7, 0.4, 0 and 0.1.
      const double k = std::min({c, m, y});
      return RemoveUnderColor(c, m, y, k, k, full);
    }
    case VX_MODEL_CMYK: return {v[0], v[1], v[2], v[3]};
    default: return {};
  }
}

Color CurrentColor(const GState& g) {
  switch (g.ColorModel) {
    case VX_MODEL_GRAY: return {g.ColorModel, {g.Gray}};
    case VX_MODEL_CMYK: return {g.ColorModel, {g.Cyan, g.Magenta, g.Yellow, g.Black}};
    default: return {VX_MODEL_RGB, {g.Red, g.Green, g.Blue}};
  }
}

// The components of the other models keep what was last stored there.
void SetCurrentColor(GState& g, const Color& color) {
  const double* v = color.c;
  g.ColorModel = color.model;
  switch (color.model) {
    case VX_MODEL_GRAY: g.Gray = v[0]; break;
    case VX_MODEL_RGB: g.Red = v[0], g.Green = v[1], g.Blue = v[2]; break;
    case VX_MODEL_CMYK: g.Cyan = v[0], g.Magenta = v[1], g.Yellow = v[2], g.Black = v[3]; break;
    default: break;
  }
}

double CurrentGray(const GState& g) { return GrayOf(CurrentColor(g)); }

Rgb CurrentRgb(const GState& g) { return RgbOf(CurrentColor(g)); }

Cmyk CurrentCmyk(int16_t ctx, const GState& g) {
  const Color color = CurrentColor(g);
  if (color.model == VX_MODEL_GRAY || color.model == VX_MODEL_CMYK) return CmykOf(color);
  const double c = 1 - g.Red, m = 1 - g.Green, y = 1 - g.Blue;
  const double k = std::min({c, m, y});
  // Both curves get the same k: one answers how much to take off the inks, the other how much
  // black to add. With k 0.1 and an under-colour curve that halves it, the complements 0.8, 0.5,
  // 0.1 become 0.75, 0.45, 0.05. C++ leaves the order of the two calls open, so the procedures
  // must not depend on it.
  return RemoveUnderColor(c, m, y, Curve(g.UcrProc, ctx, k, g.UcrData), Curve(g.BgProc, ctx, k, g.BgData), 1);
}

// The gray level is kept in StrokeBlack.
Color RememberedStroke(const EngineContext& c) {
  switch (c.StrokeModel) {
    case VX_MODEL_GRAY: return {c.StrokeModel, {c.StrokeBlack / 255}};
    case VX_MODEL_RGB: return {c.StrokeModel, {c.StrokeRed / 255, c.StrokeGreen / 255, c.StrokeBlue / 255}};
    case VX_MODEL_CMYK:
      return {c.StrokeModel, {c.StrokeCyan / 255, c.StrokeMagenta / 255, c.StrokeYellow / 255, c.StrokeBlack / 255}};
    default: return {c.StrokeModel, {}};
  }
}

// Only the fields of model change, and since gray shares StrokeBlack with CMYK, remembering a gray
// replaces the black of an earlier CMYK stroke.
void RememberStroke(EngineContext& c, int16_t model, const double (&bytes)[4]) {
  c.StrokeModel = model;
  switch (model) {
    case VX_MODEL_GRAY: c.StrokeBlack = bytes[0]; break;
    case VX_MODEL_RGB: c.StrokeRed = bytes[0], c.StrokeGreen = bytes[1], c.StrokeBlue = bytes[2]; break;
    case VX_MODEL_CMYK:
      c.StrokeCyan = bytes[0], c.StrokeMagenta = bytes[1], c.StrokeYellow = bytes[2], c.StrokeBlack = bytes[3];
      break;
    default: break;
  }
}

plat::COLORREF ToColorRef(const Rgb& rgb) {
  // The clamp comes before the cast because a BYTE would wrap: 1.2 × 255 is 306, which would end
  // as 50. lround takes halves away from zero, so 0.5 gives 127.5 and then 128.
  const auto byte = [](double v) { return static_cast<plat::BYTE>(std::lround(Unit(v) * 255)); };
  return plat::RGB(byte(rgb.r), byte(rgb.g), byte(rgb.b));
}

}  // namespace vx

using namespace vx;

extern "C" {

// With a refused handle the setters do nothing and report nothing; otherwise each value is limited
// to its range before it is stored.
void VX_SETGRAY(int16_t ctx, double g, int16_t scale) {
  if (GState* s = CurrentGState(ctx)) SetGray(*s, In(g, scale));
}

void VX_SETRGBCOLOR(int16_t ctx, double r, double g, double b, int16_t scale) {
  if (GState* s = CurrentGState(ctx)) SetRgb(*s, In(r, scale), In(g, scale), In(b, scale));
}

void VX_SETCMYKCOLOR(int16_t ctx, double c, double m, double y, double k, int16_t scale) {
  if (GState* s = CurrentGState(ctx)) SetCmyk(*s, In(c, scale), In(m, scale), In(y, scale), In(k, scale));
}

void VX_SETCOLOR(int16_t ctx, double c1, double c2, double c3, double c4, int16_t model, int16_t scale) {
  switch (model) {
    case VX_MODEL_GRAY: VX_SETGRAY(ctx, c1, scale); break;
    case VX_MODEL_RGB: VX_SETRGBCOLOR(ctx, c1, c2, c3, scale); break;
    case VX_MODEL_CMYK: VX_SETCMYKCOLOR(ctx, c1, c2, c3, c4, scale); break;
    default: break;
  }
}

// With a refused handle the caller's variable keeps its old value; the same holds for the RGB and
// CMYK readers below.
void VX_CURRENTGRAY(int16_t ctx, double* g, int16_t scale) {
  if (const GState* s = CurrentGState(ctx)) *g = Out(CurrentGray(*s), scale);
}

void VX_CURRENTRGBCOLOR(int16_t ctx, double* r, double* g, double* b, int16_t scale) {
  if (const GState* s = CurrentGState(ctx)) WriteRgb(CurrentRgb(*s), scale, r, g, b);
}

void VX_CURRENTCMYKCOLOR(int16_t ctx, double* c, double* m, double* y, double* k, int16_t scale) {
  const GState* s = CurrentGState(ctx);
  if (!s) return;
  const Cmyk v = CurrentCmyk(ctx, *s);
  *c = Out(v.c, scale);
  *m = Out(v.m, scale);
  *y = Out(v.y, scale);
  *k = Out(v.k, scale);
}

// proc and data are kept as given and copied to further levels by VX_GSAVE, so data has to stay
// valid as long as a level holds it. A null proc counts as the identity.
void VX_SETUNDERCOLORREMOVAL(int16_t ctx, VxColorCurveProc proc, void* data) {
  if (GState* s = CurrentGState(ctx)) {
    s->UcrProc = proc;
    s->UcrData = data;
  }
}

// Null is returned both for a refused handle and for a null procedure that was set; only in the
// second case is data written.
VxColorCurveProc VX_CURRENTUNDERCOLORREMOVAL(int16_t ctx, void** data) {
  const GState* s = CurrentGState(ctx);
  if (!s) return nullptr;
  *data = s->UcrData;
  return s->UcrProc;
}

void VX_SETBLACKGENERATION(int16_t ctx, VxColorCurveProc proc, void* data) {
  if (GState* s = CurrentGState(ctx)) {
    s->BgProc = proc;
    s->BgData = data;
  }
}

VxColorCurveProc VX_CURRENTBLACKGENERATION(int16_t ctx, void** data) {
  const GState* s = CurrentGState(ctx);
  if (!s) return nullptr;
  *data = s->BgData;
  return s->BgProc;
}

void VX_CMYK2RGB(int16_t ctx, double c, double m, double y, double k, int16_t scale, double* r, double* g,
                 double* b) {
  // Checked first because ConvertedToRgb answers a refused handle with black, which would
  // otherwise be written out.
  if (!CurrentGState(ctx)) return;
  const Rgb rgb = ConvertedToRgb(ctx, [&](GState& s) { SetCmyk(s, In(c, scale), In(m, scale), In(y, scale), In(k, scale)); });
  WriteRgb(rgb, scale, r, g, b);
}

void VX_GRAY2RGB(int16_t ctx, double gray, int16_t scale, double* r, double* g, double* b) {
  if (!CurrentGState(ctx)) return;
  WriteRgb(ConvertedToRgb(ctx, [&](GState& s) { SetGray(s, In(gray, scale)); }), scale, r, g, b);
}

}  // extern "C"
