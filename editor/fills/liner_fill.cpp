// Liner fill: nested filled areas growing from an edge or a centre line.
#include "fills/fills.h"
#include "fills/graded_fill.h"
#include "fills/graded_layouts.h"
#include "framework/stored_values.h"

namespace editor {

namespace {

using namespace two_color_field;

constexpr auto kDefaults = TwoColorDefaults(kDirectionCenterHorizontal);

// The largest area first, each smaller one over it.
void Render(const RenderTarget& target, const BoxCorners& box, bool callerSaved, ConstBlockBytes block) {
  const int graduations = DrawableGraduations(ReadWord(block, kGraduations), kMaxGraduations);
  const EdgeBands bands = MakeEdgeBands(box, ReadWord(block, kDirection), kDirectionCenterHorizontal, graduations);
  const RgbGradient colors = ReadGradient(target.ctx, block, kStartColor, kEndColor, graduations);
  StateBracket bracket(target.ctx, callerSaved);
  VX_NEWPATH(target.ctx);
  for (int k = bands.steps; k >= 0; --k) {
    AppendPolygon(target.ctx, BandArea(bands, k));
    SetRgb(target.ctx, colors.at(graduations - BandColorIndex(bands, graduations, k)));
    VX_FILL(target.ctx, target.dc);
  }
}

}  // namespace

const FillType kLinerFill{"Liner Fill", WriteDefaultsOf<kDefaults>, Render};

}  // namespace editor
