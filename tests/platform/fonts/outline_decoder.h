// Outlines as contours of cubic segments, read two ways for comparison: from a native
// outline buffer (quadratic splines turned into cubics with the 2/3 control points),
// and from FreeType's own decomposition of a glyph.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_OUTLINE_H

namespace testing_support {

struct Pt {
  double x = 0;
  double y = 0;
};

struct Segment {
  bool curve = false;  // a cubic with controls c1, c2; else a line
  Pt c1, c2, end;
};

struct Contour {
  Pt start;
  std::vector<Segment> segments;  // the last one ends at start
};

// Decodes a native outline buffer, checking its structure; false (with a reason) for
// a record or contour that does not fit, an unknown record type or a spline of one point.
bool DecodeNative(const uint8_t* data, size_t size, std::vector<Contour>& out, std::string& why);

// FreeType's decomposition, conics raised to cubics, in the outline's units / divisor.
std::vector<Contour> DecomposeWithFreeType(const FT_Outline& outline, double divisor);

// Empty when both are the same shape within tolerance (contours in order, each
// compared from the same start point); else the first difference.
std::string CompareOutlines(const std::vector<Contour>& actual, const std::vector<Contour>& expected,
                            double tolerance);

}  // namespace testing_support
