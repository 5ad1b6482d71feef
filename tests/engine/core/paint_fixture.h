// An engine context drawing on a white memory bitmap, one unit per pixel, y up.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/context.h"
#include "core/path.h"
#include "plat/gdi.h"
#include "vxcore.h"

namespace engine_test {

class PaintTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override;
  void TearDown() override;

  vx::EngineContext& context() { return *static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx_)); }
  vx::GState& gstate() { return context().current(); }
  vx::Path path() { return vx::Path(context()); }

  // The pixel at user point (x, y): the device row is kHeight - 1 - y.
  plat::COLORREF at(int x, int y) { return plat::GetPixel(dc_, x, kHeight - 1 - y); }
  // The pixel at device column x, row y.
  plat::COLORREF device(int x, int y) { return plat::GetPixel(dc_, x, y); }
  int count(plat::COLORREF c);
  // Every device pixel, row by row.
  std::vector<plat::COLORREF> pixels();
  // Fills the bitmap with a checkerboard of two colours.
  void checkerboard(plat::COLORREF a, plat::COLORREF b);
  void rectangle(double x0, double y0, double x1, double y1);

  int16_t ctx_ = 0;
  plat::MemoryBitmap canvas_;
  plat::HDC dc_;
};

constexpr plat::COLORREF kWhite = plat::RGB(255, 255, 255);
constexpr plat::COLORREF kBlack = plat::RGB(0, 0, 0);
constexpr plat::COLORREF kRed = plat::RGB(255, 0, 0);
constexpr plat::COLORREF kBlue = plat::RGB(0, 0, 255);

}  // namespace engine_test
