// Orbit: the text once round a tilted ring inside a box. Bytes 609..626 are not
// Orbit's and stay as found.
#include <string>

#include "effects/effect_header.h"
#include "effects/effects.h"
#include "framework/default_fields.h"

namespace editor {

namespace {

constexpr size_t kStartAngle = 597;
constexpr size_t kTilt = 603;

constexpr DefaultField kOwnDefaults[] = {
    RealDefault(kStartAngle, -90.0),
    RealDefault(kTilt, 0.3),
};

void SetDefaults(BlockBytes block, const EffectDefaultsInput& input) {
  const std::string once = std::string(kDefaultEffectText) + " ";
  WriteEffectHeader(block, kBoxEffectGroup, once + once, input.fontName);
  WriteDefaults(block, kOwnDefaults, ColorSettings{});
}

}  // namespace

const EffectType kOrbitEffect{"Orbit Effect", SetDefaults, nullptr};

}  // namespace editor
