// Circle fill: concentric stroked rings over a background.
#include "fills/fills.h"
#include "fills/graded_fill.h"
#include "fills/graded_layouts.h"
#include "framework/stored_values.h"

namespace editor {

namespace {

using namespace banded_field;

constexpr auto kDefaults = BandedDefaults(kDirectionCenter, 1.0);

void Render(const RenderTarget& target, const BoxCorners& box, bool callerSaved, ConstBlockBytes block) {
  const int graduations = DrawableGraduations(ReadWord(block, kGraduations), kMaxGraduations);
  const DirectionCentre at = PointDirectionCentre(box, ReadWord(block, kDirection), kDirectionCenter);
  const std::vector<double> radii = GradedSizes(at.radius, graduations, false);
  if (radii.empty()) return;
  const RgbGradient colors = ReadGradient(target.ctx, block, kStartColor, kEndColor, graduations);
  const double startWidth = DrawableLineWidth(ReadReal(block, kStartLineWidth));
  const double widthStep = (DrawableLineWidth(ReadReal(block, kEndLineWidth)) - startWidth) / graduations;
  StateBracket bracket(target.ctx, callerSaved);
  if (ReadWord(block, kFillSwitch) != 0) FillBackground(target, box, DrawableColor(ReadColor(block, kFillColor)));
  VX_NEWPATH(target.ctx);
  for (size_t i = 0; i < radii.size(); ++i) {
    const double index = static_cast<double>(i);
    VX_ARC(target.ctx, at.centre.x, at.centre.y, radii[i], 0, 360);
    VX_SETLINEWIDTH(target.ctx, startWidth + index * widthStep);
    SetRgb(target.ctx, colors.at(index));
    VX_STROKE(target.ctx, target.dc);
  }
}

}  // namespace

const FillType kCircleFill{"Circle Fill", WriteDefaultsOf<kDefaults>, Render};

}  // namespace editor
