// The effect types, one file each; the renderer's EffectHandlers gathers them by code.
#pragma once

#include <string_view>

#include "framework/type_rows.h"

namespace editor {

extern const EffectType kHeadlineEffect;       // 1
extern const EffectType kDropShadowEffect;     // 2
extern const EffectType kOrbitEffect;          // 3
extern const EffectType kSpiralEffect;         // 4
extern const EffectType kImportGraphicEffect;  // 5

}  // namespace editor
