// Solid fill: the shape painted with FillColor.
#include "fills/fills.h"
#include "framework/common_fields.h"
#include "framework/default_fields.h"

namespace editor {

namespace {

using namespace fill_field;

constexpr DefaultField kDefaults[] = {
    WordDefault(kPatterned, 0),
    ColorDefault(kFillColor, kBlue),
};

// No menu: the colour chooser opens at once.
constexpr SettingItem kItems[] = {ColorItem(0, "", kFillColor)};
constexpr SettingsMenu kMenu{nullptr, kItems};

constexpr int16_t kNonZeroWinding = 2;

void Render(const RenderTarget& target, const BoxCorners&, bool consume, ConstBlockBytes block) {
  SetStoredColor(target.ctx, ReadPlainFillColor(block));
  if (consume)
    VX_FILL(target.ctx, target.dc);
  else
    VX_FILL_KEEPPATH(target.ctx, target.dc, kNonZeroWinding);
}

}  // namespace

const FillType kSolidFill{"Solid Fill", WriteDefaultsOf<kDefaults>, Render, &kMenu};

}  // namespace editor
