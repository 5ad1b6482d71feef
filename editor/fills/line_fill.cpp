// Line fill: parallel stroked lines over a background.
#include "fills/fills.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

constexpr auto kDefaults = BandedDefaults(kDirectionBottom, 6.0);

void SetDefaults(BlockBytes block, const ColorSettings& settings) { WriteDefaults(block, kDefaults, settings); }

}  // namespace

const FillType kLineFill{"Line Fill", SetDefaults, nullptr};

}  // namespace editor
