// Circle fill: concentric stroked rings over a background.
#include "fills/fills.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

constexpr auto kDefaults = BandedDefaults(kDirectionCenter, 1.0);

void SetDefaults(BlockBytes block, const ColorSettings& settings) { WriteDefaults(block, kDefaults, settings); }

}  // namespace

const FillType kCircleFill{"Circle Fill", SetDefaults, nullptr};

}  // namespace editor
