// Circle fill: concentric stroked rings over a background.
#include "fills/fills.h"
#include "fills/graded_fill.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

// Both line widths default to 1 and both line colours to black, so the rings of a new fill look
// alike until one end is changed.
constexpr auto kDefaults = BandedDefaults(kDirectionCenter, 1.0);

using namespace banded_field;
// These commands leave out 104 to 112, which PointDirectionItems takes for the directions; a new
// item needs a number outside that range.
constexpr std::array<SettingItem, 7> kOwnItems{
    ColorItem(101, "Line Start Color...", kStartColor), ColorItem(102, "Line End Color...", kEndColor),
    WidthItem(113, "Start LineWidth...", kStartLineWidth), WidthItem(114, "End LineWidth...", kEndLineWidth),
    ColorItem(115, "Fill Color...", kFillColor),         SwitchItem(116, kFillSwitch),
    GraduationsItem(103, kGraduations)};
constexpr auto kItems = MenuItems(kOwnItems, PointDirectionItems(kDirection));
constexpr SettingsMenu kMenu{"CIRCLEFILLMENU", kItems};

void Render(const RenderTarget& target, const BoxCorners& box, bool callerSaved, ConstBlockBytes block) {
  const GradedSettings graded = ReadGradedSettings(target.ctx, block, kBandedFields);
  const DirectionCentre at = PointDirectionCentre(box, graded.direction, kDirectionCenter);
  const std::vector<double> radii = GradedSizes(at.radius, graded.graduations, false);
  // This comes before the bracket and the background, so without radii the box gets no background
  // either.
  if (radii.empty()) return;
  const LineWidthSteps widths = ReadLineWidthSteps(block, graded.graduations);
  StateBracket bracket(target.ctx, callerSaved);
  FillBandedBackground(target, box, block);
  VX_NEWPATH(target.ctx);
  for (size_t i = 0; i < radii.size(); ++i) {
    // One index picks both width and colour: with widths 1 to 5 and 8 graduations, ring 2 is 1 + 2
    // * 0.5 = 2 wide.
    const double index = static_cast<double>(i);
    VX_ARC(target.ctx, at.centre.x, at.centre.y, radii[i], 0, 360);
    VX_SETLINEWIDTH(target.ctx, widths.at(index));
    SetRgb(target.ctx, graded.colors.at(index));
    VX_STROKE(target.ctx, target.dc);
  }
}

}  // namespace

const FillType kCircleFill{"Circle Fill", WriteDefaultsOf<kDefaults>, Render, &kMenu};

}  // namespace editor
