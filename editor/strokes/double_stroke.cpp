// Double stroke: a wide bottom line under a narrower top line.
#include "framework/common_fields.h"
#include "framework/default_fields.h"
#include "strokes/strokes.h"

namespace editor {

namespace {

using namespace stroke_field;
constexpr size_t kBottomColor = 42;
constexpr size_t kBottomWidth = 70;

constexpr DefaultField kDefaults[] = {
    WordDefault(kPatterned, 1),
    RealDefault(kTotalWidth, 7.0),
    ColorDefault(kStrokeColor, kLightGray),
    RealDefault(kStrokeWidth, 3.0),
    ColorDefault(kBottomColor, kMidGray),
    RealDefault(kBottomWidth, 7.0),
};

}  // namespace

const StrokeType kDoubleStroke{"Double Stroke", WriteDefaultsOf<kDefaults>, nullptr};

}  // namespace editor
