// The fixed palettes.
#include "gdi/palette.h"

#include <array>

namespace plat::gdi {

namespace {

// Holds the colour tables for 1, 4 and 8 bits and maps any pixel to the closest colour a depth can
// show. NearestPixel picks the method by depth: a luminance threshold, a search of the 16 colours,
// or rounding each channel of the cube.
constexpr std::array<Pixel, 2> kMono = {0x000000, 0xFFFFFF};

constexpr std::array<Pixel, 16> kVga = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Spreads 0 to 7 over 0 to 255 so that opposite levels add up to 255: 3 gives 109 and 4 gives 146.
constexpr uint32_t Level3(uint32_t k) { return (k * 255 + 3) / 7; }

constexpr std::array<Pixel, 256> MakeCube() {
  std::array<Pixel, 256> cube{};
  for (uint32_t i = 0; i < 256; ++i)
    cube[i] = (Level3(i >> 5) << 16) | (Level3((i >> 2) & 7) << 8) | ((i & 3) * 85);
  return cube;
}
constexpr std::array<Pixel, 256> kCube = MakeCube();

uint32_t SquaredDistance(Pixel a, Pixel b) {
  uint32_t sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += static_cast<uint32_t>(d * d);
  }
  return sum;
}

Pixel NearestVga(Pixel p) {
  Pixel best = kVga[0];
  uint32_t bestDistance = ~0u;
  for (const Pixel c : kVga) {
    const uint32_t d = SquaredDistance(c, p);
    // The strict comparison lets the lower index win a tie: 0x404040 is 12288 away from both black
    // and 0x808080, and becomes black.
    if (d < bestDistance) bestDistance = d, best = c;
  }
  return best;
}

Pixel NearestCube(Pixel p) {
  // Adding 127 rounds to the closest level: 0x80 gives 1023 / 255 = 4 here and 511 / 255 = 2 for
  // blue, so 0x808080 becomes 0x9292AA.
  const uint32_t r = (((p >> 16) & 0xFF) * 7 + 127) / 255;
  const uint32_t g = (((p >> 8) & 0xFF) * 7 + 127) / 255;
  const uint32_t b = ((p & 0xFF) * 3 + 127) / 255;
  return kCube[(r << 5) | (g << 2) | b];
}

}  // namespace

std::span<const Pixel> PaletteOf(int32_t depth) {
  switch (depth) {
    case 1: return kMono;
    case 4: return kVga;
    case 8: return kCube;
    default: return {};
  }
}

Pixel NearestPixel(int32_t depth, Pixel p) {
  switch (depth) {
    // 12750 is half the full luminance, so 0x808080 (12800) turns white and 0x7F7F7F (12700)
    // black.
    case 1: return Luminance100(p) >= 12750 ? 0xFFFFFF : 0x000000;
    case 4: return NearestVga(p);
    case 8: return NearestCube(p);
    default: return p & 0xFFFFFF;
  }
}

uint32_t Vga16Index(Pixel p) {
  for (uint32_t i = 0; i < kVga.size(); ++i)
    if (kVga[i] == p) return i;
  return 0;
}

}  // namespace plat::gdi
