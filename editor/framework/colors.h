// Colours of the parameter blocks: the defaults in the document's colour model, and
// the conversions the renderers share.
#pragma once

#include <cstdint>

#include "vxcore.h"

namespace editor {

constexpr int16_t kModelGray = 1, kModelRgb = 2, kModelCmyk = 3;
constexpr int16_t kRange255 = 1, kRangeUnit = 2;

// The settings "ColorMode" (1 gray, 2 RGB, 3 CMYK) and "ColorRange" (1 components
// shown and stored as 0..255).
struct ColorSettings {
  int16_t model = kModelRgb;
  int16_t range = kRange255;
};

// One colour in the three models, components on 0..1.
struct DefaultColor {
  double gray;
  double red, green, blue;
  double cyan, magenta, yellow, black;
};

// The components of the settings' model, the others 0, in the settings' range.
ColorStruct MakeDefaultColor(const ColorSettings& settings, const DefaultColor& color);

// In place: model RGB, components 0..2 red, green and blue on 0..1 (range 2). A colour
// of an unknown model keeps its components.
void NormalizeToRgb(int16_t ctx, ColorStruct& color);

// The current colour := the stored colour, on its range's scale.
void SetStoredColor(int16_t ctx, const ColorStruct& color);

}  // namespace editor
