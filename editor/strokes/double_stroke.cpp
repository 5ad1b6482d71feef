// Double stroke: a wide bottom line under a narrower top line.
#include "framework/common_fields.h"
#include "framework/default_fields.h"
#include "framework/stored_values.h"
#include "strokes/strokes.h"

namespace editor {

namespace {

using namespace stroke_field;
// Byte offsets into the stored block; changing one would misread blocks written with the old
// layout.
constexpr size_t kBottomColor = 42;
constexpr size_t kBottomWidth = 70;

// The bottom line is 7 wide and the top 3, so (7 - 3) / 2 = 2 of the bottom shows on each side.
// The total width matches the wider line.
constexpr DefaultField kDefaults[] = {
    WordDefault(kPatterned, 1),
    RealDefault(kTotalWidth, 7.0),
    ColorDefault(kStrokeColor, kLightGray),
    RealDefault(kStrokeWidth, 3.0),
    ColorDefault(kBottomColor, kMidGray),
    RealDefault(kBottomWidth, 7.0),
};

constexpr SettingItem kItems[] = {
    WidthItem(101, "Top LineWidth...", kStrokeWidth), ColorItem(102, "Top LineColor...", kStrokeColor),
    WidthItem(103, "Bottom LineWidth...", kBottomWidth), ColorItem(104, "Bottom LineColor...", kBottomColor)};
constexpr SettingsMenu kMenu{"DOUBLESTROKEMENU", kItems, TotalWidthRule::RaiseToWidth};

// The top line over the middle of the bottom one.
void Render(const RenderTarget& target, bool consume, ConstBlockBytes block) {
  const PlainStroke bottom{DrawableColor(ReadColor(block, kBottomColor)), DrawableLineWidth(ReadReal(block, kBottomWidth))};
  // Passing false keeps the path for the top line, which has to come second because later paint
  // covers earlier.
  StrokePlainLine(target, bottom, false);
  StrokePlainLine(target, ReadPlainStroke(block), consume);
}

}  // namespace

const StrokeType kDoubleStroke{"Double Stroke", WriteDefaultsOf<kDefaults>, Render, &kMenu};

}  // namespace editor
