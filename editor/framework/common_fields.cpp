/*
 * Reads the leading fields of fill and stroke blocks, passing colours and widths through the
 * Drawable functions before they go to the engine, and strokes the current path with the result.
 */
#include "framework/common_fields.h"

#include "framework/colors.h"
#include "framework/stored_values.h"

namespace editor {

PlainStroke ReadPlainStroke(ConstBlockBytes stroke) {
  return {DrawableColor(ReadColor(stroke, stroke_field::kStrokeColor)),
          DrawableLineWidth(ReadReal(stroke, stroke_field::kStrokeWidth))};
}

void StrokePlainLine(const RenderTarget& target, const PlainStroke& line, bool consume) {
  VX_SETLINEWIDTH(target.ctx, line.width);
  SetStoredColor(target.ctx, line.color);
  if (consume)
    VX_STROKE(target.ctx, target.dc);
  else
    VX_STROKE_KEEPPATH(target.ctx, target.dc);
}

ColorStruct ReadPlainFillColor(ConstBlockBytes fill) { return DrawableColor(ReadColor(fill, fill_field::kFillColor)); }

// A block too short to hold the word reads as 0 and so counts as not patterned.
bool IsPatterned(ConstBlockBytes block) { return ReadWord(block, 0) != 0; }

}  // namespace editor
