// ColorStruct records: scale and model conversions, and the stored form.
#include <algorithm>

#include "vxcore.h"

namespace {

constexpr int16_t kGray = 1, kRgb = 2, kCmyk = 3;
constexpr int16_t kRange255 = 1, kRangeUnit = 2;

double Clamp(double x, double top) { return std::min(top, std::max(0.0, x)); }

// The full-scale value of a record: 255 on the 0..255 range, else 1.
double FullScale(const ColorStruct& s) { return s.range == kRange255 ? 255 : 1; }

// Conversions out of CMYK read the range the other way round: 1 only for 0..1.
double FullScaleFromCmyk(const ColorStruct& s) { return s.range == kRangeUnit ? 1 : 255; }

void ScaleComponents(ColorStruct* s, double factor, double top) {
  s->c1 = Clamp(s->c1 * factor, top);
  s->c2 = Clamp(s->c2 * factor, top);
  s->c3 = Clamp(s->c3 * factor, top);
  s->c4 = Clamp(s->c4 * factor, top);
}

// c, m, y and k from complements with the common part moved into k.
void SetCmykFromComplements(ColorStruct* s, double c, double m, double y, double top) {
  const double k = std::min({c, m, y});
  s->c1 = Clamp(c - k, top);
  s->c2 = Clamp(m - k, top);
  s->c3 = Clamp(y - k, top);
  s->c4 = Clamp(k, top);
}

}  // namespace

extern "C" {

void VX_PS2GDICOLOR(double v, double* out) { *out = Clamp(v * 255, 255); }

void VX_GDI2PSCOLOR(double v, double* out) { *out = Clamp(v / 255, 1); }

void VX_PS2GDICOLORSTRUCT(ColorStruct* s) {
  if (s->range != kRangeUnit) return;
  ScaleComponents(s, 255, 255);
  s->range = kRange255;
}

void VX_GDI2PSCOLORSTRUCT(ColorStruct* s) {
  if (s->range != kRange255) return;
  ScaleComponents(s, 1.0 / 255, 1);
  s->range = kRangeUnit;
}

void VX_COLORSTRUCT2CMYK(ColorStructEx* x) {
  ColorStruct* s = &x->color;
  const double m = FullScale(*s);
  if (s->model == kGray) {
    s->c4 = m - s->c1;
    s->c1 = s->c2 = s->c3 = 0;
  } else if (s->model == kRgb) {
    SetCmykFromComplements(s, m - s->c1, m - s->c2, m - s->c3, m);
  } else if (s->model != kCmyk) {
    return;
  }
  x->sourceModel = s->model;
  s->model = kCmyk;
}

void VX_COLORSTRUCT2RGB(ColorStructEx* x) {
  ColorStruct* s = &x->color;
  if (s->model == kCmyk) {
    const double m = FullScaleFromCmyk(*s);
    s->c1 = m - std::min(m, s->c1 + s->c4);
    s->c2 = m - std::min(m, s->c2 + s->c4);
    s->c3 = m - std::min(m, s->c3 + s->c4);
  } else if (s->model == kGray) {
    s->c2 = s->c3 = s->c1;
  } else if (s->model != kRgb) {
    return;
  }
  x->sourceModel = s->model;
  s->model = kRgb;
}

void VX_COLORSTRUCT2GRAY(ColorStructEx* x) {
  ColorStruct* s = &x->color;
  if (s->model == kGray) {
    x->sourceModel = kGray;
    return;
  }
  if (s->model == kCmyk) {
    const double m = FullScaleFromCmyk(*s);
    s->c1 = m - std::min(m, 0.3 * s->c1 + 0.59 * s->c2 + 0.11 * s->c3 + s->c4);
  } else if (s->model == kRgb) {
    s->c1 = 0.3 * s->c1 + 0.59 * s->c2 + 0.11 * s->c3;
  } else {
    return;
  }
  s->c2 = s->c3 = s->c4 = 0;
  x->sourceModel = s->model;
  s->model = kGray;
}

void VX_COLORCORRECTCMYK(ColorStruct* s) {
  const double m = FullScale(*s);
  const double r = m - std::min(m, s->c1 + s->c4);
  const double g = m - std::min(m, s->c2 + s->c4);
  const double b = m - std::min(m, s->c3 + s->c4);
  SetCmykFromComplements(s, m - r, m - g, m - b, m);
}

}  // extern "C"

namespace vx {

void WriteColorStruct(plat::RecordWriter& out, const ColorStruct& color) {
  out.real6(color.c1);
  out.real6(color.c2);
  out.real6(color.c3);
  out.real6(color.c4);
  out.i16(color.model);
  out.i16(color.range);
}

ColorStruct ReadColorStruct(plat::RecordReader& in) {
  ColorStruct color{};
  color.c1 = in.real6();
  color.c2 = in.real6();
  color.c3 = in.real6();
  color.c4 = in.real6();
  color.model = in.i16();
  color.range = in.i16();
  return color;
}

}  // namespace vx
