// The block layout the Radial and Alternate strokes share: narrowing passes between
// two colours. They differ only in their defaults.
#pragma once

#include <array>

#include "framework/common_fields.h"
#include "framework/default_fields.h"

namespace editor {

namespace banded_stroke_field {
constexpr size_t kSecondColor = 42;  // EndColor, AlternateColor
constexpr size_t kBandWidth = 70;    // the width of the widest pass
constexpr size_t kGraduations = 76;
}  // namespace banded_stroke_field

// first: StartColor or "First Color" (in the StrokeColor field); second: EndColor or
// "Alternate Color". StrokeWidth is 1.0 and not used.
constexpr std::array<DefaultField, 7> BandedStrokeDefaults(double width, const DefaultColor& first,
                                                           const DefaultColor& second, uint16_t graduations) {
  using namespace stroke_field;
  using namespace banded_stroke_field;
  return {WordDefault(kPatterned, 1),      RealDefault(kTotalWidth, width),     ColorDefault(kStrokeColor, first),
          RealDefault(kStrokeWidth, 1.0),  ColorDefault(kSecondColor, second),  RealDefault(kBandWidth, width),
          WordDefault(kGraduations, graduations)};
}

}  // namespace editor
