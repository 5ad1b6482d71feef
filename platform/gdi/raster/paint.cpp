// Realised colours and the ROP2 span and pixel writers.
#include "gdi/raster/paint.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gdi/palette.h"

namespace plat::gdi {

namespace {

// Thresholds for dithering, 64 cells in the same row-by-row order as a pattern's pixels. A cell
// turns white when the colour's level, 0 to 64, is above its threshold, so level 0 leaves every
// cell black and level 64 makes every cell white.
constexpr uint8_t kBayer[64] = {
    0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26,
    12, 44, 4,  36, 14, 46, 6,  38, 60, 28, 52, 20, 62, 30, 54, 22,
    3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27, 49, 17, 57, 25,
    15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21,
};

// The four minterm masks of a ROP2 code.
struct Rop2Masks {
  // m[k] covers the case where the pattern bit is k >> 1 and the destination bit is k & 1; it is
  // all ones when that case yields 1.
  uint32_t m[4];
  explicit Rop2Masks(int rop2) {
    // Codes count from 1, so the truth table is the code less one. Code 7 gives 6, binary 0110:
    // m[1] and m[2] are set and apply() becomes p ^ d.
    const int table = (rop2 - 1) & 15;
    for (int k = 0; k < 4; ++k) m[k] = (table >> k) & 1 ? ~0u : 0u;
  }
  uint32_t apply(uint32_t p, uint32_t d) const {
    return (m[0] & ~p & ~d) | (m[1] & ~p & d) | (m[2] & p & ~d) | (m[3] & p & d);
  }
};

// Sets n pixels to v. Where the processor has 16-byte stores, short runs take a few
// overlapping unaligned ones, long runs aligned ones between an unaligned head and tail.
void FillPixels(Pixel* p, size_t n, Pixel v) {
#if defined(__SSE2__)
  const __m128i value = _mm_set1_epi32(static_cast<int>(v));
  const auto four = [&](Pixel* at) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value); };
  // Below four pixels a 16-byte store would overrun the span. For three, the two 8-byte stores
  // share the middle pixel.
  if (n < 4) {
    if (n >= 2) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p), value);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p + n - 2), value);
    } else if (n == 1) {
      *p = v;
    }
    return;
  }
  Pixel* const end = p + n;
  four(p);
  four(end - 4);
  if (n <= 8) return;
  four(p + 4);
  four(end - 8);
  if (n <= 16) return;
  // The first 16-byte boundary strictly after p, at most four pixels on, so the unaligned store at
  // p has covered everything before it. With p 4 bytes past a boundary, q is p + 3.
  auto* q = reinterpret_cast<Pixel*>((reinterpret_cast<uintptr_t>(p) + 16) & ~uintptr_t{15});
  for (; end - q >= 16; q += 16) {
    _mm_store_si128(reinterpret_cast<__m128i*>(q), value);
    _mm_store_si128(reinterpret_cast<__m128i*>(q + 4), value);
    _mm_store_si128(reinterpret_cast<__m128i*>(q + 8), value);
    _mm_store_si128(reinterpret_cast<__m128i*>(q + 12), value);
  }
  // Up to three pixels may remain after this loop; the store at end - 4 has already set them.
  for (; end - q >= 4; q += 4) _mm_store_si128(reinterpret_cast<__m128i*>(q), value);
#else
  for (; n > 0; --n) *p++ = v;
#endif
}

const uint32_t* PatternRow(const Paint& paint, int32_t y) {
  // The unsigned remainder keeps rows above the origin in step: y - orgY = -1 wraps to 2^32 - 1,
  // which gives row 7, where a signed remainder would give -1 and index before the pattern.
  return paint.pattern->values + static_cast<uint32_t>(y - paint.orgY) % 8 * 8;
}

template <class Codec>
void GenericSpan(Surface& s, const Paint& paint, int32_t y, int32_t x0, int32_t x1) {
  // The operation combines encoded values, not colours: the destination is encoded, merged with
  // the pattern's ready-encoded value and decoded again. Complements set bits above the depth,
  // which the palette codecs mask off when decoding.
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
  const Pixel* pattern = paint.pattern->pixels + static_cast<uint32_t>(y - paint.orgY) % 8 * 8;
  for (int32_t x = x0; x < x1; ++x) row[x] = pattern[static_cast<uint32_t>(x - paint.orgX) % 8];
}

void InvertSpan(Surface& s, int32_t y, int32_t x0, int32_t x1) {
  Pixel* row = s.row(y);
  // Flips the 24 colour bits and leaves the top byte as it was.
  for (int32_t x = x0; x < x1; ++x) row[x] ^= 0xFFFFFF;
}

}  // namespace

void RealizeColor(Pattern& pattern, int32_t depth, COLORREF color, bool dither) {
  const Pixel p = PixelFromColor(color);
  const Pixel nearest = NearestPixel(depth, p);
  pattern.solid = true;
  if (depth == 1 && dither) {
    // Scales to 0..64, rounding to nearest: 12750 gives 828750 / 25500 = 32, so the cells with
    // thresholds below 32 turn white.
    const uint32_t level = (Luminance100(p) * 64 + 12750) / 25500;
    for (int i = 0; i < 64; ++i) pattern.pixels[i] = level > kBayer[i] ? 0xFFFFFF : 0x000000;
    // At either end all cells are equal, so PaintRows can fill from pixels[0] alone.
    pattern.solid = level == 0 || level == 64;
  } else {
    std::fill(std::begin(pattern.pixels), std::end(pattern.pixels), nearest);
  }
  // Encoded once here so that spans need not do it per pixel. The values suit this depth only; a
  // surface painted with them must have the same one.
  for (int i = 0; i < 64; ++i) pattern.values[i] = EncodePixel(depth, pattern.pixels[i]);
}

uint32_t Cube8Codec::encode(Pixel p) { return Cube8Index(p); }
Pixel Cube8Codec::decode(uint32_t v) { return PaletteOf(8)[v & 0xFF]; }
uint32_t Vga16Codec::encode(Pixel p) { return Vga16Index(p); }
Pixel Vga16Codec::decode(uint32_t v) { return PaletteOf(4)[v & 0xF]; }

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

namespace {

template <class SpanFn>
void ForEachSpan(int32_t y, int32_t rows, const int32_t* xs, int32_t spans, SpanFn fn) {
  // Each row gets the same span list, as the filler reports a run of unchanged rows in one call.
  for (int32_t k = 0; k < rows; ++k)
    for (int32_t i = 0; i < spans; ++i) fn(y + k, xs[2 * i], xs[2 * i + 1]);
}

}  // namespace

void PaintRows(Surface& s, const Paint& paint, int32_t y, int32_t rows, const int32_t* xs, int32_t spans) {
  const auto fill = [&](Pixel value) {
    ForEachSpan(y, rows, xs, spans, [&](int32_t row, int32_t x0, int32_t x1) {
      // The unsigned length needs x0 <= x1, and nothing here clips: spans must already lie within
      // the surface.
      FillPixels(s.row(row) + x0, static_cast<size_t>(x1 - x0), value);
    });
  };
  switch (paint.rop2) {
    case 13:  // R2_COPYPEN
      if (paint.pattern->solid) {
        fill(paint.pattern->pixels[0]);
      } else {
        ForEachSpan(y, rows, xs, spans, [&](int32_t row, int32_t x0, int32_t x1) { CopySpan(s, paint, row, x0, x1); });
      }
      return;
    case 11: return;  // R2_NOP
    case 1: fill(0x000000); return;
    case 16: fill(0xFFFFFF); return;
    case 6:  // R2_NOT
      // At depth 4 the complement is taken on the palette index, so this case leaves the switch
      // for GenericSpan instead of flipping colour bits.
      if (s.depth != 4) {
        ForEachSpan(y, rows, xs, spans, [&](int32_t row, int32_t x0, int32_t x1) { InvertSpan(s, row, x0, x1); });
        return;
      }
      break;
    default: break;
  }
  switch (s.depth) {
    case 4:
      ForEachSpan(y, rows, xs, spans,
                  [&](int32_t row, int32_t x0, int32_t x1) { GenericSpan<Vga16Codec>(s, paint, row, x0, x1); });
      return;
    case 8:
      ForEachSpan(y, rows, xs, spans,
                  [&](int32_t row, int32_t x0, int32_t x1) { GenericSpan<Cube8Codec>(s, paint, row, x0, x1); });
      return;
    default:
      ForEachSpan(y, rows, xs, spans,
                  [&](int32_t row, int32_t x0, int32_t x1) { GenericSpan<DirectCodec>(s, paint, row, x0, x1); });
  }
}

}  // namespace plat::gdi
