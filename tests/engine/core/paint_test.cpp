/*
 * Paints small paths through the engine onto a 64 by 48 bitmap and reads the pixels back, or asks
 * for the boxes of paths. Single pixels are read with at(), whose y runs up, or with device(),
 * whose y runs down; other tests count a colour or compare whole pictures. A plain fill or stroke
 * uses up the path, while a clip leaves it, which is why VX_NEWPATH stands between clipping and
 * building the shape to paint.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "paint_fixture.h"

namespace engine_test {
namespace {

using vx::kClosePath;
using vx::kLineTo;
using vx::kMoveTo;
using vx::kNoElement;

// The triangle lies below the diagonal from (10, 10) to (30, 30), so (25, 15) is inside and (12,
// 28) is not.
TEST_F(PaintTest, AnOpenPathIsClosedAndFilledAndThePathIsGone) {
  VX_SETRGBCOLOR(ctx_, 1, 0, 0, 0);
  VX_MOVETO(ctx_, 10, 10);
  VX_LINETO(ctx_, 30, 10);
  VX_LINETO(ctx_, 30, 30);
  VX_FILL(ctx_, dc_);
  EXPECT_EQ(at(25, 15), kRed);
  EXPECT_EQ(at(12, 28), kWhite);
  EXPECT_EQ(at(29, 11), kRed);
  EXPECT_EQ(path().lastKind(), kNoElement);
  EXPECT_TRUE(path().empty());
}

TEST_F(PaintTest, FillKeepPathLeavesTheAddedClosepath) {
  VX_MOVETO(ctx_, 10, 10);
  VX_LINETO(ctx_, 30, 10);
  VX_LINETO(ctx_, 30, 30);
  VX_FILL_KEEPPATH(ctx_, dc_, 2);
  EXPECT_EQ(path().lastKind(), kClosePath);
  EXPECT_EQ(at(25, 15), kBlack);
}

TEST_F(PaintTest, ALoneMovetoPaintsNothingAndIsLost) {
  VX_MOVETO(ctx_, 10, 10);
  VX_STROKE(ctx_, dc_);
  VX_MOVETO(ctx_, 12, 12);
  VX_FILL_KEEPPATH(ctx_, dc_, 2);
  EXPECT_EQ(count(kWhite), kWidth * kHeight);
  EXPECT_EQ(path().lastKind(), kNoElement);
  EXPECT_TRUE(path().empty());
}

// Both squares run the same way round, so the winding number in the inner one is 2: even, hence a
// hole for even-odd, but not zero. The squares are built again because the first fill used up the
// path.
TEST_F(PaintTest, EvenOddLeavesTheHoleOfNestedSquaresAndNonZeroFillsIt) {
  rectangle(4, 4, 44, 44);
  rectangle(14, 14, 34, 34);
  VX_EOFILL(ctx_, dc_);
  EXPECT_EQ(at(24, 24), kWhite);
  EXPECT_EQ(at(8, 24), kBlack);
  rectangle(4, 4, 44, 44);
  rectangle(14, 14, 34, 34);
  VX_FILL(ctx_, dc_);
  EXPECT_EQ(at(24, 24), kBlack);
}

// The x values of -20000 and 20000 come back as -16000 and 16000, while y from 0 to 100 is within
// the limits and stays.
TEST_F(PaintTest, DeviceCoordinatesAreLimitedToMinIntAndMaxInt) {
  VX_INITMATRIX(ctx_);  // device units
  rectangle(-20000, 0, 20000, 100);
  VX_FILL(ctx_, dc_);
  IntRect box{};
  VX_LASTPATHDEVICEBBOX(ctx_, &box, 0, 1);
  EXPECT_EQ(box.left, -16000);
  EXPECT_EQ(box.right, 16000);
  EXPECT_EQ(box.bottom, 0);
  EXPECT_EQ(box.top, 100);
  EXPECT_EQ(device(0, 0), kBlack);
  EXPECT_EQ(device(kWidth - 1, kHeight - 1), kBlack);
}

// A closed subpath of its moveto alone strokes as a dot, as a lineto to the same point does.
TEST_F(PaintTest, AClosedSinglePointStrokesAsADot) {
  // A pen of 9 reaches about 4 pixels to each side, so (33, 30), 3 away from the point, must be
  // black too.
  VX_SETLINEWIDTH(ctx_, 9);
  VX_MOVETO(ctx_, 4, 4);
  VX_LINETO(ctx_, 8, 4);
  VX_MOVETO(ctx_, 30, 30);
  VX_CLOSEPATH(ctx_);
  VX_MOVETO(ctx_, 50, 30);
  VX_LINETO(ctx_, 50, 30);
  VX_STROKE(ctx_, dc_);
  EXPECT_EQ(at(50, 30), kBlack) << "a lineto to the start";
  EXPECT_EQ(at(30, 30), kBlack) << "a closepath to the start";
  EXPECT_EQ(at(33, 30), kBlack) << "as wide as the pen";
}

class StrokeWidth : public PaintTest {
 protected:
  // Counts the black pixels of one device column, which is the pen width where a single horizontal
  // line crosses it.
  int thickness(int x) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y) n += device(x, y) == kBlack;
    return n;
  }
};

// The pen is round and uses the mean of the two scales. A pen shaped by the CTM would make this
// horizontal line only 2 thick, since y is not scaled.
TEST_F(StrokeWidth, TheDevicePenFollowsTheScaleTwinOfTheCtm) {
  VX_TRANSLATE(ctx_, 32, 24, nullptr);
  VX_SCALE(ctx_, 3, 1, nullptr);
  VX_SETLINEWIDTH(ctx_, 2);
  VX_MOVETO(ctx_, -5, 0);
  VX_LINETO(ctx_, 5, 0);
  VX_STROKE(ctx_, dc_);
  EXPECT_EQ(thickness(32), 4) << "round(2 x (3 + 1) / 2)";
}

// The twin stays at 1 and 1 under rotation. A width taken from the diagonal of M would shrink to 2
// x 0.707.
TEST_F(StrokeWidth, ARotationKeepsTheWidth) {
  VX_TRANSLATE(ctx_, 32, 24, nullptr);
  VX_ROTATE(ctx_, 45, nullptr);
  VX_SETLINEWIDTH(ctx_, 2);
  VX_MOVETO(ctx_, -10, 10);  // horizontal on the device after the rotation
  VX_LINETO(ctx_, 10, -10);
  VX_STROKE(ctx_, dc_);
  EXPECT_EQ(thickness(32), 2);
}

TEST_F(PaintTest, ACircleClipLeavesEveryPixelOutsideUnchanged) {
  checkerboard(kRed, kBlue);
  const std::vector<plat::COLORREF> before = pixels();
  VX_ARC(ctx_, 32, 24, 15, 0, 360);
  VX_CLIP(ctx_);
  VX_NEWPATH(ctx_);
  rectangle(-10, -10, 80, 60);
  VX_SETGRAY(ctx_, 0, 0);
  VX_FILL(ctx_, dc_);
  const std::vector<plat::COLORREF> after = pixels();
  int inside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Measured from the pixel's centre. The circle's centre is at half the height, so device
      // rows and user y give the same distance.
      const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 24);
      const size_t i = static_cast<size_t>(y * kWidth + x);
      // Pixels between 13.5 and 16.5 go unchecked, as the flattened edge at radius 15 may fall
      // either way there.
      if (d > 16.5) {
        ASSERT_EQ(after[i], before[i]) << x << "," << y;
      }
      if (d < 13.5) {
        ASSERT_EQ(after[i], kBlack) << x << "," << y;
        ++inside;
      }
    }
  }
  // A disc of radius 13.5 has an area of about 572, so this shows that the inner check was really
  // reached.
  EXPECT_GT(inside, 500);
}

TEST_F(PaintTest, TwoClipsClipToTheirIntersection) {
  rectangle(0, 0, 40, 48);
  VX_CLIP(ctx_);
  VX_NEWPATH(ctx_);
  rectangle(20, 0, 64, 48);
  VX_EOCLIP(ctx_);
  VX_NEWPATH(ctx_);
  rectangle(0, 0, 64, 48);
  VX_FILL(ctx_, dc_);
  // The clips share x from 20 to 40, which is 20 columns: the pixel at the left edge is painted,
  // the one at the right edge is not.
  EXPECT_EQ(count(kBlack), 20 * kHeight);
  EXPECT_EQ(at(19, 10), kWhite);
  EXPECT_EQ(at(20, 10), kBlack);
  EXPECT_EQ(at(39, 10), kBlack);
  EXPECT_EQ(at(40, 10), kWhite);
}

TEST_F(PaintTest, TheBandHeightDoesNotChangeThePicture) {
  std::vector<std::vector<plat::COLORREF>> pictures;
  for (const int16_t gbuffer : {int16_t{-1}, int16_t{0}, int16_t{64}, int16_t{1}}) {
    plat::PatBlt(dc_, 0, 0, kWidth, kHeight, plat::WHITENESS);
    VX_SETGBUFFER(ctx_, gbuffer);
    // Saving and restoring takes back the clip, colour and line width of each pass, so that the
    // buffer setting is the only difference between pictures.
    ASSERT_EQ(VX_GSAVE(ctx_), 0);
    VX_ARC(ctx_, 30, 22, 18, 0, 360);
    VX_CLIP(ctx_);
    VX_NEWPATH(ctx_);
    VX_SETRGBCOLOR(ctx_, 0, 0.5, 1, 0);
    rectangle(5, 5, 50, 40);
    VX_FILL_STROKE(ctx_, dc_, 2, 1, 0, 0, 0, 2, 0, 1);
    VX_SETLINEWIDTH(ctx_, 3);
    VX_MOVETO(ctx_, 0, 0);
    VX_CURVETO(ctx_, 20, 60, 40, -20, 64, 48);
    VX_STROKE(ctx_, dc_);
    ASSERT_EQ(VX_GRESTORE(ctx_), 0);
    pictures.push_back(pixels());
  }
  for (size_t i = 1; i < pictures.size(); ++i) EXPECT_EQ(pictures[i], pictures[0]) << "picture " << i;
  // Equal pictures prove little if the outline is missing from them all. The clip leaves only
  // short pieces of it, such as about 12 units of the side at y = 5.
  EXPECT_GT(count(kRed), 10);
}

TEST_F(PaintTest, MoreThan254PolygonsArePainted) {
  VX_SETRGBCOLOR(ctx_, 1, 0, 0, 0);
  for (int row = 0; row < 13; ++row)
    for (int col = 0; col < 20; ++col) rectangle(col * 3, row * 3, col * 3 + 2, row * 3 + 2);
  VX_FILL(ctx_, dc_);
  // 13 rows of 20 squares make 260 polygons of 2 by 2 pixels, with a gap of one between them.
  EXPECT_EQ(count(kRed), 260 * 4);
}

TEST_F(PaintTest, MoreThan8061PointsArePainted) {
  VX_SETFLAT(ctx_, 0.01);
  VX_SETINCREMENT(ctx_, 0);  // every subdivision step gives a point
  VX_ARC(ctx_, 32, 24, 20, 0, 360);
  VX_FILL(ctx_, dc_);
  // (32, 42) is 18 from the centre, just inside the radius of 20, and (2, 2) is far outside.
  EXPECT_EQ(at(32, 24), kBlack);
  EXPECT_EQ(at(32, 42), kBlack);
  EXPECT_EQ(at(2, 2), kWhite);
}

TEST_F(PaintTest, DroppingATrailingMovetoKeepsTheLastElementConsistent) {
  rectangle(10, 10, 20, 20);
  VX_MOVETO(ctx_, 30, 30);
  VX_STROKE_KEEPPATH(ctx_, dc_);
  // If the moveto were dropped but still recorded as the last kind, the next moveto would
  // overwrite the end of the rectangle instead of growing the path by 13.
  EXPECT_EQ(path().lastKind(), kClosePath);
  const int size = path().size();
  VX_MOVETO(ctx_, 40, 40);  // must be appended, not replace the closepath
  EXPECT_EQ(path().size(), size + 13);
  VX_LINETO(ctx_, 50, 40);
  VX_FILL(ctx_, dc_);
  EXPECT_EQ(at(15, 15), kBlack) << "the rectangle survived";
}

// The path takes 1301 x 13 = 16913 bytes. A second copy would end at 33826, past 32768, so that
// clip must leave the store pointer where it was.
TEST_F(PaintTest, AClipThatDoesNotFitTheClipStoreIsIgnored) {
  VX_MOVETO(ctx_, 0, 0);
  for (int i = 0; i < 1300; ++i) VX_LINETO(ctx_, 10 + i % 40, 10 + i % 30);
  VX_CLIP(ctx_);
  const int32_t afterFirst = VX_CURRENTCSTACKPTR(ctx_);
  EXPECT_GT(afterFirst, 16000);
  VX_CLIP(ctx_);
  EXPECT_EQ(VX_CURRENTCSTACKPTR(ctx_), afterFirst);
  EXPECT_LT(VX_CURRENTCSTACKPTR(ctx_), 32768);
}

TEST_F(PaintTest, AClippedFillAndStrokeStrokesInTheGivenColourOfAnyModel) {
  rectangle(0, 0, 64, 48);
  VX_CLIP(ctx_);
  VX_NEWPATH(ctx_);
  VX_SETRGBCOLOR(ctx_, 0, 0, 1, 0);
  VX_SETLINEWIDTH(ctx_, 3);
  rectangle(10, 10, 50, 40);
  // The interior takes the current colour, blue, while the outline takes the colour passed here
  // and leaves the interior alone.
  VX_FILL_STROKE(ctx_, dc_, 2, 0, 1, 1, 0, 3, 0, 1);  // CMYK (0, 1, 1, 0): red
  EXPECT_EQ(at(30, 25), kBlue);
  EXPECT_EQ(at(10, 25), kRed);
  EXPECT_EQ(at(50, 25), kRed);
}

TEST_F(PaintTest, ErasePageWhitensTheClipRectOrTheWholeSurface) {
  plat::PatBlt(dc_, 0, 0, kWidth, kHeight, plat::BLACKNESS);
  const IntRect part{0, 0, 10, 10};
  VX_SETCLIPRECT(ctx_, &part);
  VX_ERASEPAGE(ctx_, dc_);
  EXPECT_EQ(count(kWhite), 100);
  // A right edge of 0 counts as no clip rect at all, even with a bottom of 300, so the whole
  // surface is erased.
  const IntRect noRight{0, 0, 0, 300};
  VX_SETCLIPRECT(ctx_, &noRight);
  VX_ERASEPAGE(ctx_, dc_);
  EXPECT_EQ(count(kWhite), kWidth * kHeight);
}

TEST_F(PaintTest, ClippathWithoutAClipAppendsTheClipRectInUserSpace) {
  VX_CLIPPATH(ctx_, dc_);
  double llx = 0, lly = 0, urx = 0, ury = 0;
  VX_PATHBBOX(ctx_, &llx, &lly, &urx, &ury);
  EXPECT_EQ(llx, 0);
  EXPECT_EQ(lly, 0);
  EXPECT_EQ(urx, kWidth);
  EXPECT_EQ(ury, kHeight);
  EXPECT_EQ(path().lastKind(), kClosePath);
}

TEST_F(PaintTest, ClippathWithAClipAppendsItsElementsWithoutMarkers) {
  rectangle(5, 5, 15, 15);
  VX_CLIP(ctx_);
  VX_NEWPATH(ctx_);
  VX_CLIPPATH(ctx_, dc_);
  double llx = 0, lly = 0, urx = 0, ury = 0;
  VX_PATHBBOX(ctx_, &llx, &lly, &urx, &ury);
  EXPECT_DOUBLE_EQ(llx, 5);
  EXPECT_DOUBLE_EQ(ury, 15);
  // A moveto and three linetos of 13 each and a closepath of 1: nothing else from the clip store
  // may reach the path.
  EXPECT_EQ(path().size(), 4 * 13 + 1);
}

// The control points at y = 20 and y = -5 bound the box although the curve does not reach them.
// With a scale of 2, VX_THEBOX gives twice the user values.
TEST_F(PaintTest, PathBoxesIncludeControlPointsAndFollowTheCtm) {
  VX_INITMATRIX(ctx_);
  VX_SCALE(ctx_, 2, 2, nullptr);
  VX_MOVETO(ctx_, 0, 0);
  VX_CURVETO(ctx_, 10, 20, 30, -5, 40, 0);
  double u[4], d[4];
  VX_PATHBBOX(ctx_, &u[0], &u[1], &u[2], &u[3]);
  VX_THEBOX(ctx_, &d[0], &d[1], &d[2], &d[3]);
  EXPECT_DOUBLE_EQ(u[1], -5);
  EXPECT_DOUBLE_EQ(u[3], 20);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(d[i], 2 * u[i]);
  VX_NEWPATH(ctx_);
  // An empty path has no box, and the outputs keep what they held.
  double keep[4] = {7, 7, 7, 7};
  VX_PATHBBOX(ctx_, &keep[0], &keep[1], &keep[2], &keep[3]);
  EXPECT_EQ(keep[0], 7);
}

TEST_F(PaintTest, LastDeviceBoxGrowsByHalfTheLineWidth) {
  VX_INITMATRIX(ctx_);
  rectangle(10, 10, 20, 20);
  VX_FILL(ctx_, dc_);
  IntRect r{};
  // Even a width of 0 widens the box by 1, from 10 to 9. Below, half of 5 counts as 3, from 10 to
  // 7.
  VX_SETLINEWIDTH(ctx_, 0);
  VX_LASTPATHDEVICEBBOX(ctx_, &r, 1, 1);
  EXPECT_EQ(r.left, 9);
  EXPECT_EQ(r.top, 21);
  VX_SETLINEWIDTH(ctx_, 5);
  VX_LASTPATHDEVICEBBOX(ctx_, &r, 1, 1);
  EXPECT_EQ(r.left, 7);
  EXPECT_EQ(r.bottom, 7);
  // With both flags 0 there is no growth, and a box that already surrounds the path keeps its
  // edges.
  IntRect wide{0, 40, 30, 0};
  VX_LASTPATHDEVICEBBOX(ctx_, &wide, 0, 0);
  EXPECT_EQ(wide.left, 0);
  EXPECT_EQ(wide.top, 40);
  EXPECT_EQ(wide.right, 30);
}

// The shift comes before the limit: 32000 + 1000 = 33000 becomes 16000. A 16-bit sum would wrap to
// a negative number and end at the wrong limit.
TEST(TranslatePoly, ShiftsAndLimitsEveryPoint) {
  static DevicePolygonList list{};
  list.polygonCount = 1;
  list.pointCount = 3;
  list.counts[0] = 3;
  list.points[0] = {100, 100};
  list.points[1] = {32000, -32000};
  list.points[2] = {-5, 5};
  VX_TRANSLATEPOLY(&list, 1000, -1000, -16000, 16000);
  EXPECT_EQ(list.points[0].x, 1100);
  EXPECT_EQ(list.points[0].y, -900);
  EXPECT_EQ(list.points[1].x, 16000);
  EXPECT_EQ(list.points[1].y, -16000);
  EXPECT_EQ(list.points[2].x, 995);
  EXPECT_EQ(list.counts[0], 3);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

TEST_F(PaintTest, ClippedPaintingReachingFarBeyondTheSurfaceStaysOnIt) {
  const IntRect none{0, 0, 0, 0};
  VX_SETCLIPRECT(ctx_, &none);  // nothing tells the engine the surface's size but the device
  VX_INITMATRIX(ctx_);
  rectangle(-16000, -16000, 16000, 16000);
  VX_CLIP(ctx_);
  VX_NEWPATH(ctx_);
  rectangle(-16000, -16000, 16000, 16000);
  VX_FILL(ctx_, dc_);
  // All 3072 pixels must be painted, though both the clip and the fill reach 16000 units each way.
  EXPECT_EQ(count(kBlack), kWidth * kHeight);
}

}  // namespace
}  // namespace engine_test
