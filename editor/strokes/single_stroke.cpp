// Single stroke: one line of StrokeColor, StrokeWidth wide.
#include "framework/common_fields.h"
#include "framework/default_fields.h"
#include "strokes/strokes.h"

namespace editor {

namespace {

using namespace stroke_field;

// Draws a path as one plain line. Render turns the stored block into a plain stroke and passes it
// straight on, while this table supplies the starting values of the fields and the menu names the
// two the user can set.
constexpr DefaultField kDefaults[] = {
    WordDefault(kPatterned, 0),
    RealDefault(kTotalWidth, 0.0),
    ColorDefault(kStrokeColor, kBlack),
    RealDefault(kStrokeWidth, 1.0),
};

// kTotalWidth has a default above but no item of its own here.
constexpr SettingItem kItems[] = {WidthItem(101, "LineWidth...", kStrokeWidth),
                                  ColorItem(102, "LineColor...", kStrokeColor)};
constexpr SettingsMenu kMenu{"STANDARDSTROKEMENU", kItems, TotalWidthRule::FollowStrokeWidth};

void Render(const RenderTarget& target, bool consume, ConstBlockBytes block) {
  StrokePlainLine(target, ReadPlainStroke(block), consume);
}

}  // namespace

const StrokeType kSingleStroke{"Single Stroke", WriteDefaultsOf<kDefaults>, Render, &kMenu};

}  // namespace editor
