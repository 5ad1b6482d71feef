// Radial fill: filled concentric discs from StartColor to EndColor.
#include "fills/fills.h"
#include "fills/graded_fill.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

constexpr auto kDefaults = TwoColorDefaults(kDirectionCenter);
constexpr auto kItems = MenuItems(TwoColorItems(), PointDirectionItems(two_color_field::kDirection));
constexpr SettingsMenu kMenu{"RADIALFILLMENU", kItems};

// Each disc is filled over the ones before it, so the radii have to come largest first; a larger
// disc drawn later would hide the smaller ones.
void Render(const RenderTarget& target, const BoxCorners& box, bool callerSaved, ConstBlockBytes block) {
  const GradedSettings graded = ReadGradedSettings(target.ctx, block, kTwoColorFields);
  const DirectionCentre at = PointDirectionCentre(box, graded.direction, kDirectionCenter);
  const std::vector<double> radii = GradedSizes(at.radius, graded.graduations, false);
  // Without radii nothing is drawn and the state is not saved either.
  if (radii.empty()) return;
  StateBracket bracket(target.ctx, callerSaved);
  VX_NEWPATH(target.ctx);
  for (size_t i = 0; i < radii.size(); ++i) {
    VX_ARC(target.ctx, at.centre.x, at.centre.y, radii[i], 0, 360);
    // The first disc takes colour 0 and each later one the next index of the gradient.
    SetRgb(target.ctx, graded.colors.at(static_cast<double>(i)));
    VX_FILL(target.ctx, target.dc);
  }
}

}  // namespace

const FillType kRadialFill{"Radial Fill", WriteDefaultsOf<kDefaults>, Render, &kMenu};

}  // namespace editor
