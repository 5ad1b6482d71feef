// Headline: the text set along the object's path. Uses the common header alone.
#include "effects/effect_header.h"
#include "effects/effects.h"
#include "effects/glyphs.h"

namespace editor {

namespace {

void SetDefaults(BlockBytes block, const EffectDefaultsInput& input) {
  if (input.initialiseHeader) WriteEffectHeader(block, kTextEffectGroup, kDefaultEffectText, input.fontName);
}

constexpr SettingItem kItems[] = {kTypeItem, ClipItem(102, effect_field::kClipToChar)};
constexpr SettingsMenu kMenu{"HEADLINEEFFECTMENU", kItems};

void Render(EffectRun& run) { SetTextAlongPath(run, nullptr); }

}  // namespace

const EffectType kHeadlineEffect{"Headline Effect", SetDefaults, Render, &kMenu};

}  // namespace editor
