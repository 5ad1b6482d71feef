// A white bitmap compatible with the screen, selected into a memory device context,
// for rendering pages off screen.
#pragma once

#include <memory>
#include <string>

#include "plat/surface.h"
#include "plat/types.h"
#include "render/page_render.h"

namespace editor {

class PageBitmap {
 public:
  explicit PageBitmap(BitmapSize size);
  ~PageBitmap();
  PageBitmap(const PageBitmap&) = delete;
  PageBitmap& operator=(const PageBitmap&) = delete;

  // False when the context, the bitmap or its selection could not be made.
  bool ready() const { return static_cast<bool>(selected_); }
  plat::HDC dc() const { return dc_; }
  BitmapSize size() const { return size_; }
  // The pixels as a 24-bit surface; null when they cannot be read.
  std::unique_ptr<plat::Surface> pixels() const;

 private:
  BitmapSize size_;
  plat::HDC dc_;
  plat::HBITMAP bitmap_;
  plat::HGDIOBJ selected_;  // what the context held before the bitmap
};

// Writes the surface as PNG beside path and renames it into place; false (an existing
// file untouched, nothing left behind) when it cannot be written.
bool ReplaceWithPng(const plat::Surface& surface, const std::string& path);

}  // namespace editor
