// Radial fill: filled concentric discs from StartColor to EndColor.
#include "fills/fills.h"
#include "fills/graded_fill.h"
#include "fills/graded_layouts.h"
#include "framework/stored_values.h"

namespace editor {

namespace {

using namespace two_color_field;

constexpr auto kDefaults = TwoColorDefaults(kDirectionCenter);

void Render(const RenderTarget& target, const BoxCorners& box, bool callerSaved, ConstBlockBytes block) {
  const int graduations = DrawableGraduations(ReadWord(block, kGraduations), kMaxGraduations);
  const DirectionCentre at = PointDirectionCentre(box, ReadWord(block, kDirection), kDirectionCenter);
  const std::vector<double> radii = GradedSizes(at.radius, graduations, false);
  if (radii.empty()) return;
  const RgbGradient colors = ReadGradient(target.ctx, block, kStartColor, kEndColor, graduations);
  StateBracket bracket(target.ctx, callerSaved);
  VX_NEWPATH(target.ctx);
  for (size_t i = 0; i < radii.size(); ++i) {
    VX_ARC(target.ctx, at.centre.x, at.centre.y, radii[i], 0, 360);
    SetRgb(target.ctx, colors.at(static_cast<double>(i)));
    VX_FILL(target.ctx, target.dc);
  }
}

}  // namespace

const FillType kRadialFill{"Radial Fill", WriteDefaultsOf<kDefaults>, Render};

}  // namespace editor
