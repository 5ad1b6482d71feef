// Liner fill: nested filled rectangles growing from an edge or a centre line.
#include "fills/fills.h"
#include "fills/graded_layouts.h"

namespace editor {

namespace {

constexpr auto kDefaults = TwoColorDefaults(kDirectionCenterHorizontal);

}  // namespace

const FillType kLinerFill{"Liner Fill", WriteDefaultsOf<kDefaults>, nullptr};

}  // namespace editor
