// Stored block values made safe to draw with. Blocks come from files: every value a
// renderer uses passes through here first, limited to what the settings dialogs allow.
#pragma once

#include <cstdint>

#include "vxcore.h"

namespace editor {

// The line width dialog's range.
constexpr double kMinLineWidth = 0, kMaxLineWidth = 255;

// A colour of no known model (1..3) draws black; a range other than 0..255 is 0..1.
ColorStruct DrawableColor(ColorStruct color);
double DrawableLineWidth(double width);

// The graduations dialog's range (the StarLite fill's rays: up to kMaxStarLiteRays).
constexpr int kMaxGraduations = 255;
constexpr int kMaxStarLiteRays = 360;
// A stored count limited to 1..maximum; the word is signed, so 0 and below give 1.
int DrawableGraduations(uint16_t stored, int maximum);

// A stored real limited to a dialog's range; a value that is not a number gives low.
double DrawableReal(double value, double low, double high);

}  // namespace editor
