/*
 * Both ways of getting the pixels out test ready() first, so a bitmap that could not be made
 * answers null or false before any platform call.
 */
#include "render/page_bitmap.h"

#include "plat/kernel.h"

namespace editor {

PageBitmap::PageBitmap(BitmapSize size, bool mono)
    : size_(size), memory_(plat::HDC{}, size.width, size.height, mono ? 1 : 0, 0xFFFFFF) {}

std::unique_ptr<plat::Surface> PageBitmap::pixels() const {
  return ready() ? plat::ReadBitmapPixels(dc(), memory_.bitmap()) : nullptr;
}

bool PageBitmap::writePng(const std::string& path) const {
  return ready() && plat::WriteBitmapPng(memory_.bitmap(), path.c_str());
}

}  // namespace editor
