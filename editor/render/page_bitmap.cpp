#include "render/page_bitmap.h"

#include "plat/kernel.h"

namespace editor {

PageBitmap::PageBitmap(BitmapSize size, bool mono)
    : size_(size), memory_(plat::HDC{}, size.width, size.height, mono ? 1 : 0) {
  if (ready()) plat::PatBlt(dc(), 0, 0, size.width, size.height, plat::WHITENESS);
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
