// Alternate stroke: narrowing passes in two alternating colours.
#include "strokes/banded_layout.h"
#include "strokes/strokes.h"

namespace editor {

namespace {

constexpr auto kDefaults = BandedStrokeDefaults(16.0, kBlack, kWhite, 4);

}  // namespace

const StrokeType kAlternateStroke{"Alternate Stroke", WriteDefaultsOf<kDefaults>, nullptr};

}  // namespace editor
