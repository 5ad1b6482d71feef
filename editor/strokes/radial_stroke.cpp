// Radial stroke: ever narrower passes from StartColor (widest) to EndColor.
#include "framework/graded.h"
#include "framework/stored_values.h"
#include "strokes/banded_layout.h"
#include "strokes/narrowing_passes.h"
#include "strokes/strokes.h"

namespace editor {

namespace {

// Paints one outline as a stack of strokes, each pass with its own width and colour. Render takes
// the widths and the graduation count from the stored block, samples one gradient colour for each
// width and hands both to StrokeNarrowingPasses. The menu items name fields of that same block, so
// an edited setting reaches the drawing through it.
constexpr auto kDefaults = BandedStrokeDefaults(9.0, kWhite, kBlack, 9);

using namespace banded_stroke_field;
constexpr SettingItem kItems[] = {ColorItem(101, "Start Color...", stroke_field::kStrokeColor),
                                  ColorItem(102, "End Color...", kSecondColor),
                                  WidthItem(103, "LineWidth...", kBandWidth), GraduationsItem(104, kGraduations)};
constexpr SettingsMenu kMenu{"RADIALSTROKEMENU", kItems, TotalWidthRule::RaiseToWidth};

// The outline shades from StartColor at its rim to EndColor on its centre line.
void Render(const RenderTarget& target, bool consume, ConstBlockBytes block) {
  const NarrowingPasses passes = PlanNarrowingPasses(block);
  const RgbGradient gradient =
      MakeRgbGradient(target.ctx, DrawableColor(ReadColor(block, stroke_field::kStrokeColor)),
                      DrawableColor(ReadColor(block, banded_stroke_field::kSecondColor)), passes.graduations);
  // Runs parallel to passes.widths: entry i colours width i, so both must keep the same length and
  // order.
  std::vector<ColorStruct> colors;
  for (size_t i = 0; i < passes.widths.size(); ++i) {
    const RgbColor c = gradient.at(static_cast<double>(i));
    colors.push_back({c.red, c.green, c.blue, 0, kModelRgb, kRangeUnit});
  }
  StrokeNarrowingPasses(target, consume, passes, colors);
}

}  // namespace

// The extern declaration in strokes.h gives this const external linkage; without it the name would
// stay local to this file.
const StrokeType kRadialStroke{"Radial Stroke", WriteDefaultsOf<kDefaults>, Render, &kMenu};

}  // namespace editor
