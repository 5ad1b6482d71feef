// Radial stroke: ever narrower passes from StartColor (widest) to EndColor.
#include "strokes/banded_layout.h"
#include "strokes/strokes.h"

namespace editor {

namespace {

constexpr auto kDefaults = BandedStrokeDefaults(9.0, kWhite, kBlack, 9);

}  // namespace

const StrokeType kRadialStroke{"Radial Stroke", WriteDefaultsOf<kDefaults>, nullptr};

}  // namespace editor
