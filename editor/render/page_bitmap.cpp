#include "render/page_bitmap.h"

#include <vector>

#include "plat/gdi.h"
#include "plat/kernel.h"

namespace editor {

PageBitmap::PageBitmap(BitmapSize size)
    : size_(size), dc_(plat::CreateCompatibleDC(plat::HDC{})),
      bitmap_(plat::CreateCompatibleBitmap(plat::HDC{}, size.width, size.height)) {
  if (!dc_ || !bitmap_) return;
  selected_ = plat::SelectObject(dc_, bitmap_);
  if (selected_) plat::PatBlt(dc_, 0, 0, size.width, size.height, plat::WHITENESS);
}

PageBitmap::~PageBitmap() {
  if (selected_) plat::SelectObject(dc_, selected_);
  if (bitmap_) plat::DeleteObject(bitmap_);
  if (dc_) plat::DeleteDC(dc_);
}

std::unique_ptr<plat::Surface> PageBitmap::pixels() const {
  if (!ready()) return nullptr;
  const int w = size_.width, h = size_.height;
  plat::BITMAPINFO info{};
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // rows top first
  info.bmiHeader.biBitCount = 24;
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  std::vector<uint8_t> bgr(stride * static_cast<size_t>(h));
  plat::SelectObject(dc_, selected_);  // a selected bitmap cannot be read
  const int rows = plat::GetDIBits(dc_, bitmap_, 0, static_cast<plat::UINT>(h), bgr.data(), &info, plat::DIB_RGB_COLORS);
  plat::SelectObject(dc_, bitmap_);
  auto surface = rows == h ? plat::MakeSurface(w, h, 24, plat::RGB(255, 255, 255)) : nullptr;
  for (int y = 0; surface && y < h; ++y) {
    plat::Pixel* out = surface->row(y);
    for (size_t x = 0, at = stride * static_cast<size_t>(y); x < static_cast<size_t>(w); ++x, at += 3)
      out[x] = plat::PixelFromColor(plat::RGB(bgr[at + 2], bgr[at + 1], bgr[at]));
  }
  return surface;
}

bool ReplaceWithPng(const plat::Surface& surface, const std::string& path) {
  plat::ReplaceFile replace;
  if (!plat::ReplaceBegin(replace, path.c_str())) return false;
  if (!plat::WriteSurfacePng(surface, replace.sibling.c_str())) {
    plat::ReplaceAbandon(replace);
    return false;
  }
  return plat::ReplaceCommit(replace);
}

}  // namespace editor
