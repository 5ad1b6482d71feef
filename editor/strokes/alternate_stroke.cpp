// Alternate stroke: narrowing passes in two alternating colours.
#include "framework/common_fields.h"
#include "framework/default_fields.h"
#include "strokes/strokes.h"

namespace editor {

namespace {

using namespace stroke_field;
constexpr size_t kAlternateColor = 42;
constexpr size_t kBandWidth = 70;
constexpr size_t kGraduations = 76;

constexpr DefaultField kDefaults[] = {
    WordDefault(kPatterned, 1),
    RealDefault(kTotalWidth, 16.0),
    ColorDefault(kStrokeColor, kBlack),  // "First Color"
    RealDefault(kStrokeWidth, 1.0),
    ColorDefault(kAlternateColor, kWhite),
    RealDefault(kBandWidth, 16.0),
    WordDefault(kGraduations, 4),
};

void SetDefaults(BlockBytes block, const ColorSettings& settings) { WriteDefaults(block, kDefaults, settings); }

}  // namespace

const StrokeType kAlternateStroke{"Alternate Stroke", SetDefaults, nullptr};

}  // namespace editor
