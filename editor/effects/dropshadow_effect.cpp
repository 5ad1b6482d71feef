// DropShadow: Headline with a black copy of every glyph under it.
#include "effects/effect_header.h"
#include "effects/effects.h"
#include "effects/glyphs.h"
#include "framework/default_fields.h"
#include "framework/stored_values.h"

namespace editor {

namespace {

// The two reals follow the 597-byte header directly; a real takes six bytes, so the second starts
// at 603.
constexpr size_t kHorizontalOffset = 597;
constexpr size_t kVerticalOffset = 603;

constexpr DefaultField kOwnDefaults[] = {
    RealDefault(kHorizontalOffset, 10.0),
    RealDefault(kVerticalOffset, 10.0),
};

// Without initialiseHeader the stored text, font and glyph geometry stay, yet the group, draw mode
// and context words are still rewritten and both offsets go back to 10.
void SetDefaults(BlockBytes block, const EffectDefaultsInput& input) {
  if (input.initialiseHeader) WriteEffectHeader(block, kTextEffectGroup, kDefaultEffectText, input.fontName);
  WriteEffectHeaderWords(block, kTextEffectGroup);
  WriteDefaults(block, kOwnDefaults, ColorSettings{});
}

constexpr double kMaxOffset = 1024;
constexpr int16_t kOffsetLimit = static_cast<int16_t>(kMaxOffset);

constexpr SettingItem kItems[] = {
    kTypeItem,
    ClipItem(102, effect_field::kClipToChar),
    RealItem(103, "Horizontal Drop Offset...", kHorizontalOffset, {154, -kOffsetLimit, kOffsetLimit}),
    RealItem(104, "Vertical Drop Offset...", kVerticalOffset, {155, -kOffsetLimit, kOffsetLimit}),
};
constexpr SettingsMenu kMenu{"DROPSHADOWEFFECTMENU", kItems};

void Render(EffectRun& run) {
  // The limits match the menu's, so a block that holds a larger offset is still drawn within 1024
  // either way.
  const ShadowOffset offset{DrawableReal(ReadReal(run.effect, kHorizontalOffset), -kMaxOffset, kMaxOffset),
                            DrawableReal(ReadReal(run.effect, kVerticalOffset), -kMaxOffset, kMaxOffset)};
  // TextRun keeps only this pointer, so offset must live until the call returns.
  SetTextAlongPath(run, &offset);
}

}  // namespace

const EffectType kDropShadowEffect{"DropShadow Effect", SetDefaults, Render, &kMenu};

}  // namespace editor
