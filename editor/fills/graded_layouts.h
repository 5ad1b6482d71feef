// The two block layouts the graded fills share: Radial and Liner (two colours), Circle
// and Line (a background and stroked bands). They differ only in their defaults.
#pragma once

#include <array>

#include "framework/default_fields.h"
#include "framework/settings_menu.h"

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

// The "Direction" sub-menus: the point directions from command 104, the edge
// directions from 104.
constexpr std::array<SettingItem, 9> PointDirectionItems(size_t field) {
  return {DirectionItem(104, "Center", field, 1),       DirectionItem(105, "Lower Left", field, 3),
          DirectionItem(106, "Left Center", field, 9),  DirectionItem(107, "Upper Left", field, 6),
          DirectionItem(108, "Lower Right", field, 5),  DirectionItem(109, "Right Center", field, 10),
          DirectionItem(110, "Upper Right", field, 8),  DirectionItem(111, "Upper Center", field, 7),
          DirectionItem(112, "Lower Center", field, 4)};
}
constexpr std::array<SettingItem, 6> EdgeDirectionItems(size_t field) {
  return {DirectionItem(104, "Center Horizontal", field, 13), DirectionItem(105, "Center Vertical", field, 14),
          DirectionItem(106, "Left", field, 0),               DirectionItem(107, "Top", field, 11),
          DirectionItem(108, "Right", field, 2),              DirectionItem(109, "Bottom", field, 12)};
}
// Start and end colour and the graduations of the two-colour layout.
constexpr std::array<SettingItem, 3> TwoColorItems() {
  using namespace two_color_field;
  return {ColorItem(101, "Start Color...", kStartColor), ColorItem(102, "End Color...", kEndColor),
          GraduationsItem(103, kGraduations)};
}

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
