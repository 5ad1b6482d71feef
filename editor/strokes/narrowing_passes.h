// The passes of the Radial and Alternate strokes: the path stroked again and again,
// widest first, each pass over the previous one.
#pragma once

#include <vector>

#include "framework/type_rows.h"
#include "vxcore.h"

namespace editor {

struct NarrowingPasses {
  int graduations = 1;        // limited to the settings' range
  std::vector<double> widths;  // BandWidth, then narrower; empty when nothing is drawn
};

NarrowingPasses PlanNarrowingPasses(ConstBlockBytes block);
// Strokes the kept path once per width with colors[i]; with consume the path is
// cleared afterwards, unless nothing was drawn.
void StrokeNarrowingPasses(const RenderTarget& target, bool consume, const NarrowingPasses& passes,
                           const std::vector<ColorStruct>& colors);

}  // namespace editor
