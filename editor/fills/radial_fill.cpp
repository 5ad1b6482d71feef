// Radial fill: filled concentric discs from StartColor to EndColor.
#include "fills/fills.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

constexpr auto kDefaults = TwoColorDefaults(kDirectionCenter);

}  // namespace

const FillType kRadialFill{"Radial Fill", WriteDefaultsOf<kDefaults>, nullptr};

}  // namespace editor
