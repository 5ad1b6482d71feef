// Stored block values made safe to draw with. Blocks come from files: every value a
// renderer uses passes through here first, limited to what the settings dialogs allow.
#pragma once

#include "vxcore.h"

namespace editor {

// The line width dialog's range.
constexpr double kMinLineWidth = 0, kMaxLineWidth = 255;

// A colour of no known model (1..3) draws black; a range other than 0..255 is 0..1.
ColorStruct DrawableColor(ColorStruct color);
double DrawableLineWidth(double width);

}  // namespace editor
