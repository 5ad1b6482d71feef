// Radial stroke: ever narrower passes from StartColor (widest) to EndColor.
#include "framework/common_fields.h"
#include "framework/default_fields.h"
#include "strokes/strokes.h"

namespace editor {

namespace {

using namespace stroke_field;
constexpr size_t kEndColor = 42;
constexpr size_t kBandWidth = 70;
constexpr size_t kGraduations = 76;

constexpr DefaultField kDefaults[] = {
    WordDefault(kPatterned, 1),
    RealDefault(kTotalWidth, 9.0),
    ColorDefault(kStrokeColor, kWhite),  // StartColor
    RealDefault(kStrokeWidth, 1.0),
    ColorDefault(kEndColor, kBlack),
    RealDefault(kBandWidth, 9.0),
    WordDefault(kGraduations, 9),
};

void SetDefaults(BlockBytes block, const ColorSettings& settings) { WriteDefaults(block, kDefaults, settings); }

}  // namespace

const StrokeType kRadialStroke{"Radial Stroke", SetDefaults, nullptr};

}  // namespace editor
