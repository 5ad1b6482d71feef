// What the drawing primitives and the blits share: a DC's target and its realised
// brush.
#pragma once

#include "gdi/dc.h"
#include "gdi/raster/fill.h"

namespace plat::gdi {

// A DC ready to draw: its surface and the clip in force.
struct Target {
  DeviceContext* dc = nullptr;
  Surface* surface = nullptr;
  RECT clip{};
};

// False when the DC is unknown or has no surface.
bool OpenTarget(HDC handle, Target& target);

// Logical point to surface pixel, limited to the filler's coordinate range.
POINT ToDevice(const DeviceContext& dc, int64_t x, int64_t y);

// The brush realised for the DC's surface, or null for a hollow brush or unknown handle.
const Pattern* RealizedBrush(DeviceContext& dc, HBRUSH brush);

// Paints spans into a surface and remembers the area they cover.
struct SpanPainter {
  Surface* surface;
  Paint paint;
  RECT area{};

  SpanSink sink() { return SpanSink{&SpanPainter::Emit, this}; }
  // Paints [left, right) × [top, bottom), already clipped and not empty.
  void box(const RECT& r);
  // Marks the covered area dirty.
  void finish() { surface->markDirty(area); }

 private:
  static void Emit(void* context, int32_t y, int32_t rows, const int32_t* xs, int32_t spans);
};

}  // namespace plat::gdi
