// Image painting: the bitmap being painted, the unit square it fills, and the two
// ways of painting it (on a device, or as EPS image data).
#pragma once

#include <cstdint>
#include <vector>

#include "core/context.h"
#include "plat/gdi.h"
#include "vxcore.h"

namespace vx {

// What one image call paints.
struct ImageJob {
  bool mask = false;     // a stencil for the current colour, else the bitmap's own pixels
  int16_t mode = 3;      // image in EPS: 1 one bit, 2 grey, 3 colour
  bool polarity = true;  // mask: paint where the bits are 1 (else where they are 0)
};

// The caller's bitmap selected into a memory DC compatible with the target (with the
// caller's palette selected and realised); both are released with it, the bitmap too.
class ImageSource {
 public:
  ImageSource(plat::HDC target, plat::HBITMAP bitmap, plat::HPALETTE palette);
  ~ImageSource();
  ImageSource(const ImageSource&) = delete;
  ImageSource& operator=(const ImageSource&) = delete;

  // Selected, and neither empty nor reported 32767 pixels wide or high.
  bool paintable() const;
  plat::HDC dc() const { return dc_; }
  int width() const { return size_.bmWidth; }
  int height() const { return size_.bmHeight; }
  // Planes × bits per pixel.
  int depth() const { return size_.bmPlanes * size_.bmBitsPixel; }
  // Every pixel as 0x00RRGGBB, top row first, left to right.
  std::vector<uint32_t> pixels() const;

 private:
  plat::HBITMAP bitmap_;
  plat::HDC dc_;
  plat::HGDIOBJ previousBitmap_;
  plat::HPALETTE previousPalette_;
  plat::BITMAP size_{};
  bool selected_ = false;
};

// The corners of the unit square in device space: C00 = T(0, 0), C10 = T(1, 0), ...
struct UnitSquare {
  Point c00, c10, c01, c11;
};
UnitSquare DeviceCorners(const GState& g);

// The image slots of the EPS and raster outputs (core/output.h).
void WriteEpsImage(EngineContext& c, plat::HDC dc, const ImageSource& source, const ImageJob& job);
void PaintImageOnDevice(EngineContext& c, plat::HDC dc, const ImageSource& source, const ImageJob& job);

}  // namespace vx
