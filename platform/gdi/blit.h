// Block transfers with ternary raster operations, shared by the blits and the DIB
// functions.
#pragma once

#include "gdi/draw.h"

namespace plat::gdi {

// Rows of source pixels, `width` per row, top row first, of a depth class.
struct PixelRows {
  const Pixel* pixels = nullptr;
  int32_t width = 0, height = 0, depth = 24;
  const Pixel* row(int32_t y) const { return pixels + static_cast<size_t>(y) * static_cast<size_t>(width); }
};
inline PixelRows RowsOf(const Surface& s) { return PixelRows{s.pixels.data(), s.width, s.height, s.depth}; }

// A source rectangle on source pixels; negative sizes mirror.
struct BlitSource {
  PixelRows surface;
  int64_t x = 0, y = 0, width = 0, height = 0;
  COLORREF bkColor = 0xFFFFFF;   // a colour source meets a monochrome destination as
                                 // white where it equals this colour
  bool monoUsesColors = true;    // a monochrome source takes the destination's text and
                                 // background colours
};

// Applies rop to the destination rectangle (logical coordinates; negative sizes mirror)
// with the source stretched over it (nearest neighbour), the DC's brush and the
// destination. Without a source the operation must not use one.
// Copies count pixels onto a 24-bit target's row from surface pixel `at` on, within the
// clip and the clip region.
void CopyRow(Target& t, POINT at, const Pixel* pixels, int64_t count);

bool RopBlit(Target& dest, int64_t x, int64_t y, int64_t width, int64_t height, const BlitSource* source,
             DWORD rop);

}  // namespace plat::gdi
