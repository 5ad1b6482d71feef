// A memory DC with a bitmap of its own.
#include <cerrno>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "plat/gdi.h"

namespace plat {

// The bitmap's own pixels are colours at every depth, so a copy of them, low three bytes
// kept, is what a 24-bit DIB of it holds.
std::unique_ptr<Surface> ReadBitmapPixels(HDC dc, HBITMAP bitmap) {
  const Surface* source = gdi::BitmapSurface(bitmap);
  if (!source || !gdi::FindDC(dc) || source->width <= 0 || source->height <= 0) return nullptr;
  auto surface = std::make_unique<Surface>();
  surface->width = source->width;
  surface->height = source->height;
  surface->pixels = source->pixels;
  for (Pixel& p : surface->pixels) p &= 0xFFFFFFu;
  return surface;
}

bool WriteBitmapPng(HBITMAP bitmap, const char* path) {
  const Surface* pixels = gdi::BitmapSurface(bitmap);
  if (!pixels) {
    errno = EINVAL;
    return false;
  }
  return WriteSurfacePng(*pixels, path);
}

bool WriteBitmapRows(PngStream& png, HBITMAP bitmap, int rows) {
  const Surface* pixels = gdi::BitmapSurface(bitmap);
  if (!pixels) {
    errno = EINVAL;
    return false;
  }
  return png.write(*pixels, rows);
}

bool MemoryBitmap::open(HDC target, int width, int height, int depth, COLORREF blank) {
  close();
  dc_ = CreateCompatibleDC(target);
  const int depthClass = depth > 0 ? (depth <= 32 ? DepthClass(depth) : 0) : gdi::CompatibleDepth(target);
  bitmap_ = depthClass > 0 ? gdi::NewBitmap(width, height, depthClass, blank) : HBITMAP{};
  if (dc_ && bitmap_) previous_ = SelectObject(dc_, bitmap_);
  return ok();
}

HBITMAP MemoryBitmap::release() {
  if (previous_) SelectObject(dc_, previous_);
  previous_ = HGDIOBJ{};
  const HBITMAP bitmap = bitmap_;
  bitmap_ = HBITMAP{};
  return bitmap;
}

void MemoryBitmap::close() {
  if (previous_) SelectObject(dc_, previous_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
  dc_ = HDC{};
  bitmap_ = HBITMAP{};
  previous_ = HGDIOBJ{};
}

}  // namespace plat
