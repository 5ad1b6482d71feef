// Colours: the one colour record, its conversions between the models, and the current
// and remembered stroke colours of a context.
#pragma once

#include "core/context.h"
#include "vxcore.h"

namespace vx {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

struct Cmyk {
  double c = 0, m = 0, y = 0, k = 0;
};

// A colour in one model: gray c[0]; RGB c[0..2]; CMYK c[0..3]; components on 0..1.
struct Color {
  int16_t model = VX_MODEL_RGB;
  double c[4] = {};

  bool operator==(const Color&) const = default;
};

// The weights of red, green and blue (and of cyan, magenta and yellow) in a gray level.
constexpr double kRedWeight = 0.3, kGreenWeight = 0.59, kBlueWeight = 0.11;

// The conversions, for components on 0..full (1 for a Color, 255 for a record on the
// byte scale); without colour curves, and black for an unknown model.
Rgb RgbOf(const Color& color, double full = 1);
double GrayOf(const Color& color, double full = 1);
// CMYK from complements: the part common to cyan, magenta and yellow moved into black.
Cmyk CmykOf(const Color& color, double full = 1);

// The current colour of a graphics state, and setting it.
Color CurrentColor(const GState& g);
void SetCurrentColor(GState& g, const Color& color);
// The current colour read in each model; RGB into CMYK takes the state's under-colour
// removal and black generation.
double CurrentGray(const GState& g);
Rgb CurrentRgb(const GState& g);
Cmyk CurrentCmyk(int16_t ctx, const GState& g);

// The stroke colour VX_FILL_STROKE remembered, and remembering one from components on
// 0..255 (as they are kept).
Color RememberedStroke(const EngineContext& c);
void RememberStroke(EngineContext& c, int16_t model, const double (&bytes)[4]);

// The colour as GDI wants it: components × 255, rounded.
plat::COLORREF ToColorRef(const Rgb& rgb);

}  // namespace vx
