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

// Paints the spans [xs[2i], xs[2i + 1]) of rows y .. y + rows − 1; the caller has
// clipped them to the surface.
void PaintRows(Surface& surface, const Paint& paint, int32_t y, int32_t rows, const int32_t* xs, int32_t spans);

// Device values of the depth class.
uint32_t EncodePixel(int32_t depth, Pixel p);
Pixel DecodeValue(int32_t depth, uint32_t value);

// The codecs of the depth classes, for loops specialised by depth.
struct DirectCodec {  // 1 and 24 bits: the pixels themselves
  static uint32_t encode(Pixel p) { return p; }
  static Pixel decode(uint32_t v) { return v & 0xFFFFFF; }
};
struct Cube8Codec {
  static uint32_t encode(Pixel p);
  static Pixel decode(uint32_t v);
};
struct Vga16Codec {
  static uint32_t encode(Pixel p);
  static Pixel decode(uint32_t v);
};

// A ternary raster operation (bits 16-23 of the code: the result for each combination
// pattern << 2 | source << 1 | destination) evaluated bitwise on device values.
class Rop3 {
 public:
  explicit Rop3(uint32_t rop) : code_((rop >> 16) & 0xFF) {
    for (uint32_t k = 0; k < 8; ++k) masks_[k] = (code_ >> k) & 1 ? ~0u : 0u;
  }
  uint32_t apply(uint32_t p, uint32_t s, uint32_t d) const {
    const uint32_t np = ~p, ns = ~s, nd = ~d;
    return (masks_[0] & np & ns & nd) | (masks_[1] & np & ns & d) | (masks_[2] & np & s & nd) |
           (masks_[3] & np & s & d) | (masks_[4] & p & ns & nd) | (masks_[5] & p & ns & d) |
           (masks_[6] & p & s & nd) | (masks_[7] & p & s & d);
  }
  bool usesSource() const { return ((code_ >> 2) ^ code_) & 0x33; }
  bool usesPattern() const { return ((code_ >> 4) ^ code_) & 0x0F; }
  // The equivalent ROP2 code when the source does not matter.
  int asRop2() const { return static_cast<int>((code_ & 3) | ((code_ >> 2) & 12)) + 1; }

 private:
  uint32_t code_;
  uint32_t masks_[8];
};

}  // namespace plat::gdi
