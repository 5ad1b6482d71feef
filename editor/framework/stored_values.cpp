/*
 * Pure limiters that take a stored value and return the one to draw with, so the block itself is
 * left unchanged.
 */
#include "framework/stored_values.h"

#include <algorithm>

#include "framework/colors.h"

namespace editor {

ColorStruct DrawableColor(ColorStruct color) {
  if (color.model != kModelGray && color.model != kModelRgb && color.model != kModelCmyk)
    return ColorStruct{0, 0, 0, 0, kModelGray, kRangeUnit};
  if (color.range != kRange255) color.range = kRangeUnit;
  return color;
}

double DrawableLineWidth(double width) { return std::clamp(width, kMinLineWidth, kMaxLineWidth); }

int DrawableGraduations(uint16_t stored, int maximum) {
  // 65535 reads as -1 and gives 1.
  return std::clamp(static_cast<int>(static_cast<int16_t>(stored)), 1, maximum);
}

double DrawableReal(double value, double low, double high) {
  // Negated because comparisons with NaN are false, so NaN returns here.
  if (!(value >= low)) return low;
  return value > high ? high : value;
}

}  // namespace editor
