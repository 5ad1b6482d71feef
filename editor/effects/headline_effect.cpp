// Headline: the text set along the object's path. Uses the common header alone.
#include "effects/effect_header.h"
#include "effects/effects.h"

namespace editor {

namespace {

void SetDefaults(BlockBytes block, const EffectDefaultsInput& input) {
  if (input.initialiseHeader) WriteEffectHeader(block, kTextEffectGroup, kDefaultEffectText, input.fontName);
}

}  // namespace

const EffectType kHeadlineEffect{"Headline Effect", SetDefaults, nullptr};

}  // namespace editor
