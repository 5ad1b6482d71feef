/*
 * Gives each paint test a whitened bitmap and an engine context fitted to its bounds, and offers
 * pixel counts, copies of the whole picture, backgrounds and rectangle paths. TearDown quits the
 * context before it closes the bitmap.
 */
#include "paint_fixture.h"

namespace engine_test {

void PaintTest::SetUp() {
  canvas_.open(plat::HDC{}, kWidth, kHeight);
  dc_ = canvas_.dc();
  plat::PatBlt(dc_, 0, 0, kWidth, kHeight, plat::WHITENESS);
  ASSERT_EQ(VX_START(&ctx_), 0);
  const IntRect bounds{0, 0, kWidth, kHeight};
  VX_AUTOSETUP(ctx_, plat::HWND{}, plat::HDC{}, 0, 0, 0, &bounds, 0, 0);
}

void PaintTest::TearDown() {
  VX_QUIT(&ctx_);
  canvas_.close();
}

int PaintTest::count(plat::COLORREF c) {
  int n = 0;
  for (const plat::COLORREF p : pixels()) n += p == c;
  return n;
}

std::vector<plat::COLORREF> PaintTest::pixels() {
  std::vector<plat::COLORREF> all;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) all.push_back(device(x, y));
  return all;
}

// Colour a goes where column plus row is odd, so device pixel (0, 0) gets b.
void PaintTest::checkerboard(plat::COLORREF a, plat::COLORREF b) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) plat::SetPixel(dc_, x, y, (x + y) % 2 ? a : b);
}

void PaintTest::rectangle(double x0, double y0, double x1, double y1) {
  VX_MOVETO(ctx_, x0, y0);
  VX_LINETO(ctx_, x1, y0);
  VX_LINETO(ctx_, x1, y1);
  VX_LINETO(ctx_, x0, y1);
  VX_CLOSEPATH(ctx_);
}

}  // namespace engine_test
