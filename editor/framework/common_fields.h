// The leading fields every fill and every stroke block shares.
#pragma once

#include <cstddef>

#include "framework/block_fields.h"
#include "framework/type_rows.h"
#include "vxcore.h"

namespace editor {

namespace fill_field {
constexpr size_t kPatterned = 0;  // 0 for the solid fill, 1 for every other type
constexpr size_t kFillColor = 2;
}  // namespace fill_field

namespace stroke_field {
constexpr size_t kPatterned = 0;  // 0 for the single stroke, 1 for every other type
constexpr size_t kTotalWidth = 2;
constexpr size_t kStrokeColor = 8;
constexpr size_t kStrokeWidth = 36;
}  // namespace stroke_field

// The line a plain stroke draws, ready to draw with.
struct PlainStroke {
  ColorStruct color;
  double width;
};

PlainStroke ReadPlainStroke(ConstBlockBytes stroke);
// Strokes the current path with the line; consume clears the path, else it is kept.
void StrokePlainLine(const RenderTarget& target, const PlainStroke& line, bool consume);
// The colour of a plain fill, ready to draw with.
ColorStruct ReadPlainFillColor(ConstBlockBytes fill);
bool IsPatterned(ConstBlockBytes block);

}  // namespace editor
