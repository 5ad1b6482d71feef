// The image exports: the common start, then the context's output paints.
#include <new>

#include "core/output.h"
#include "image/image.h"
#include "plat/gdi.h"

namespace vx {

namespace {

constexpr int kUnpaintableSize = 32767;

// Memory that runs out leaves the image unpainted; everything is released all the same.
void PaintImage(int16_t ctx, plat::HDC dc, plat::HBITMAP bitmap, plat::HPALETTE palette, const ImageJob& job) {
  try {
    // Built before the context is looked up, so the caller's bitmap is deleted even when the
    // context is unknown or the image is unpaintable.
    const ImageSource source(dc, bitmap, palette);
    EngineContext* c = ContextOf(ctx);
    if (!c || !source.paintable()) return;
    PaintOrRunShort(ctx, [&] { c->Output->image(*c, dc, source, job); });
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

ImageSource::ImageSource(plat::HDC target, plat::HBITMAP bitmap, plat::HPALETTE palette)
    : bitmap_(bitmap), dc_(plat::CreateCompatibleDC(target)) {
  // A failure here leaves selected_ false, which paintable() reports; the destructor still deletes
  // the bitmap.
  if (!dc_ || !plat::GetObject(bitmap_, sizeof size_, &size_)) return;
  previousBitmap_ = plat::SelectObject(dc_, bitmap_);
  selected_ = static_cast<bool>(previousBitmap_);
  if (palette) {
    previousPalette_ = plat::SelectPalette(dc_, palette, plat::TRUE);
    plat::RealizePalette(dc_);
  }
}

ImageSource::~ImageSource() {
  // The order matters: the old palette and bitmap go back while the DC still exists, and the
  // caller's bitmap is deleted last because GDI does not delete one that is selected into a DC.
  if (previousPalette_) plat::SelectPalette(dc_, previousPalette_, plat::TRUE);
  if (selected_) plat::SelectObject(dc_, previousBitmap_);
  if (dc_) plat::DeleteDC(dc_);
  plat::DeleteObject(bitmap_);
}

bool ImageSource::paintable() const {
  return selected_ && width() > 0 && height() > 0 && width() != kUnpaintableSize && height() != kUnpaintableSize;
}

std::vector<uint32_t> ImageSource::pixels() const {
  plat::BITMAPINFO info{};
  info.bmiHeader.biWidth = width();
  info.bmiHeader.biHeight = -height();  // top row first
  info.bmiHeader.biBitCount = 24;
  // DIB rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
  const size_t rowBytes = (static_cast<size_t>(width()) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(height()));
  const auto lines = static_cast<plat::UINT>(height());
  std::vector<uint32_t> out;
  // Fewer lines than asked for gives an empty vector, which WriteEpsImage and Sampler take as
  // nothing to paint.
  if (plat::GetDIBits(dc_, bitmap_, 0, lines, rows.data(), &info, plat::DIB_RGB_COLORS) != height()) return out;
  out.resize(static_cast<size_t>(width()) * static_cast<size_t>(height()));
  uint32_t* to = out.data();
  for (size_t y = 0; y < lines; ++y) {
    const uint8_t* p = rows.data() + y * rowBytes;
    // A 24-bit DIB stores each pixel as blue, green, red.
    for (int x = 0; x < width(); ++x, p += 3) *to++ = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
  }
  return out;
}

UnitSquare DeviceCorners(const GState& g) {
  return {Transform(g.CTM.M, {0, 0}), Transform(g.CTM.M, {1, 0}), Transform(g.CTM.M, {0, 1}),
          Transform(g.CTM.M, {1, 1})};
}

}  // namespace vx

using namespace vx;

extern "C" {

void VX_IMAGEWINBMP(int16_t ctx, plat::HDC dc, plat::HBITMAP bitmap, int16_t mode, plat::HPALETTE palette) {
  ImageJob job;
  // The mode is passed on unchecked: FormOf turns a value outside 1 to 3 into no output, while
  // PaintImageOnDevice does not read it.
  job.mode = mode;
  PaintImage(ctx, dc, bitmap, palette, job);
}

void VX_IMAGEMASKWINBMP(int16_t ctx, plat::HDC dc, plat::HBITMAP bitmap, int16_t polarity) {
  ImageJob job;
  job.mask = true;
  job.polarity = polarity != 0;
  // The null palette makes ImageSource skip palette selection. The job's mode stays at its
  // default, which masks do not use.
  PaintImage(ctx, dc, bitmap, plat::HPALETTE{}, job);
}

}  // extern "C"
