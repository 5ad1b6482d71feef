// Spiral: the text wound inward along a logarithmic spiral inside a box.
#include <string>

#include "effects/effect_header.h"
#include "effects/effects.h"
#include "framework/default_fields.h"

namespace editor {

namespace {

constexpr size_t kStartAngle = 597;
constexpr size_t kCurve = 603;
constexpr size_t kEndAngle = 609;
constexpr size_t kTurns = 615;
constexpr size_t kStartingFontSize = 621;

constexpr DefaultField kOwnDefaults[] = {
    RealDefault(kStartAngle, 0.0), RealDefault(kCurve, 0.3),   RealDefault(kEndAngle, 0.0),
    RealDefault(kTurns, 2.0),      RealDefault(kStartingFontSize, 144.0),
};

void SetDefaults(BlockBytes block, const EffectDefaultsInput& input) {
  WriteEffectHeader(block, kBoxEffectGroup, std::string(kDefaultEffectText) + " ", input.fontName);
  WriteDefaults(block, kOwnDefaults, ColorSettings{});
}

}  // namespace

const EffectType kSpiralEffect{"Spiral Effect", SetDefaults, nullptr};

}  // namespace editor
