// The objects of the generated mixed documents.
#pragma once

#include <cstdint>

#include "document/records.h"
#include "framework/block_fields.h"
#include "framework/colors.h"
#include "mixed_shapes.h"
#include "render/handlers.h"

namespace bench {

// Object k: lines, curves, filled Squares, circles and filled closed paths with a
// black stroke 1 point wide, spread over a Letter page.
inline editor::ObjectRecord PageMixedObject(int64_t k) {
  using namespace editor;
  const ColorStruct fillColor{0, 0.4, 1, 0, kModelRgb, kRangeUnit};
  ObjectRecord object;
  object.strokeType = 1;
  SetStrokeDefaults(1, object.stroke, ColorSettings{});
  const double x = 20 + static_cast<double>(k % 60) * 12.5, y = 20 + static_cast<double>(k / 60 % 45) * 12.5;
  const auto shape = static_cast<MixedShape>(k % 5);
  MakeMixedShape(object.path, shape, x, y);
  if (shape == MixedShape::kSquare || shape == MixedShape::kPolygon) {
    object.fillType = 1;
    SetFillDefaults(1, object.fill, ColorSettings{});
    WriteColor(object.fill, 2, fillColor);
  }
  return object;
}

}  // namespace bench
