// The graphics state's colour: setting, reading in any model, under-colour removal and
// black generation, and the rainbow strip of the colour chooser.
#include "core/color.h"

#include <algorithm>
#include <cmath>

#include "core/device.h"
#include "plat/gdi.h"

namespace vx {

namespace {

constexpr int16_t kGray = 1, kRgb = 2, kCmyk = 3;
constexpr int16_t kScale255 = 1;

double Unit(double v) { return std::min(1.0, std::max(0.0, v)); }

// A caller's value on the scale of the flag, as 0..1.
double In(double v, int16_t scale) { return Unit(scale == kScale255 ? v / 255 : v); }
// An engine value on 0..1 on the caller's scale.
double Out(double v, int16_t scale) { return scale == kScale255 ? v * 255 : v; }

void SetGray(GState& g, double gray) {
  g.ColorModel = kGray;
  g.Gray = gray;
}

void SetRgb(GState& g, double r, double gr, double b) {
  g.ColorModel = kRgb;
  g.Red = r;
  g.Green = gr;
  g.Blue = b;
}

void SetCmyk(GState& g, double c, double m, double y, double k) {
  g.ColorModel = kCmyk;
  g.Cyan = c;
  g.Magenta = m;
  g.Yellow = y;
  g.Black = k;
}

// A colour-curve procedure's answer for k; a missing procedure is the identity.
double Curve(ColorCurveProc proc, int16_t ctx, double k, void* data) {
  if (!proc) return k;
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

// The rainbow's colour of column x (1-based) with s columns per sixth.
Rgb RainbowColumn(int x, int s) {
  const int sixth = std::min((x - 1) / s, 5);
  const double rise = static_cast<double>(x - sixth * s) * 255 / s;
  switch (sixth) {
    case 0: return {255, rise, 0};
    case 1: return {255 - rise, 255, 0};
    case 2: return {0, 255, rise};
    case 3: return {0, 255 - rise, 255};
    case 4: return {rise, 0, 255};
    default: return {255, 0, 255 - rise};
  }
}

void FillColumns(plat::HDC dc, int left, int right, int top, int bottom, plat::COLORREF color) {
  const plat::HBRUSH brush = plat::CreateSolidBrush(color);
  const plat::RECT r{left, top, right, bottom};
  plat::FillRect(dc, &r, brush);
  plat::DeleteObject(brush);
}

void FrameClient(plat::HDC dc, int width, int height) {
  const plat::HGDIOBJ oldPen = plat::SelectObject(dc, plat::GetStockObject(plat::BLACK_PEN));
  const plat::HGDIOBJ oldBrush = plat::SelectObject(dc, plat::GetStockObject(plat::NULL_BRUSH));
  plat::Rectangle(dc, 0, 0, width, height);
  plat::SelectObject(dc, oldBrush);
  plat::SelectObject(dc, oldPen);
}

}  // namespace

double CurrentGray(const GState& g) {
  switch (g.ColorModel) {
    case kGray: return g.Gray;
    case kCmyk: return 1 - std::min(1.0, 0.3 * g.Cyan + 0.59 * g.Magenta + 0.11 * g.Yellow + g.Black);
    default: return 0.3 * g.Red + 0.59 * g.Green + 0.11 * g.Blue;
  }
}

Rgb CurrentRgb(const GState& g) {
  switch (g.ColorModel) {
    case kGray: return {g.Gray, g.Gray, g.Gray};
    case kCmyk:
      return {1 - std::min(1.0, g.Cyan + g.Black), 1 - std::min(1.0, g.Magenta + g.Black),
              1 - std::min(1.0, g.Yellow + g.Black)};
    default: return {g.Red, g.Green, g.Blue};
  }
}

Cmyk CurrentCmyk(int16_t ctx, const GState& g) {
  switch (g.ColorModel) {
    case kGray: return {0, 0, 0, 1 - g.Gray};
    case kCmyk: return {g.Cyan, g.Magenta, g.Yellow, g.Black};
    default: break;
  }
  double c = 1 - g.Red, m = 1 - g.Green, y = 1 - g.Blue;
  const double k = std::min(std::min(c, m), y);
  const double u = Curve(g.UcrProc, ctx, k, g.UcrData);
  c = Unit(c - u);
  m = Unit(m - u);
  y = Unit(y - u);
  return {c, m, y, Unit(Curve(g.BgProc, ctx, k, g.BgData))};
}

Rgb ModelToRgb(int16_t model, double c1, double c2, double c3, double c4) {
  GState g{};
  switch (model) {
    case kGray: SetGray(g, Unit(c1)); break;
    case kRgb: SetRgb(g, Unit(c1), Unit(c2), Unit(c3)); break;
    case kCmyk: SetCmyk(g, Unit(c1), Unit(c2), Unit(c3), Unit(c4)); break;
    default: return {};
  }
  return CurrentRgb(g);
}

plat::COLORREF ToColorRef(const Rgb& rgb) {
  const auto byte = [](double v) { return static_cast<plat::BYTE>(std::lround(Unit(v) * 255)); };
  return plat::RGB(byte(rgb.r), byte(rgb.g), byte(rgb.b));
}

}  // namespace vx

using namespace vx;

extern "C" {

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
    case kGray: VX_SETGRAY(ctx, c1, scale); break;
    case kRgb: VX_SETRGBCOLOR(ctx, c1, c2, c3, scale); break;
    case kCmyk: VX_SETCMYKCOLOR(ctx, c1, c2, c3, c4, scale); break;
    default: break;
  }
}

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

void VX_SETUNDERCOLORREMOVAL(int16_t ctx, VxColorCurveProc proc, void* data) {
  if (GState* s = CurrentGState(ctx)) {
    s->UcrProc = proc;
    s->UcrData = data;
  }
}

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
  if (!CurrentGState(ctx)) return;
  const Rgb rgb = ConvertedToRgb(ctx, [&](GState& s) { SetCmyk(s, In(c, scale), In(m, scale), In(y, scale), In(k, scale)); });
  WriteRgb(rgb, scale, r, g, b);
}

void VX_GRAY2RGB(int16_t ctx, double gray, int16_t scale, double* r, double* g, double* b) {
  if (!CurrentGState(ctx)) return;
  WriteRgb(ConvertedToRgb(ctx, [&](GState& s) { SetGray(s, In(gray, scale)); }), scale, r, g, b);
}

void VX_PAINTRAINBOW(plat::HWND window, plat::HDC dc) {
  plat::RECT client{};
  if (!Device().getClientRect || !Device().getClientRect(window, &client)) return;
  const int width = client.right - client.left, height = client.bottom - client.top;
  FrameClient(dc, width, height);
  const int s = width / 6;
  if (s > 0) {
    for (int x = 1; x <= 6 * s - 1; ++x) {
      const Rgb c = RainbowColumn(x, s);
      FillColumns(dc, x, x + 1, 1, height - 1, ToColorRef({c.r / 255, c.g / 255, c.b / 255}));
    }
  }
  FillColumns(dc, std::max(6 * s, 1), width - 1, 1, height - 1, plat::RGB(255, 0, 0));
  FrameClient(dc, width, height);
}

}  // extern "C"
