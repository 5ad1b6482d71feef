// Checks on what Cairo painted on an image surface of 24-bit pixels.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace bench {

// The pixel at (x, y) as 0xRRGGBB.
inline uint32_t CairoPixel(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

// True when some pixel is other than rgb (0xRRGGBB).
inline bool CairoPaintedOver(cairo_surface_t* surface, uint32_t rgb) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (CairoPixel(surface, x, y) != rgb) return true;
  return false;
}

// How many pixels are other than rgb (0xRRGGBB).
inline long CairoPixelsOtherThan(cairo_surface_t* surface, uint32_t rgb) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  long n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) n += CairoPixel(surface, x, y) != rgb;
  return n;
}

}  // namespace bench
