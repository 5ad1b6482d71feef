// The constrain grid: the horizontal and vertical steps, in points, that the drawing
// tools snap the mouse to, and the snapping itself.
#pragma once

#include <cstdint>

#include "document/records.h"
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

// x rounded to a whole point, then taken to the nearer of the step's multiples around
// it (the upper one on a tie); y the same, measured down from the page's top edge.
Point SnapToConstrain(const ConstrainSteps& steps, double pageHeight, Point page);

}  // namespace editor
