// Radial fill: filled concentric discs from StartColor to EndColor.
#include "fills/fills.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

constexpr auto kDefaults = TwoColorDefaults(kDirectionCenter);

void SetDefaults(BlockBytes block, const ColorSettings& settings) { WriteDefaults(block, kDefaults, settings); }

}  // namespace

const FillType kRadialFill{"Radial Fill", SetDefaults, nullptr};

}  // namespace editor
