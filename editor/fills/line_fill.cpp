// Line fill: parallel stroked lines over a background.
#include "fills/fills.h"
#include "fills/graded_fill.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

constexpr auto kDefaults = BandedDefaults(kDirectionBottom, 6.0);

using namespace banded_field;
constexpr std::array<SettingItem, 7> kOwnItems{
    ColorItem(101, "Start Color...", kStartColor),        ColorItem(102, "End Color...", kEndColor),
    WidthItem(110, "Start LineWidth...", kStartLineWidth), WidthItem(111, "End LineWidth...", kEndLineWidth),
    ColorItem(112, "Fill Color...", kFillColor),          SwitchItem(113, kFillSwitch),
    GraduationsItem(103, kGraduations)};
constexpr auto kItems = MenuItems(kOwnItems, EdgeDirectionItems(kDirection));
constexpr SettingsMenu kMenu{"LINEFILLMENU", kItems};

// Along an edge direction the line nearest the named edge has the end colour and the
// end width; along a centre direction the centre line has the end colour and the
// start width.
void Render(const RenderTarget& target, const BoxCorners& box, bool callerSaved, ConstBlockBytes block) {
  const GradedSettings graded = ReadGradedSettings(target.ctx, block, kBandedFields);
  const int graduations = graded.graduations;
  const EdgeBands bands = MakeEdgeBands(box, graded.direction, kDirectionBottom, graduations);
  const LineWidthSteps widths = ReadLineWidthSteps(block, graduations);
  StateBracket bracket(target.ctx, callerSaved);
  FillBandedBackground(target, box, block);
  VX_NEWPATH(target.ctx);
  for (int k = bands.steps; k >= 0; --k) {
    const int c = BandColorIndex(bands, graduations, k);
    const BandEdge line = BandFarEdge(bands, k);
    VX_MOVETO(target.ctx, line.q1.x, line.q1.y);
    VX_LINETO(target.ctx, line.q2.x, line.q2.y);
    VX_SETLINEWIDTH(target.ctx, widths.at(bands.centred ? c : graduations - k));
    SetRgb(target.ctx, graded.colors.at(graduations - c));
    VX_STROKE(target.ctx, target.dc);
  }
}

}  // namespace

const FillType kLineFill{"Line Fill", WriteDefaultsOf<kDefaults>, Render, &kMenu};

}  // namespace editor
