// The scanline polygon filler. Vertices are 24.8 fixed-point pixel coordinates; a pixel
// is inside when its centre is, with edges exactly on a centre counting to their right
// and below (half-open spans: right and bottom edges are excluded). All polygons of one
// call form one shape, so every pixel is emitted at most once.
#pragma once

#include <cstdint>

#include "plat/types.h"

namespace plat::gdi {

constexpr int32_t kFixShift = 8;
constexpr int32_t kFixOne = 1 << kFixShift;
// Coordinates are limited to this many pixels either side of 0 before they become
// fixed point, which keeps every product of the filler within 64 bits.
constexpr int32_t kCoordLimit = 1 << 20;

struct FixedPoint {
  int32_t x = 0;
  int32_t y = 0;
};

enum class FillRule : uint8_t { Alternate, Winding };

// Receives the spans of the rows y .. y + rows − 1, clipped: `spans` pairs
// [xs[2i], xs[2i + 1]), left to right and disjoint.
struct SpanSink {
  void (*emit)(void* context, int32_t y, int32_t rows, const int32_t* xs, int32_t spans);
  void* context;
};

// Fills the polygons (each one closed implicitly); counts[i] points belong to polygon i.
void FillPolygons(const FixedPoint* points, const int* counts, int polygons, FillRule rule, const RECT& clip,
                  SpanSink sink);

// What FillPolygons paints with the winding rule, for polygons that are convex and all
// turn the same way, such as a wide line's pieces: the union of each one's span per row,
// from the first row where that fails on through FillPolygons.
void FillUnionOfConvex(const FixedPoint* points, const int* counts, int polygons, const RECT& clip, SpanSink sink);

}  // namespace plat::gdi
