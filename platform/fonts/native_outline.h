// The native outline buffer (see plat/fonts.h) built from a FreeType outline.
#pragma once

#include <cstdint>
#include <vector>

#include "fonts/freetype.h"
#include FT_OUTLINE_H

namespace plat {

// Maps design units to glyph units: p' = scale * (x m11 + y m21, x m12 + y m22).
struct OutlinePlacement {
  double scale = 1.0;
  double m11 = 1.0, m12 = 0.0, m21 = 0.0, m22 = 1.0;
};

// The control box of the placed points, in glyph units.
struct OutlineBox {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool empty = true;
};

enum class NativeOutlineResult {
  ok,
  cubicSegments,  // PostScript-flavoured outlines have no native form
  malformed,      // contour ends out of order or out of range
};

// Appends the outline's contours to out. Contours of fewer than two points draw
// nothing and are left out, so a blank glyph appends nothing.
NativeOutlineResult AppendNativeOutline(const FT_Outline& outline, const OutlinePlacement& placement,
                                        std::vector<uint8_t>& out, OutlineBox& box);

}  // namespace plat
