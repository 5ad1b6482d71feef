// Alternate stroke: narrowing passes in two alternating colours.
#include "framework/stored_values.h"
#include "strokes/banded_layout.h"
#include "strokes/narrowing_passes.h"
#include "strokes/strokes.h"

namespace editor {

namespace {

// 16.0 fills both the total width and the widest pass's width, so the two start out equal.
constexpr auto kDefaults = BandedStrokeDefaults(16.0, kBlack, kWhite, 4);

using namespace banded_stroke_field;
// The first colour is kept in the common StrokeColor field; the other three items edit the banded
// fields.
constexpr SettingItem kItems[] = {ColorItem(101, "First Color...", stroke_field::kStrokeColor),
                                  ColorItem(102, "Alternate Color...", kSecondColor),
                                  WidthItem(103, "LineWidth...", kBandWidth), GraduationsItem(104, kGraduations)};
constexpr SettingsMenu kMenu{"ALTERNATESTROKEMENU", kItems, TotalWidthRule::RaiseToWidth};

// The outermost pass in AlternateColor, the next in the first colour, and so on.
void Render(const RenderTarget& target, bool consume, ConstBlockBytes block) {
  const NarrowingPasses passes = PlanNarrowingPasses(block);
  const ColorStruct alternate = DrawableColor(ReadColor(block, banded_stroke_field::kSecondColor));
  const ColorStruct first = DrawableColor(ReadColor(block, stroke_field::kStrokeColor));
  std::vector<ColorStruct> colors;
  // StrokeNarrowingPasses takes colors[i] for widths[i], so the list needs one colour per width.
  // With four widths and the default colours the passes run white, black, white, black from the
  // widest in.
  for (size_t i = 0; i < passes.widths.size(); ++i) colors.push_back(i % 2 == 0 ? alternate : first);
  StrokeNarrowingPasses(target, consume, passes, colors);
}

}  // namespace

const StrokeType kAlternateStroke{"Alternate Stroke", WriteDefaultsOf<kDefaults>, Render, &kMenu};

}  // namespace editor
