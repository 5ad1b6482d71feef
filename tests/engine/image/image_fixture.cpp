/*
 * Supplies the canvases, bitmaps and engine context that the image tests share. SetUp starts a
 * context and keeps its first matrix in page_, and the placing and clipping helpers go back to
 * that matrix before they do anything else. A call to one of them therefore discards the CTM left
 * by the last.
 */
#include "image_fixture.h"

namespace image_test {

// `memory` is declared before `dc`, so it already exists when its DC is fetched.
Canvas::Canvas(int w, int h) : memory(plat::HDC{}, w, h), dc(memory.dc()), width(w), height(h) {
  plat::PatBlt(dc, 0, 0, w, h, plat::WHITENESS);
}

std::vector<plat::COLORREF> Canvas::pixels() const {
  std::vector<plat::COLORREF> all;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) all.push_back(at(x, y));
  return all;
}

plat::COLORREF Canvas::background(int x, int y) const {
  return (x + y) % 2 ? plat::RGB(0, 128, 255) : plat::RGB(250, 240, 0);
}

void Canvas::checkerboard() {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) plat::SetPixel(dc, x, y, background(x, y));
}

plat::HBITMAP MakeBitmap(int width, int height, int depth, const PixelFunction& pixel) {
  // No initial bits are given, so the contents are undefined until the loop has set every pixel.
  const plat::HBITMAP bitmap = plat::CreateBitmap(width, height, 1, static_cast<plat::UINT>(depth), nullptr);
  const plat::HDC dc = plat::CreateCompatibleDC(plat::HDC{});
  const plat::HGDIOBJ previous = plat::SelectObject(dc, bitmap);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) plat::SetPixel(dc, x, y, pixel(x, y));
  // The bitmap has to be deselected before the DC goes, as the receiver must be able to select or
  // delete it. From here the caller owns it.
  plat::SelectObject(dc, previous);
  plat::DeleteDC(dc);
  return bitmap;
}

plat::COLORREF Picture(int x, int y) {
  // Red and green wrap at 256: x = 11 gives 258, stored as 2.
  return plat::RGB(static_cast<plat::BYTE>(x * 23 + 5), static_cast<plat::BYTE>(y * 31 + 3),
                   static_cast<plat::BYTE>((x * 7 + y * 11) % 256));
}

void ImageTest::SetUp() {
  ASSERT_EQ(VX_START(&ctx_), 0);
  const IntRect bounds{0, 0, kWidth, kHeight};
  VX_AUTOSETUP(ctx_, plat::HWND{}, plat::HDC{}, 0, 0, 0, &bounds, 0, 0);
  VX_CURRENTMATRIX(ctx_, &page_);
}

void ImageTest::pageSpace() { VX_SETMATRIX(ctx_, &page_); }

void ImageTest::TearDown() { VX_QUIT(&ctx_); }

void ImageTest::place(double x, double y, double angle, double w, double h) {
  pageSpace();
  // Translating first keeps x and y in page units, untouched by the turn and the scale.
  VX_TRANSLATE(ctx_, x, y, nullptr);
  VX_ROTATE(ctx_, angle, nullptr);
  VX_SCALE(ctx_, w, h, nullptr);
}

void ImageTest::clipToRectangle(double x0, double y0, double x1, double y1) {
  pageSpace();
  VX_NEWPATH(ctx_);
  VX_MOVETO(ctx_, x0, y0);
  VX_LINETO(ctx_, x1, y0);
  VX_LINETO(ctx_, x1, y1);
  VX_LINETO(ctx_, x0, y1);
  VX_CLOSEPATH(ctx_);
  VX_CLIP(ctx_);
  // Leaves an empty path, so the clip's outline doesn't run into whatever is drawn next.
  VX_NEWPATH(ctx_);
}

void ImageTest::clipToCircle(double x, double y, double r) {
  pageSpace();
  VX_NEWPATH(ctx_);
  VX_ARC(ctx_, x, y, r, 0, 360);
  VX_CLOSEPATH(ctx_);
  VX_CLIP(ctx_);
  VX_NEWPATH(ctx_);
}

}  // namespace image_test
