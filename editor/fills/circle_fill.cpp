// Circle fill: concentric stroked rings over a background.
#include "fills/fills.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

constexpr auto kDefaults = BandedDefaults(kDirectionCenter, 1.0);

}  // namespace

const FillType kCircleFill{"Circle Fill", WriteDefaultsOf<kDefaults>, nullptr};

}  // namespace editor
