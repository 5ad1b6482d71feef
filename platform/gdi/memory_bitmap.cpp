// A memory DC with a bitmap of its own.
#include "plat/gdi.h"

namespace plat {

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
