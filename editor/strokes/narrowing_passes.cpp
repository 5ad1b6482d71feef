/*
 * Plans and paints a stroke made of layered lines. A block's stored width and graduation count
 * become a list of widths, and one path is then stroked once for each.
 */
#include "strokes/narrowing_passes.h"

#include "framework/colors.h"
#include "framework/graded.h"
#include "framework/stored_values.h"
#include "strokes/banded_layout.h"

namespace editor {

NarrowingPasses PlanNarrowingPasses(ConstBlockBytes block) {
  using namespace banded_stroke_field;
  NarrowingPasses passes;
  passes.graduations = DrawableGraduations(ReadWord(block, kGraduations), kMaxGraduations);
  passes.widths = GradedSizes(DrawableLineWidth(ReadReal(block, kBandWidth)), passes.graduations, true);
  return passes;
}

// colors must hold at least as many entries as passes.widths, since the loop indexes both with i.
void StrokeNarrowingPasses(const RenderTarget& target, bool consume, const NarrowingPasses& passes,
                           const std::vector<ColorStruct>& colors) {
  if (passes.widths.empty()) return;
  for (size_t i = 0; i < passes.widths.size(); ++i) {
    // Stroking uses up the path, so each pass works inside a saved state.
    VX_GSAVE(target.ctx);
    SetStoredColor(target.ctx, colors[i]);
    VX_SETLINEWIDTH(target.ctx, passes.widths[i]);
    VX_STROKE(target.ctx, target.dc);
    VX_GRESTORE(target.ctx);  // brings the path back
  }
  if (consume) VX_NEWPATH(target.ctx);
}

}  // namespace editor
