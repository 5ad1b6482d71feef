// The two block layouts the graded fills share: Radial and Liner (two colours), Circle
// and Line (a background and stroked bands). They differ only in their defaults.
#pragma once

#include <array>

#include "framework/default_fields.h"

namespace editor {

namespace two_color_field {
constexpr size_t kStartColor = 2;
constexpr size_t kEndColor = 30;
constexpr size_t kGraduations = 58;
constexpr size_t kDirection = 60;
}  // namespace two_color_field

namespace banded_field {
constexpr size_t kFillColor = 2;
constexpr size_t kStartColor = 30;
constexpr size_t kEndColor = 58;
constexpr size_t kGraduations = 86;
constexpr size_t kDirection = 88;
constexpr size_t kStartLineWidth = 90;
constexpr size_t kEndLineWidth = 96;
constexpr size_t kFillSwitch = 102;
}  // namespace banded_field

// Where the fields every graded layout has lie.
struct GradedFields {
  size_t graduations, direction, startColor, endColor;
};
constexpr GradedFields kTwoColorFields{two_color_field::kGraduations, two_color_field::kDirection,
                                       two_color_field::kStartColor, two_color_field::kEndColor};
constexpr GradedFields kBandedFields{banded_field::kGraduations, banded_field::kDirection, banded_field::kStartColor,
                                     banded_field::kEndColor};

// Point directions (Radial, Circle, StarLite) and edge directions (Liner, Line).
constexpr uint16_t kDirectionCenter = 1;
constexpr uint16_t kDirectionCenterHorizontal = 13;
constexpr uint16_t kDirectionBottom = 12;

constexpr std::array<DefaultField, 5> TwoColorDefaults(uint16_t direction) {
  using namespace two_color_field;
  return {WordDefault(0, 1), ColorDefault(kStartColor, kBlue), ColorDefault(kEndColor, kWhite),
          WordDefault(kGraduations, 8), WordDefault(kDirection, direction)};
}

constexpr std::array<DefaultField, 9> BandedDefaults(uint16_t direction, double startLineWidth) {
  using namespace banded_field;
  return {WordDefault(0, 1),
          ColorDefault(kFillColor, kFillBlue),
          ColorDefault(kStartColor, kBlack),
          ColorDefault(kEndColor, kBlack),
          WordDefault(kGraduations, 8),
          WordDefault(kDirection, direction),
          RealDefault(kStartLineWidth, startLineWidth),
          RealDefault(kEndLineWidth, 1.0),
          WordDefault(kFillSwitch, 1)};
}

}  // namespace editor
