// Bitmap export: the page rendered off screen at a resolution, in colour or one bit,
// and delivered to a BMP or PNG file or to the clipboard.
#pragma once

#include <cstdint>
#include <string>

#include "document/document.h"
#include "plat/types.h"

namespace editor {

enum class BitmapDestination { kBmpFile, kPngFile, kClipboard };

struct BitmapExport {
  int16_t ctx = 0;
  int dpi = 72;
  int16_t colorMode = 2;  // 1 a one-bit bitmap, otherwise the screen's depth
  BitmapDestination destination = BitmapDestination::kBmpFile;
  std::string path;    // the file, for the file destinations
  plat::HWND owner;    // the clipboard's owner
  PageLayout page;
  int16_t printSetflat = 2;
};

// Renders every object and delivers the bitmap. False when the bitmap could not be
// made, an object could not be read, or the file or the clipboard could not take it:
// then no file is left at the path but what was there before, and the clipboard is as
// it was. The engine's device range is put back afterwards.
bool RenderPageBitmap(const BitmapExport& job, DocumentState& doc);

}  // namespace editor
