// Liner fill: nested filled areas growing from an edge or a centre line.
#include "fills/fills.h"
#include "fills/graded_fill.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

constexpr auto kDefaults = TwoColorDefaults(kDirectionCenterHorizontal);
constexpr auto kItems = MenuItems(TwoColorItems(), EdgeDirectionItems(two_color_field::kDirection));
constexpr SettingsMenu kMenu{"LINERFILLMENU", kItems};

// The largest area first, each smaller one over it.
void Render(const RenderTarget& target, const BoxCorners& box, bool callerSaved, ConstBlockBytes block) {
  const GradedSettings graded = ReadGradedSettings(target.ctx, block, kTwoColorFields);
  const int graduations = graded.graduations;
  const EdgeBands bands = MakeEdgeBands(box, graded.direction, kDirectionCenterHorizontal, graduations);
  StateBracket bracket(target.ctx, callerSaved);
  VX_NEWPATH(target.ctx);
  for (int k = bands.steps; k >= 0; --k) {
    AppendPolygon(target.ctx, BandArea(bands, k));
    SetRgb(target.ctx, graded.colors.at(graduations - BandColorIndex(bands, graduations, k)));
    VX_FILL(target.ctx, target.dc);
  }
}

}  // namespace

const FillType kLinerFill{"Liner Fill", WriteDefaultsOf<kDefaults>, Render, &kMenu};

}  // namespace editor
