// The fill types, one file each; the renderer's FillHandlers gathers them by code.
#pragma once

#include "framework/type_rows.h"

namespace editor {

extern const FillType kSolidFill;     // 1
extern const FillType kRadialFill;    // 2
extern const FillType kLinerFill;     // 3
extern const FillType kCircleFill;    // 4
extern const FillType kLineFill;      // 5
extern const FillType kStarLiteFill;  // 6
extern const FillType kObjectFill;    // 7

// The most cells the object fill draws in one box: a box too large for its spacing gets
// them spread further apart.
constexpr double kMaxFillCells = 65536;

}  // namespace editor
