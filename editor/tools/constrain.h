// The constrain grid: the horizontal and vertical steps, in points, that the drawing
// tools snap the mouse to (SnapToGrid in tools.h).
#pragma once

#include <cstdint>

#include "plat/user.h"

namespace editor {

constexpr int32_t kMaxConstrainStep = 288;
constexpr int32_t kConstrainLineStep = 1;
constexpr int32_t kConstrainPageStep = 12;

// 0 = no snapping along that axis.
struct ConstrainSteps {
  int32_t horizontal = 0;
  int32_t vertical = 0;
  friend bool operator==(const ConstrainSteps&, const ConstrainSteps&) = default;
};

// A scroll code and thumb position applied to a step, kept within 0..288.
int32_t ScrolledConstrainStep(int32_t step, plat::WORD code, int position);

}  // namespace editor
