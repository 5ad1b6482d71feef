// Sample dialog templates of the layer: one of every standard control kind, used by
// the layer's tests and its screenshot.
#pragma once

#include "plat/user.h"

namespace resources::samples {

// Ids of the "SAMPLE" template's controls.
enum SampleId : int {
  kOrientationGroup = 100,
  kPortrait = 101,
  kLandscape = 102,
  kRedraw = 103,
  kNameLabel = 104,
  kName = 105,
  kFontLabel = 106,
  kFont = 107,
  kSize = 108,
  kSizeValue = 109,
  kCarrier = 110,
  kSwatch = 111,
  kDepth = 112,
};

constexpr int kNameLimit = 12;

// Registers "SAMPLE" with the module.
void RegisterSampleDialogs(plat::HINSTANCE module);

}  // namespace resources::samples
