// ColorStruct records: scale and model conversions (through the engine's one colour
// record, core/color.h), and the stored form.
#include <algorithm>

#include "core/color.h"
#include "vxcore.h"

namespace {

using vx::Color;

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

Color ColorOf(const ColorStruct& s) { return {s.model, {s.c1, s.c2, s.c3, s.c4}}; }

void SetComponents(ColorStruct* s, double c1, double c2, double c3, double c4) {
  s->c1 = c1;
  s->c2 = c2;
  s->c3 = c3;
  s->c4 = c4;
}

// The record converted into model by convert (on the record's full scale), the model it
// had kept in sourceModel; records of an unknown model stay as they are.
template <class Convert>
void ConvertRecord(ColorStructEx* x, int16_t model, double full, Convert&& convert) {
  ColorStruct* s = &x->color;
  if (s->model < VX_MODEL_GRAY || s->model > VX_MODEL_CMYK) return;
  convert(ColorOf(*s), full);
  x->sourceModel = s->model;
  s->model = model;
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
  ConvertRecord(x, VX_MODEL_CMYK, FullScale(*s), [s](const Color& color, double full) {
    const vx::Cmyk v = vx::CmykOf(color, full);
    SetComponents(s, v.c, v.m, v.y, v.k);
  });
}

void VX_COLORSTRUCT2RGB(ColorStructEx* x) {
  ColorStruct* s = &x->color;
  ConvertRecord(x, VX_MODEL_RGB, FullScaleFromCmyk(*s), [s](const Color& color, double full) {
    const vx::Rgb v = vx::RgbOf(color, full);
    SetComponents(s, v.r, v.g, v.b, s->c4);
  });
}

void VX_COLORSTRUCT2GRAY(ColorStructEx* x) {
  ColorStruct* s = &x->color;
  if (s->model == VX_MODEL_GRAY) {
    x->sourceModel = VX_MODEL_GRAY;
    return;
  }
  ConvertRecord(x, VX_MODEL_GRAY, FullScaleFromCmyk(*s), [s](const Color& color, double full) {
    SetComponents(s, vx::GrayOf(color, full), 0, 0, 0);
  });
}

void VX_COLORCORRECTCMYK(ColorStruct* s) {
  const double full = FullScale(*s);
  const vx::Rgb rgb = vx::RgbOf({VX_MODEL_CMYK, {s->c1, s->c2, s->c3, s->c4}}, full);
  const vx::Cmyk v = vx::CmykOf({VX_MODEL_RGB, {rgb.r, rgb.g, rgb.b}}, full);
  SetComponents(s, v.c, v.m, v.y, v.k);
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
