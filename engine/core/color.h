// The current colour of a graphics state and its conversions.
#pragma once

#include "core/context.h"

namespace vx {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

struct Cmyk {
  double c = 0, m = 0, y = 0, k = 0;
};

// The current colour read in each model, components on 0..1.
double CurrentGray(const GState& g);
Rgb CurrentRgb(const GState& g);
Cmyk CurrentCmyk(int16_t ctx, const GState& g);

// A colour given in a model (1 gray: c1; 2 RGB: c1..c3; 3 CMYK: c1..c4) on 0..1, as
// RGB on 0..1; black for an unknown model.
Rgb ModelToRgb(int16_t model, double c1, double c2, double c3, double c4);

// The colour as GDI wants it: components × 255, rounded.
plat::COLORREF ToColorRef(const Rgb& rgb);

}  // namespace vx
