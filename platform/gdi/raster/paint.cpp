// Realised colours and the ROP2 span and pixel writers.
#include "gdi/raster/paint.h"

#include <algorithm>

#include "gdi/palette.h"

namespace plat::gdi {

namespace {

constexpr uint8_t kBayer[64] = {
    0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
    12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
    3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
    15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21,
};

// Device values are the pixels themselves at 1 and 24 bits.
struct DirectCodec {
  static uint32_t encode(Pixel p) { return p; }
  static Pixel decode(uint32_t v) { return v & 0xFFFFFF; }
};
struct Cube8Codec {
  static uint32_t encode(Pixel p) { return Cube8Index(p); }
  static Pixel decode(uint32_t v) { return PaletteOf(8)[v & 0xFF]; }
};
struct Vga16Codec {
  static uint32_t encode(Pixel p) { return Vga16Index(p); }
  static Pixel decode(uint32_t v) { return PaletteOf(4)[v & 0xF]; }
};

// The four minterm masks of a ROP2 code.
struct Rop2Masks {
  uint32_t m[4];
  explicit Rop2Masks(int rop2) {
    const int table = (rop2 - 1) & 15;
    for (int k = 0; k < 4; ++k) m[k] = (table >> k) & 1 ? ~0u : 0u;
  }
  uint32_t apply(uint32_t p, uint32_t d) const {
    return (m[0] & ~p & ~d) | (m[1] & ~p & d) | (m[2] & p & ~d) | (m[3] & p & d);
  }
};

const uint32_t* PatternRow(const Paint& paint, int32_t y) {
  return paint.pattern->values + static_cast<uint32_t>(y - paint.orgY) % 8 * 8;
}

template <class Codec>
void GenericSpan(Surface& s, const Paint& paint, int32_t y, int32_t x0, int32_t x1) {
  const Rop2Masks rop(paint.rop2);
  const uint32_t* pattern = PatternRow(paint, y);
  Pixel* row = s.row(y);
  for (int32_t x = x0; x < x1; ++x) {
    const uint32_t p = pattern[static_cast<uint32_t>(x - paint.orgX) % 8];
    row[x] = Codec::decode(rop.apply(p, Codec::encode(row[x])));
  }
}

void CopySpan(Surface& s, const Paint& paint, int32_t y, int32_t x0, int32_t x1) {
  Pixel* row = s.row(y);
  if (paint.pattern->solid) {
    std::fill(row + x0, row + x1, paint.pattern->pixels[0]);
    return;
  }
  const Pixel* pattern = paint.pattern->pixels + static_cast<uint32_t>(y - paint.orgY) % 8 * 8;
  for (int32_t x = x0; x < x1; ++x) row[x] = pattern[static_cast<uint32_t>(x - paint.orgX) % 8];
}

void InvertSpan(Surface& s, int32_t y, int32_t x0, int32_t x1) {
  Pixel* row = s.row(y);
  for (int32_t x = x0; x < x1; ++x) row[x] ^= 0xFFFFFF;
}

}  // namespace

void RealizeColor(Pattern& pattern, int32_t depth, COLORREF color, bool dither) {
  const Pixel p = PixelFromColor(color);
  const Pixel nearest = NearestPixel(depth, p);
  pattern.solid = true;
  if (depth == 1 && dither) {
    const uint32_t level = (Luminance100(p) * 64 + 12750) / 25500;
    for (int i = 0; i < 64; ++i) pattern.pixels[i] = level > kBayer[i] ? 0xFFFFFF : 0x000000;
    pattern.solid = level == 0 || level == 64;
  } else {
    std::fill(std::begin(pattern.pixels), std::end(pattern.pixels), nearest);
  }
  for (int i = 0; i < 64; ++i) pattern.values[i] = EncodePixel(depth, pattern.pixels[i]);
}

uint32_t EncodePixel(int32_t depth, Pixel p) {
  switch (depth) {
    case 4: return Vga16Codec::encode(p);
    case 8: return Cube8Codec::encode(p);
    default: return DirectCodec::encode(p);
  }
}

Pixel DecodeValue(int32_t depth, uint32_t value) {
  switch (depth) {
    case 4: return Vga16Codec::decode(value);
    case 8: return Cube8Codec::decode(value);
    default: return DirectCodec::decode(value);
  }
}

uint32_t ValueMask(int32_t depth) {
  switch (depth) {
    case 4: return 0xF;
    case 8: return 0xFF;
    default: return 0xFFFFFF;
  }
}

void PaintSpan(Surface& s, const Paint& paint, int32_t y, int32_t x0, int32_t x1) {
  if (x0 >= x1) return;
  switch (paint.rop2) {
    case 13: CopySpan(s, paint, y, x0, x1); return;   // R2_COPYPEN
    case 11: return;                                  // R2_NOP
    case 1: std::fill(s.row(y) + x0, s.row(y) + x1, 0x000000); return;
    case 16: std::fill(s.row(y) + x0, s.row(y) + x1, 0xFFFFFF); return;
    case 6:                                           // R2_NOT
      if (s.depth != 4) {
        InvertSpan(s, y, x0, x1);
        return;
      }
      break;
    default: break;
  }
  switch (s.depth) {
    case 4: GenericSpan<Vga16Codec>(s, paint, y, x0, x1); return;
    case 8: GenericSpan<Cube8Codec>(s, paint, y, x0, x1); return;
    default: GenericSpan<DirectCodec>(s, paint, y, x0, x1); return;
  }
}

void PaintPixel(Surface& s, const Paint& paint, int32_t x, int32_t y) { PaintSpan(s, paint, y, x, x + 1); }

}  // namespace plat::gdi
