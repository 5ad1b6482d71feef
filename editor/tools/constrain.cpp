#include "tools/constrain.h"

#include <algorithm>
#include <cmath>

#include "framework/value_dialogs.h"

namespace editor {

namespace {

double Snap(double value, int32_t step) {
  if (step <= 0) return value;
  const double whole = std::round(value);
  const double below = std::floor(whole / step) * step;
  const double above = below + step;
  return whole - below < above - whole ? below : above;
}

}  // namespace

int32_t ScrolledConstrainStep(int32_t step, plat::WORD code, int position) {
  IntScrollerParams bar{0, static_cast<int16_t>(std::clamp(step, 0, kMaxConstrainStep)), 0, kMaxConstrainStep,
                        kConstrainPageStep, kConstrainLineStep};
  StepIntScroller(bar, code, position);
  return bar.value;
}

Point SnapToConstrain(const ConstrainSteps& steps, double pageHeight, Point p) {
  return {Snap(p.x, steps.horizontal), pageHeight - Snap(pageHeight - p.y, steps.vertical)};
}

}  // namespace editor
