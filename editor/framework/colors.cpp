/*
 * Builds default colours in the model and range of the settings, reduces stored colours to RGB on
 * 0..1, and makes a stored colour the engine's current one.
 */
#include "framework/colors.h"

namespace editor {

ColorStruct MakeDefaultColor(const ColorSettings& settings, const DefaultColor& color) {
  ColorStruct made{0, 0, 0, 0, settings.model, kRangeUnit};
  switch (settings.model) {
    case kModelGray:
      made.c1 = color.gray;
      break;
    case kModelRgb:
      made.c1 = color.red, made.c2 = color.green, made.c3 = color.blue;
      break;
    case kModelCmyk:
      made.c1 = color.cyan, made.c2 = color.magenta, made.c3 = color.yellow, made.c4 = color.black;
      break;
    default:
      break;
  }
  // The defaults are written on 0..1, so scaling comes last, once the model's components are in
  // place.
  if (settings.range == kRange255) VX_PS2GDICOLORSTRUCT(&made);
  return made;
}

void NormalizeToRgb(int16_t ctx, ColorStruct& color) {
  // The range is converted first, because the model conversions below are told that their input is
  // on 0..1.
  if (color.range == kRange255) {
    for (double* c : {&color.c1, &color.c2, &color.c3, &color.c4}) VX_GDI2PSCOLOR(*c, c);
    color.range = kRangeUnit;
  }
  double r = color.c1, g = color.c2, b = color.c3;
  if (color.model == kModelGray) VX_GRAY2RGB(ctx, color.c1, kRangeUnit, &r, &g, &b);
  if (color.model == kModelCmyk) VX_CMYK2RGB(ctx, color.c1, color.c2, color.c3, color.c4, kRangeUnit, &r, &g, &b);
  // An unknown model keeps its number; only the range step above has applied to it.
  if (color.model != kModelGray && color.model != kModelRgb && color.model != kModelCmyk) return;
  color.c1 = r, color.c2 = g, color.c3 = b;
  color.model = kModelRgb;
}

void SetStoredColor(int16_t ctx, const ColorStruct& color) {
  // Any range other than kRange255 counts as 0..1.
  VX_SETCOLOR(ctx, color.c1, color.c2, color.c3, color.c4, color.model,
              color.range == kRange255 ? kRange255 : kRangeUnit);
}

}  // namespace editor
