// Device-independent bitmaps: header parsing, decoding (uncompressed, RLE8, RLE4) and
// encoding of surfaces.
#pragma once

#include <vector>

#include "plat/gdi.h"

namespace plat::gdi {

struct DibFormat {
  int32_t width = 0;
  int32_t height = 0;       // rows, always positive
  bool topDown = false;
  bool core = false;        // 12-byte core header with RGBTRIPLE entries
  int32_t bitCount = 0;
  uint32_t compression = BI_RGB;
  uint32_t headerBytes = 0;
  uint32_t colors = 0;      // colour-table entries present
  size_t rowBytes = 0;
  size_t imageBytes = 0;    // bytes of pixel data the DIB takes
  std::vector<Pixel> table; // 2^bitCount entries (missing ones black) below 24 bits
};

// Reads and checks a core or information header and its colour table. False for an
// unsupported or inconsistent header.
bool ParseDib(const void* info, DibFormat& format);

// The pixels of the DIB, top row first, from `bytes` bytes of data. Compressed data is
// stopped at the end of a row, of the image and of the data.
PixelStore DecodeDib(const DibFormat& format, const uint8_t* bits, size_t bytes);

// Decodes `rows` rows of an uncompressed DIB as wide as the surface, rows start on
// (counted from the bottom for bottom-up rows), straight into the surface's rows as the
// nearest colours of its depth.
void DecodeRowsInto(const DibFormat& format, const uint8_t* bits, int32_t start, int32_t rows, Surface& surface);

}  // namespace plat::gdi
