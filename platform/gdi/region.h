// Regions: sets of surface pixels as sorted, disjoint half-open spans per row. A DC's
// clip region narrows every primitive to its spans.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plat/types.h"

namespace plat::gdi {

struct FixedPoint;
enum class FillRule : uint8_t;

struct SpanRegion {
  int32_t top = 0;                 // first row
  std::vector<uint32_t> rowStart;  // row top + i holds xs[rowStart[i] .. rowStart[i + 1])
  std::vector<int32_t> xs;         // [left, right) pairs, left to right
  RECT box{};                      // the smallest rectangle around the spans

  int32_t bottom() const { return top + static_cast<int32_t>(rowStart.empty() ? 0 : rowStart.size() - 1); }
  bool empty() const { return xs.empty(); }
  // The spans of row y: a pointer to `count` pairs (none outside the rows).
  const int32_t* row(int32_t y, int32_t& count) const;
  // The same pixels moved by (dx, dy).
  SpanRegion moved(int32_t dx, int32_t dy) const;
};

using SharedRegion = std::shared_ptr<const SpanRegion>;

// The common part of two half-open rectangles (empty when they do not meet).
inline RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
              a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

// The pixels the filler covers for the polygons (as FillPolygons takes them).
SpanRegion RegionFromPolygons(const FixedPoint* points, const int* counts, int polygons, FillRule rule);
SpanRegion RegionFromRect(const RECT& r);

enum class RegionOp : uint8_t { And, Or, Xor, Diff };
SpanRegion CombineRegions(const SpanRegion& a, const SpanRegion& b, RegionOp op);

// Calls piece(x0, x1) for each part of [x0, x1) on row y inside the region, left to
// right; without a region the whole run.
template <class Piece>
void ForEachInside(const SpanRegion* region, int32_t y, int32_t x0, int32_t x1, Piece&& piece) {
  if (!region) {
    if (x0 < x1) piece(x0, x1);
    return;
  }
  int32_t count = 0;
  const int32_t* xs = region->row(y, count);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t left = xs[2 * i], right = xs[2 * i + 1];
    if (right <= x0) continue;
    if (left >= x1) break;
    piece(left > x0 ? left : x0, right < x1 ? right : x1);
  }
}

}  // namespace plat::gdi
