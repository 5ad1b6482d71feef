// What the graded fills and strokes share: the radius and width stepping, and colours
// interpolated in RGB.
#pragma once

#include <cstdint>
#include <vector>

#include "vxcore.h"

namespace editor {

// Lengths at or below this count as none.
constexpr double kVanishing = 1e-7;

// The sizes of a graded pass series from largest down: largest, largest - step / 2,
// then a step less each time, while the size stays at least 0 (withZero) or above 0.
// Empty when largest or its step vanishes. At most graduations + 1 sizes.
std::vector<double> GradedSizes(double largest, int graduations, bool withZero);

struct RgbColor {
  double red = 0, green = 0, blue = 0;
};

// The colours start + i * (end - start) / graduations, both ends taken in RGB.
struct RgbGradient {
  RgbColor start, step;
  RgbColor at(double i) const;
};
RgbGradient MakeRgbGradient(int16_t ctx, ColorStruct start, ColorStruct end, int graduations);
void SetRgb(int16_t ctx, const RgbColor& color);

}  // namespace editor
