// Liner fill: nested filled rectangles growing from an edge or a centre line.
#include "fills/fills.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

constexpr auto kDefaults = TwoColorDefaults(kDirectionCenterHorizontal);

void SetDefaults(BlockBytes block, const ColorSettings& settings) { WriteDefaults(block, kDefaults, settings); }

}  // namespace

const FillType kLinerFill{"Liner Fill", SetDefaults, nullptr};

}  // namespace editor
