// What the drawing primitives and the blits share: a DC's target and its realised
// brush.
#pragma once

#include <vector>

#include "gdi/dc.h"
#include "gdi/raster/fill.h"
#include "gdi/region.h"

namespace plat::gdi {

// A DC ready to draw: its surface, the clip in force (within the clip region's box)
// and the clip region, if any.
struct Target {
  DeviceContext* dc = nullptr;
  Surface* surface = nullptr;
  RECT clip{};
  const SpanRegion* region = nullptr;
};

// False when the DC is unknown or has no surface.
bool OpenTarget(HDC handle, Target& target);

// Whether drawing may change surface pixel p.
bool IsInside(const Target& t, POINT p);

// Logical point to surface pixel, limited to the filler's coordinate range.
POINT ToDevice(const DeviceContext& dc, int64_t x, int64_t y);

// The brush realised for the DC's surface, or null for a hollow brush or unknown handle.
const Pattern* RealizedBrush(DeviceContext& dc, HBRUSH brush);

// Paints spans into a surface, inside the region if there is one, and remembers the
// area they cover.
struct SpanPainter {
  SpanPainter(Surface* target, Paint how, const SpanRegion* inside) : surface(target), paint(how), region(inside) {}

  Surface* surface;
  Paint paint;
  RECT area{};
  const SpanRegion* region;

  SpanSink sink() { return SpanSink{&SpanPainter::Emit, this}; }
  // Paints [left, right) × [top, bottom), already clipped and not empty.
  void box(const RECT& r);
  // Marks the covered area dirty.
  void finish() { surface->markDirty(area); }

 private:
  static void Emit(void* context, int32_t y, int32_t rows, const int32_t* xs, int32_t spans);
  void paintInside(int32_t y, int32_t rows, const int32_t* xs, int32_t spans);
  std::vector<int32_t> inside_;
};

}  // namespace plat::gdi
