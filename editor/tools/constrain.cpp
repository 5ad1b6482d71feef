/*
 * Applies a scroll event to a grid step through a temporary scroller record, first clamping the
 * step to 0..288 so that the int16_t cast loses nothing.
 */
#include "tools/constrain.h"

#include <algorithm>

#include "framework/value_dialogs.h"

namespace editor {

int32_t ScrolledConstrainStep(int32_t step, plat::WORD code, int position) {
  IntScrollerParams bar{0, static_cast<int16_t>(std::clamp(step, 0, kMaxConstrainStep)), 0, kMaxConstrainStep,
                        kConstrainPageStep, kConstrainLineStep};
  StepIntScroller(bar, code, position);
  return bar.value;
}

}  // namespace editor
