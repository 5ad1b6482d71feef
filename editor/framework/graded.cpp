/*
 * Works out the shrinking sizes and the evenly spaced RGB colours of a graded pass series. A
 * gradient is kept as its start and the difference per step, so a colour is found from its index
 * alone, without stepping through those before it.
 */
#include "framework/graded.h"

#include "framework/colors.h"

namespace editor {

std::vector<double> GradedSizes(double largest, int graduations, bool withZero) {
  std::vector<double> sizes;
  if (largest <= kVanishing || graduations < 1) return sizes;
  const double step = largest / graduations;
  if (step <= kVanishing) return sizes;
  const size_t most = static_cast<size_t>(graduations) + 1;  // a bound against rounding drift
  double size = largest;
  bool halved = false;
  while ((withZero ? size >= 0 : size > 0) && sizes.size() < most) {
    sizes.push_back(size);
    // Half a step comes off once, unless a whole step would already use up the size: 10 in 5
    // graduations gives 10, 9, 7, 5, 3, 1, while 10 in 1 gives 10 and, withZero, 0.
    if (size - step > kVanishing && !halved) {
      size -= step / 2;
      halved = true;
    } else {
      size -= step;
    }
  }
  return sizes;
}

RgbColor RgbGradient::at(double i) const {
  return {start.red + i * step.red, start.green + i * step.green, start.blue + i * step.blue};
}

RgbGradient MakeRgbGradient(int16_t ctx, ColorStruct start, ColorStruct end, int graduations) {
  // Both colours are copies, so converting them in place leaves the caller's alone. graduations
  // must not be 0, since the differences are divided by it.
  NormalizeToRgb(ctx, start);
  NormalizeToRgb(ctx, end);
  const double g = graduations;
  return {{start.c1, start.c2, start.c3}, {(end.c1 - start.c1) / g, (end.c2 - start.c2) / g, (end.c3 - start.c3) / g}};
}

void SetRgb(int16_t ctx, const RgbColor& color) { VX_SETRGBCOLOR(ctx, color.red, color.green, color.blue, kRangeUnit); }

}  // namespace editor
