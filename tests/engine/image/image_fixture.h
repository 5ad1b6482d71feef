// An engine context over a memory bitmap for the image tests, and bitmaps to paint.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "plat/gdi.h"
#include "vxcore.h"

namespace image_test {

constexpr plat::COLORREF kWhite = plat::RGB(255, 255, 255);
constexpr plat::COLORREF kBlack = plat::RGB(0, 0, 0);

// A memory DC holding a bitmap of the screen's depth.
struct Canvas {
  plat::MemoryBitmap memory;
  plat::HDC dc;
  int width, height;

  Canvas(int w, int h);

  plat::COLORREF at(int x, int y) const { return plat::GetPixel(dc, x, y); }
  std::vector<plat::COLORREF> pixels() const;
  // Two colours in a checkerboard, so that any painted pixel shows.
  void checkerboard();
  plat::COLORREF background(int x, int y) const;
};

using PixelFunction = std::function<plat::COLORREF(int x, int y)>;

// A device bitmap of planes × bits `depth` with the given pixels (not selected anywhere).
plat::HBITMAP MakeBitmap(int width, int height, int depth, const PixelFunction& pixel);

// A picture whose every pixel differs from its neighbours.
plat::COLORREF Picture(int x, int y);

// An engine context set up on a canvas: one unit per pixel, y up, origin at the
// canvas's lower-left corner.
class ImageTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override;
  void TearDown() override;

  // CTM := the canvas's page space (the matrix of the set-up).
  void pageSpace();
  // CTM := page space × translate(x, y) × rotate(angle) × scale(w, h).
  void place(double x, double y, double angle, double w, double h);
  void clipToRectangle(double x0, double y0, double x1, double y1);
  void clipToCircle(double x, double y, double r);

  int16_t ctx_ = 0;
  Matrix page_{};
};

}  // namespace image_test
