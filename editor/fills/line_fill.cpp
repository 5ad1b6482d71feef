// Line fill: parallel stroked lines over a background.
#include "fills/fills.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

constexpr auto kDefaults = BandedDefaults(kDirectionBottom, 6.0);

}  // namespace

const FillType kLineFill{"Line Fill", WriteDefaultsOf<kDefaults>, nullptr};

}  // namespace editor
