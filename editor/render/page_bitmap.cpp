#include "render/page_bitmap.h"

#include "plat/kernel.h"

namespace editor {

<<<<<<< HEAD
PageBitmap::PageBitmap(BitmapSize size, bool mono)
    : size_(size), dc_(plat::CreateCompatibleDC(plat::HDC{})),
      bitmap_(plat::CreateCompatibleBitmap(mono ? dc_ : plat::HDC{}, size.width, size.height)) {
  if (!dc_ || !bitmap_) return;
  selected_ = plat::SelectObject(dc_, bitmap_);
  if (selected_) plat::PatBlt(dc_, 0, 0, size.width, size.height, plat::WHITENESS);
}

PageBitmap::~PageBitmap() {
  if (selected_) plat::SelectObject(dc_, selected_);
  if (bitmap_) plat::DeleteObject(bitmap_);
  if (dc_) plat::DeleteDC(dc_);
=======
PageBitmap::PageBitmap(BitmapSize size) : size_(size), memory_(plat::HDC{}, size.width, size.height) {
  if (ready()) plat::PatBlt(dc(), 0, 0, size.width, size.height, plat::WHITENESS);
>>>>>>> render
}

plat::HBITMAP PageBitmap::release() {
  if (selected_) plat::SelectObject(dc_, selected_);
  selected_ = plat::HGDIOBJ{};
  const plat::HBITMAP bitmap = bitmap_;
  bitmap_ = plat::HBITMAP{};
  return bitmap;
}

std::unique_ptr<plat::Surface> PageBitmap::pixels() const {
  return ready() ? plat::ReadBitmapPixels(dc(), memory_.bitmap()) : nullptr;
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
