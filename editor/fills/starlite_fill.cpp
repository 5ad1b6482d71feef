// StarLite fill: rays from a centre over a background.
#include "fills/fills.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

constexpr size_t kFillColor = 2;
constexpr size_t kRayColor = 30;
constexpr size_t kGraduations = 58;  // the number of rays
constexpr size_t kDirection = 60;
constexpr size_t kRayWidth = 62;
constexpr size_t kFillSwitch = 68;

constexpr DefaultField kDefaults[] = {
    WordDefault(0, 1),
    ColorDefault(kFillColor, kFillBlue),
    ColorDefault(kRayColor, kYellow),
    WordDefault(kGraduations, 36),
    WordDefault(kDirection, kDirectionCenter),
    RealDefault(kRayWidth, 1.0),
    WordDefault(kFillSwitch, 1),
};

}  // namespace

const FillType kStarLiteFill{"StarLite Fill", WriteDefaultsOf<kDefaults>, nullptr};

}  // namespace editor
