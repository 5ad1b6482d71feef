#include "framework/common_fields.h"

#include "framework/stored_values.h"

namespace editor {

PlainStroke ReadPlainStroke(ConstBlockBytes stroke) {
  return {DrawableColor(ReadColor(stroke, stroke_field::kStrokeColor)),
          DrawableLineWidth(ReadReal(stroke, stroke_field::kStrokeWidth))};
}

ColorStruct ReadPlainFillColor(ConstBlockBytes fill) { return DrawableColor(ReadColor(fill, fill_field::kFillColor)); }

bool IsPatterned(ConstBlockBytes block) { return ReadWord(block, 0) != 0; }

}  // namespace editor
