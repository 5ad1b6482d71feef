// A memory DC with a bitmap of its own.
#include <vector>

#include "plat/gdi.h"

namespace plat {

std::unique_ptr<Surface> ReadBitmapPixels(HDC dc, HBITMAP bitmap) {
  BITMAPINFO info{};
  info.bmiHeader.biBitCount = 24;
  if (GetDIBits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS) <= 0) return nullptr;
  const int width = info.bmiHeader.biWidth, height = info.bmiHeader.biHeight;
  if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxSurfacePixels) return nullptr;
  info.bmiHeader.biHeight = -height;  // rows top first
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  std::vector<uint8_t> bgr(stride * static_cast<size_t>(height));
  if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), bgr.data(), &info, DIB_RGB_COLORS) != height) return nullptr;
  auto surface = MakeSurface(width, height, 24, RGB(255, 255, 255));
  for (int y = 0; surface && y < height; ++y) {
    const uint8_t* p = bgr.data() + stride * static_cast<size_t>(y);
    for (int x = 0; x < width; ++x, p += 3) surface->row(y)[x] = PixelFromColor(RGB(p[2], p[1], p[0]));
  }
  return surface;
}

bool MemoryBitmap::open(HDC target, int width, int height, int depth) {
  close();
  dc_ = CreateCompatibleDC(target);
  bitmap_ = depth > 0 ? CreateBitmap(width, height, 1, static_cast<UINT>(depth), nullptr)
                      : CreateCompatibleBitmap(target, width, height);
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
