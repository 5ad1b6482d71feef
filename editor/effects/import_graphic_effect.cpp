// ImportGraphic: a Plexa file or a bitmap stretched into a box. ImportBox is left as
// found.
#include "effects/effect_header.h"
#include "effects/effects.h"
#include "framework/default_fields.h"

namespace editor {

namespace {

constexpr size_t kGraphicFile = 597;
constexpr size_t kGraphicKind = 877;
constexpr size_t kImageMode = 879;

constexpr DefaultField kOwnDefaults[] = {
    ZerosDefault(kGraphicFile, kTextFieldBytes),
    WordDefault(kGraphicKind, 0),
    WordDefault(kImageMode, 3),
};

void SetDefaults(BlockBytes block, const EffectDefaultsInput& input) {
  if (input.initialiseHeader) WriteEffectHeader(block, kBoxEffectGroup, kDefaultEffectText, input.fontName);
  WriteDefaults(block, kOwnDefaults, ColorSettings{});
}

}  // namespace

const EffectType kImportGraphicEffect{"ImportGraphic", SetDefaults, nullptr};

}  // namespace editor
