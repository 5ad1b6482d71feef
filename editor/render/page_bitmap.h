// A white bitmap compatible with the screen, or of one bit per pixel, selected into a
// memory device context, for rendering pages off screen.
#pragma once

#include <memory>
#include <string>

#include "plat/gdi.h"
#include "plat/surface.h"
#include "render/page_render.h"

namespace editor {

class PageBitmap {
 public:
  explicit PageBitmap(BitmapSize size, bool mono = false);

  // False when the context, the bitmap or its selection could not be made.
  bool ready() const { return memory_.ok(); }
  plat::HDC dc() const { return memory_.dc(); }
  BitmapSize size() const { return size_; }
  // The pixels as a 24-bit surface; null when they cannot be read.
  std::unique_ptr<plat::Surface> pixels() const;
  // Writes the pixels as a PNG file that replaces path only once it is whole; false (an
  // existing file untouched, nothing left behind) when it cannot be written.
  bool writePng(const std::string& path) const;
  // Selects the bitmap out and hands it to the caller.
  plat::HBITMAP release() { return memory_.release(); }

 private:
  BitmapSize size_;
  plat::MemoryBitmap memory_;
};

}  // namespace editor
