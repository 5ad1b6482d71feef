// The fixed palettes of the depth classes: black and white at 1 bit, the 16 VGA colours
// at 4 bits, a 3-3-2 RGB cube at 8 bits. Index i and its complement (i XOR all ones)
// name complementary colours at 1 and 8 bits.
#pragma once

#include <span>

#include "plat/surface.h"

namespace plat::gdi {

std::span<const Pixel> PaletteOf(int32_t depth);
// The palette colour nearest to p (24 bits: p without its top byte).
Pixel NearestPixel(int32_t depth, Pixel p);
// 100 × luminance: 30 R + 59 G + 11 B, from 0 to 25,500.
inline uint32_t Luminance100(Pixel p) {
  return 30 * ((p >> 16) & 0xFF) + 59 * ((p >> 8) & 0xFF) + 11 * (p & 0xFF);
}
// The index of a colour of the 4-bit palette (0 when it is none).
uint32_t Vga16Index(Pixel p);
inline uint32_t Cube8Index(Pixel p) {
  return ((p >> 16) & 0xE0) | (((p >> 8) & 0xE0) >> 3) | ((p & 0xC0) >> 6);
}

}  // namespace plat::gdi
