// Rotated, skewed and scaled images against a reference painter that maps every device
// pixel on its own through the inverse CTM, as the row stepping must reproduce exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/geometry.h"
#include "image_fixture.h"

namespace image_test {
namespace {

constexpr int kCanvasWidth = 160, kCanvasHeight = 120;

struct Placement {
  const char* name;
  double angle, skew;  // degrees
  // A negative size mirrors the image along that side.
  double sx, sy;       // the unit square's size on the device
  int width, height;   // the bitmap's
};

const Placement kPlacements[] = {
    {"slight turn", 0.5, 0, 90, 60, 31, 17},      {"thirty degrees doubled", 30, 0, 80, 60, 40, 30},
    {"diagonal", 45, 0, 70, 70, 70, 70},          {"nearly upright", 89.99, 0, 50, 40, 7, 9},
    {"turned back", 135, 0, -60, 45, 13, 11},     {"three quarters mirrored", 271, 0, 55, -70, 200, 3},
    {"skewed", 10, 35, 60, 40, 16, 16},           {"steep skew", -20, 70, 30, 80, 5, 40},
    {"shrunk", 200, 0, 23.5, 17.25, 160, 120},    {"one pixel bitmap", 333, 0, 40, 30, 1, 1},
    {"thin sliver", 17, 0, 140, 0.7, 9, 2},       {"magnified", 63, 0, 150, 150, 3, 2},
    {"skewed both ways", 300, -45, 45.5, 33.3, 19, 23},
};

// The CTM of a placement on the device: about the canvas centre, y down.
Matrix PlacementMatrix(int16_t ctx, const Placement& p) {
  Matrix m;
  VX_IDENTMATRIX(&m);
  // Starting from the identity makes user space the device's own, so y runs down.
  VX_SETMATRIX(ctx, &m);
  // The odd fractions keep the centre off the pixel grid.
  VX_TRANSLATE(ctx, kCanvasWidth / 2.0 + 0.3, kCanvasHeight / 2.0 - 0.2, nullptr);
  VX_ROTATE(ctx, p.angle, nullptr);
  VX_SKEWX(ctx, p.skew, nullptr);
  VX_SCALE(ctx, p.sx, p.sy, nullptr);
  // Moves the middle of the unit square, not its corner, to the canvas centre.
  VX_TRANSLATE(ctx, -0.5, -0.5, nullptr);
  // The matrix is also left set in the context, and the paint that follows relies on it.
  VX_CURRENTMATRIX(ctx, &m);
  return m;
}

// The reference: each pixel of the parallelogram's rows taken back through the inverse
// CTM on its own, with the edges of the parallelogram's rounded corners bounding each
// row, and inside the clip where `inside` says so.
std::vector<plat::COLORREF> Reference(const Canvas& background, const Matrix& m, const Placement& p,
                                      const std::vector<bool>& inside) {
  // The background is read from the canvas itself, so this has to run before the image is painted
  // there.
  std::vector<plat::COLORREF> out = background.pixels();
  VxMat3 inverse;
  if (!vx::Invert(m.M, &inverse)) return out;
  // The corners go round the square in order, so each one and the next form an edge.
  const vx::Point c[4] = {vx::Transform(m.M, {0, 0}), vx::Transform(m.M, {1, 0}), vx::Transform(m.M, {1, 1}),
                          vx::Transform(m.M, {0, 1})};
  int64_t cx[4], cy[4];
  for (int i = 0; i < 4; ++i) cx[i] = std::llround(c[i].x), cy[i] = std::llround(c[i].y);
  const auto stretched = [](vx::Point a, vx::Point b) { return std::llround(std::hypot(a.x - b.x, a.y - b.y)); };
  // The sides' lengths on the device, in whole pixels: 17.25 counts as 17 and the sliver's 0.7 as
  // 1. A side that rounds to 0 paints nothing.
  const int64_t sw = stretched(c[1], c[0]), sh = stretched(c[3], c[0]);
  if (sw == 0 || sh == 0) return out;
  const auto pixelAt = [](double unit, int64_t size) {
    const auto n = static_cast<double>(size);
    // A unit coordinate of exactly 1 would give `size`, one too many, so the outer clamp brings it
    // back: 1.0 of 60 is pixel 59.
    return std::clamp<int64_t>(static_cast<int64_t>(std::floor(std::clamp(unit * n, 0.0, n))), 0, size - 1);
  };
  const int64_t top = std::max<int64_t>(0, *std::min_element(cy, cy + 4));
  const int64_t bottom = std::min<int64_t>(kCanvasHeight, *std::max_element(cy, cy + 4));
  for (int64_t y = top; y < bottom; ++y) {
    // Starts as an empty span that each edge meeting the row widens.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      if (y < std::min(cy[i], cy[j]) || y > std::max(cy[i], cy[j])) continue;
      const auto reach = [&](double x) { lo = std::min(lo, x), hi = std::max(hi, x); };
      // A level edge would divide by zero below, so both its ends are taken instead.
      if (cy[i] == cy[j]) {
        reach(static_cast<double>(cx[i]));
        reach(static_cast<double>(cx[j]));
      } else {
        // The edge's x at this row: from (10, 0) to (20, 4), row 1 gives 10 + 1/4 × 10 = 12.5.
        reach(static_cast<double>(cx[i]) + static_cast<double>(y - cy[i]) / static_cast<double>(cy[j] - cy[i]) *
                                               static_cast<double>(cx[j] - cx[i]));
      }
    }
    if (lo > hi) continue;
    // The right end is exclusive, and both ends are held to the canvas.
    const int64_t x0 = std::max<int64_t>(0, std::llround(lo)), x1 = std::min<int64_t>(kCanvasWidth, std::llround(hi));
    for (int64_t x = x0; x < x1; ++x) {
      const size_t at = static_cast<size_t>(y * kCanvasWidth + x);
      if (!inside[at]) continue;
      // Half a pixel is added so that the pixel's centre is what gets mapped.
      const vx::Point uv = vx::Transform(inverse, {static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5});
      // Takes the centre of a stretched pixel back to the bitmap. With sw = 80 and a width of 40,
      // stretched pixels 0 and 1 give (2k + 1) × 40 / 160 = 0, pixel 2 gives 1 and pixel 79 gives
      // 39, so the result stays inside the bitmap.
      const int64_t px = (2 * pixelAt(uv.x, sw) + 1) * p.width / (2 * sw);
      // Bitmap row 0 is the top of the image, at y = 1 of the unit square, hence 1 - uv.y.
      const int64_t py = (2 * pixelAt(1 - uv.y, sh) + 1) * p.height / (2 * sh);
      out[at] = Picture(static_cast<int>(px), static_cast<int>(py));
    }
  }
  return out;
}

class SteppedImages : public ImageTest {
 protected:
  void paint(const Canvas& canvas, const Placement& p) {
    VX_IMAGEWINBMP(ctx_, canvas.dc, MakeBitmap(p.width, p.height, 24, Picture), 3, plat::HPALETTE{});
  }
};

TEST_F(SteppedImages, EveryPixelIsTheOneItsOwnInverseTransformGives) {
  const std::vector<bool> everywhere(kCanvasWidth * kCanvasHeight, true);
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.name);
    Canvas canvas(kCanvasWidth, kCanvasHeight);
    canvas.checkerboard();
    // Building the reference also sets the CTM for paint(), so the two calls can't be swapped.
    const std::vector<plat::COLORREF> expected = Reference(canvas, PlacementMatrix(ctx_, p), p, everywhere);
    paint(canvas, p);
    const std::vector<plat::COLORREF> painted = canvas.pixels();
    ASSERT_EQ(painted.size(), expected.size());
    int changed = 0;
    for (size_t i = 0; i < painted.size(); ++i) {
      ASSERT_EQ(painted[i], expected[i]) << "pixel " << i % kCanvasWidth << "," << i / kCanvasWidth;
      changed += painted[i] != canvas.background(static_cast<int>(i % kCanvasWidth), static_cast<int>(i / kCanvasWidth));
    }
    // If neither painter drew anything the canvases would still match, so at least one pixel must
    // differ from the checkerboard.
    EXPECT_GT(changed, 0);
  }
}

TEST_F(SteppedImages, ThroughAClipOnlyThePixelsTheClipPathFillsArePainted) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.name);
    // The clip path filled on its own marks the pixels inside it.
    Canvas mask(kCanvasWidth, kCanvasHeight);
    Matrix identity;
    VX_IDENTMATRIX(&identity);
    VX_SETMATRIX(ctx_, &identity);
    // The save and the restore at the loop's end keep one placement's clip from narrowing the next
    // one's.
    ASSERT_EQ(VX_GSAVE(ctx_), 0);
    VX_ARC(ctx_, 70, 55, 38, 0, 360);
    VX_SETGRAY(ctx_, 0, 0);
    VX_FILL(ctx_, mask.dc);
    std::vector<bool> inside(kCanvasWidth * kCanvasHeight);
    // Black on the mask canvas marks a pixel of the circle, stored row by row just as Reference()
    // indexes it.
    for (int y = 0; y < kCanvasHeight; ++y)
      for (int x = 0; x < kCanvasWidth; ++x) inside[static_cast<size_t>(y * kCanvasWidth + x)] = mask.at(x, y) == kBlack;
    // The same circle in the same device coordinates, this time as the clip.
    VX_ARC(ctx_, 70, 55, 38, 0, 360);
    VX_CLIP(ctx_);
    VX_NEWPATH(ctx_);

    Canvas canvas(kCanvasWidth, kCanvasHeight);
    canvas.checkerboard();
    // The CTM is replaced in here while the clip stays, so the circle keeps its place on the
    // device for each placement.
    const std::vector<plat::COLORREF> expected = Reference(canvas, PlacementMatrix(ctx_, p), p, inside);
    paint(canvas, p);
    EXPECT_EQ(canvas.pixels(), expected);
    ASSERT_EQ(VX_GRESTORE(ctx_), 0);
  }
}

}  // namespace
}  // namespace image_test
