// Realised pens and brushes, and the span and pixel writers that apply a binary raster
// operation (ROP2) with them.
//
// Raster operations work on device values: pixels at 1 and 24 bits, palette indices at
// 4 and 8 bits, so that inverting a palette surface twice restores it exactly.
#pragma once

#include <cstdint>

#include "plat/surface.h"

namespace plat::gdi {

// An 8 × 8 pattern in device values and as pixels; solid when all 64 are equal.
struct Pattern {
  uint32_t values[64];
  Pixel pixels[64];
  bool solid = true;
};

// A pen or brush colour realised on a surface of the depth: the nearest palette colour,
// or, for brushes on 1-bit surfaces, an ordered dither by luminance.
void RealizeColor(Pattern& pattern, int32_t depth, COLORREF color, bool dither);

// The last brush realised by a DC, kept while brush, colour and depth stay the same.
struct BrushCache {
  bool valid = false;
  uint16_t brush = 0;
  COLORREF color = 0;
  int32_t depth = 0;
  Pattern pattern;
};

// How spans are painted: a pattern anchored at the origin, combined with the
// destination by a ROP2 code (R2_BLACK .. R2_WHITE).
struct Paint {
  const Pattern* pattern = nullptr;
  int32_t orgX = 0;
  int32_t orgY = 0;
  int rop2 = 13;
};

// Paints pixels x0 .. x1 − 1 of row y; the caller has clipped them to the surface.
void PaintSpan(Surface& surface, const Paint& paint, int32_t y, int32_t x0, int32_t x1);
void PaintPixel(Surface& surface, const Paint& paint, int32_t x, int32_t y);

// Device values of the depth class.
uint32_t EncodePixel(int32_t depth, Pixel p);
Pixel DecodeValue(int32_t depth, uint32_t value);
uint32_t ValueMask(int32_t depth);

// The result of ternary raster operation `rop` (bits 16-23 of the code) for device
// values p, s and d, evaluated bitwise.
inline uint32_t ApplyRop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
  const uint32_t code = (rop >> 16) & 0xFF;
  uint32_t r = 0;
  for (uint32_t k = 0; k < 8; ++k) {
    if (!(code & (1u << k))) continue;
    const uint32_t pm = (k & 4) ? p : ~p;
    const uint32_t sm = (k & 2) ? s : ~s;
    const uint32_t dm = (k & 1) ? d : ~d;
    r |= pm & sm & dm;
  }
  return r;
}

}  // namespace plat::gdi
