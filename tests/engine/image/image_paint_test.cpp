/*
 * Paints images and masks on memory canvases and compares them pixel by pixel with a computed
 * colour or with a second canvas painted another way. Most tests place a unit square through the
 * fixture, paint a fresh bitmap into it and read the canvas back. Where the background must be
 * seen to survive, the canvas starts as a checkerboard. Clips stay in the context after a paint,
 * so a test that needs an unclipped image paints it first or resets the clip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "image_fixture.h"

namespace image_test {
namespace {

class DevicePainting : public ImageTest {
 protected:
  // Paints a fresh bitmap of the picture's pixels under the current CTM.
  void paint(const Canvas& canvas, int w, int h, const PixelFunction& pixel = Picture) {
    // The new bitmap's handle is not kept, because the engine releases it on every path.
    VX_IMAGEWINBMP(ctx_, canvas.dc, MakeBitmap(w, h, 24, pixel), 3, plat::HPALETTE{});
  }
};

TEST_F(DevicePainting, AnUprightImageLandsPixelForPixelWithItsTopRowAtTheTop) {
  Canvas canvas(kWidth, kHeight);
  place(10, 8, 0, 7, 5);
  paint(canvas, 7, 5);
  // User (10, 13) is the top-left corner: device (10, 48 - 13).
  int painted = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // The image covers user rows 8 to 13, which are device rows 48 - 13 = 35 up to, but not
      // including, 48 - 8 = 40.
      const bool inside = x >= 10 && x < 17 && y >= 35 && y < 40;
      EXPECT_EQ(canvas.at(x, y), inside ? Picture(x - 10, y - 35) : kWhite) << x << "," << y;
      painted += inside;
    }
  // Counts the expected rectangle, 7 × 5 pixels, which shows that none of it fell off the canvas.
  EXPECT_EQ(painted, 35);
}

TEST_F(DevicePainting, TheIdentityOnADeviceWithYDownShowsTheImageUpsideDown) {
  Canvas canvas(kWidth, kHeight);
  Matrix identity;
  VX_IDENTMATRIX(&identity);
  // Without the page matrix a larger y is lower on the device. The image's top row belongs at the
  // unit square's y = 1, so it lands on the lowest row: device row 6 shows picture row 4.
  VX_SETMATRIX(ctx_, &identity);
  VX_TRANSLATE(ctx_, 5, 6, nullptr);
  VX_SCALE(ctx_, 7, 5, nullptr);
  paint(canvas, 7, 5);
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 7; ++i) EXPECT_EQ(canvas.at(5 + i, 6 + j), Picture(i, 4 - j)) << i << "," << j;
  // The pixels just left of the image and just below it must stay untouched.
  EXPECT_EQ(canvas.at(4, 6), kWhite);
  EXPECT_EQ(canvas.at(5, 11), kWhite);
}

// A turn of the CTM against the bitmap turned beforehand and painted upright.
struct Turn {
  const char* name;
  double angle, sx;  // rotation, and -1 for a mirror image
  // The turned bitmap's size and pixels from the picture's (w × h).
  bool swapsSides;
  // Both functions take a pixel of the turned bitmap and give the picture's pixel to put there.
  // For the quarter turn of a 9 × 6 picture, turned pixel (0, 0) takes picture pixel (8, 0): the
  // top-right corner moves to the top left.
  int (*sourceX)(int x, int y, int w, int h);
  int (*sourceY)(int x, int y, int w, int h);
  // Where the turned bitmap's unit square starts, from the rotation's origin.
  double dx, dy;  // in multiples of the turned bitmap's width and height
};

const Turn kTurns[] = {
    {"quarter turn", 90, 1, true, [](int, int y, int w, int) { return w - 1 - y; }, [](int x, int, int, int) { return x; },
     -1, 0},
    {"half turn", 180, 1, false, [](int x, int, int w, int) { return w - 1 - x; },
     [](int, int y, int, int h) { return h - 1 - y; }, -1, -1},
    {"three quarters", 270, 1, true, [](int, int y, int, int) { return y; },
     [](int x, int, int, int h) { return h - 1 - x; }, 0, -1},
    {"mirror", 0, -1, false, [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int) { return y; }, -1,
     0},
};

TEST_F(DevicePainting, TurnedAndMirroredImagesMatchTheTurnedBitmapPaintedUpright) {
  constexpr int w = 9, h = 6;
  for (const Turn& t : kTurns) {
    SCOPED_TRACE(t.name);
    Canvas turned(kWidth, kHeight), upright(kWidth, kHeight);
    // A negative sx makes the unit square run left from the origin, which mirrors the image.
    place(30, 24, t.angle, t.sx * w, h);
    paint(turned, w, h);
    const int tw = t.swapsSides ? h : w, th = t.swapsSides ? w : h;
    // For the quarter turn the turned bitmap is 6 wide and 9 high and starts at (30 - 6, 24).
    place(30 + t.dx * tw, 24 + t.dy * th, 0, tw, th);
    paint(upright, tw, th, [&](int x, int y) { return Picture(t.sourceX(x, y, w, h), t.sourceY(x, y, w, h)); });
    EXPECT_EQ(turned.pixels(), upright.pixels());
    int painted = 0;
    for (const plat::COLORREF p : turned.pixels()) painted += p != kWhite;
    // Two blank canvases would also be equal, so the count makes sure that all 54 pixels were
    // painted.
    EXPECT_EQ(painted, w * h);
  }
}

TEST_F(DevicePainting, AScaledImageThroughAClipThatCoversEverythingIsTheSingleCopy) {
  Canvas copied(kWidth, kHeight), mapped(kWidth, kHeight);
  place(3, 4, 0, 40, 30);
  paint(copied, 7, 4);
  // This leaves the CTM at page space, hence the second place(). At 7 × 4 stretched to 40 × 30, a
  // source pixel chosen differently under the clip would show.
  clipToRectangle(0, 0, kWidth, kHeight);
  place(3, 4, 0, 40, 30);
  paint(mapped, 7, 4);
  EXPECT_EQ(mapped.pixels(), copied.pixels());
}

TEST_F(DevicePainting, AClipRectangleKeepsEverythingOutsideIt) {
  Canvas unclipped(kWidth, kHeight), clipped(kWidth, kHeight);
  clipped.checkerboard();
  place(10, 8, 0, 28, 20);
  paint(unclipped, 14, 10);
  clipToRectangle(15, 12, 31, 20);
  place(10, 8, 0, 28, 20);
  paint(clipped, 14, 10);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // User rows 12 to 20 of the clip are device rows 28 to 35.
      const bool inside = x >= 15 && x < 31 && y >= kHeight - 20 && y < kHeight - 12;
      EXPECT_EQ(clipped.at(x, y), inside ? unclipped.at(x, y) : clipped.background(x, y)) << x << "," << y;
    }
}

TEST_F(DevicePainting, ARotatedImageIsPaintedOnlyWhereEveryClipLevelOverlaps) {
  Canvas unclipped(kWidth, kHeight), clipped(kWidth, kHeight), disc(kWidth, kHeight), box(kWidth, kHeight);
  pageSpace();
  VX_ARC(ctx_, 30, 24, 15, 0, 360);
  // The circle and the box are each filled black on a canvas of their own, so these two canvases
  // record which pixels each clip level lets through.
  VX_FILL(ctx_, disc.dc);
  clipToRectangle(12, 4, 40, 30);
  pageSpace();
  VX_MOVETO(ctx_, 0, 0);
  VX_LINETO(ctx_, kWidth, 0);
  VX_LINETO(ctx_, kWidth, kHeight);
  VX_LINETO(ctx_, 0, kHeight);
  // The path spans the whole canvas, so the clip rectangle alone decides which pixels turn black.
  VX_FILL(ctx_, box.dc);
  // The rectangle has to go before the unclipped image is painted.
  VX_INITCLIP(ctx_);

  place(14, 2, 30, 36, 26);
  paint(unclipped, 12, 9);
  clipped.checkerboard();
  clipToCircle(30, 24, 15);
  // Narrows the circle's clip further, so that only the overlap of the two is left.
  clipToRectangle(12, 4, 40, 30);
  place(14, 2, 30, 36, 26);
  paint(clipped, 12, 9);
  int inside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // The picture has no white pixels: white in the unclipped canvas is outside the image.
      const bool in = disc.at(x, y) == kBlack && box.at(x, y) == kBlack && unclipped.at(x, y) != kWhite;
      EXPECT_EQ(clipped.at(x, y), in ? unclipped.at(x, y) : clipped.background(x, y)) << x << "," << y;
      inside += in;
    }
  // An empty overlap would pass the loop above without testing a painted pixel.
  EXPECT_GT(inside, 300);
}

class MaskPainting : public ImageTest {
 protected:
  static plat::COLORREF MaskBit(int x, int y) { return (x * 3 + y) % 4 < 2 ? kWhite : kBlack; }
  void paintMask(const Canvas& canvas, int w, int h, bool polarity, const PixelFunction& pixel = MaskBit) {
    VX_SETRGBCOLOR(ctx_, 1, 0, 0, 0);
    VX_IMAGEMASKWINBMP(ctx_, canvas.dc, MakeBitmap(w, h, 1, pixel), polarity ? 1 : 0);
  }
};

TEST_F(MaskPainting, TheCurrentColourGoesWhereTheBitsMatchThePolarityAndNowhereElse) {
  for (const bool polarity : {true, false}) {
    SCOPED_TRACE(polarity);
    Canvas canvas(kWidth, kHeight);
    canvas.checkerboard();
    place(10, 8, 0, 7, 5);
    paintMask(canvas, 7, 5, polarity);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= 10 && x < 17 && y >= 35 && y < 40;
        // A white mask pixel is a 1 bit: polarity true paints those, and false paints the black
        // ones.
        const bool paints = inside && (MaskBit(x - 10, y - 35) == kWhite) == polarity;
        EXPECT_EQ(canvas.at(x, y), paints ? plat::RGB(255, 0, 0) : canvas.background(x, y)) << x << "," << y;
      }
  }
}

TEST_F(MaskPainting, ATurnedMaskMatchesTheTurnedMaskPaintedUpright) {
  for (const bool polarity : {true, false}) {
    SCOPED_TRACE(polarity);
    Canvas turned(kWidth, kHeight), upright(kWidth, kHeight);
    turned.checkerboard();
    upright.checkerboard();
    place(30, 24, 90, 8, 5);
    paintMask(turned, 8, 5, polarity);
    place(25, 24, 0, 5, 8);
    // The same mapping as the quarter turn above with w = 8: turned pixel (0, 0) takes mask pixel
    // (7, 0). The upright copy starts 5 to the left of the rotation's origin, at x = 25.
    paintMask(upright, 5, 8, polarity, [](int x, int y) { return MaskBit(7 - y, x); });
    EXPECT_EQ(turned.pixels(), upright.pixels());
  }
}

// A page drawn band by band, each band a bitmap of its own rows with the page's row top
// at its first (as vxscene draws its pages), holds the very pixels of the page drawn
// whole: images scaled, turned and clipped, and masks, across the bands' edges.
TEST_F(DevicePainting, ImagesDrawnBandByBandAreTheImagesDrawnWhole) {
  // Each `draw` sets all the state it needs, since it runs once for the whole page and again for
  // each band.
  const struct {
    const char* name;
    std::function<void(const Canvas&)> draw;
  } cases[] = {
      {"scaled", [&](const Canvas& c) { place(3, 4, 0, 40, 30), paint(c, 7, 4); }},
      {"turned", [&](const Canvas& c) { place(14, 2, 30, 36, 26), paint(c, 12, 9); }},
      {"turned through a circle",
       [&](const Canvas& c) {
         clipToCircle(30, 24, 15);
         place(14, 2, 30, 36, 26);
         paint(c, 12, 9);
         // Without the reset the circle would stay in force for the next case.
         VX_INITCLIP(ctx_);
       }},
      {"a turned mask",
       [&](const Canvas& c) {
         place(30, 4, 60, 30, 20);
         VX_SETRGBCOLOR(ctx_, 1, 0, 0, 0);
         const auto bit = [](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; };
         VX_IMAGEMASKWINBMP(ctx_, c.dc, MakeBitmap(6, 4, 1, bit), 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas whole(kWidth, kHeight);
    c.draw(whole);
    int painted = 0;
    for (const plat::COLORREF p : whole.pixels()) painted += p != kWhite;
    EXPECT_GT(painted, 200);
    // 5 does not divide 48, so the last band starts at row 45 and reaches two rows past the page;
    // the comparison stops at the page's end.
    for (const int rows : {5, 8, 16}) {
      for (int top = 0; top < kHeight; top += rows) {
        Canvas band(kWidth, rows);
        // Moves page row `top` to the band's first row. GetPixel uses the same logical
        // coordinates, so the band is painted and read with the page's own y.
        plat::SetViewportOrgEx(band.dc, 0, -top, nullptr);
        c.draw(band);
        for (int y = top; y < std::min(top + rows, kHeight); ++y)
          for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(band.at(x, y), whole.at(x, y)) << "bands of " << rows << ", at " << x << "," << y;
      }
    }
  }
}

TEST_F(DevicePainting, AHugelyMagnifiedTurnedImageCostsOnlyTheDevicesPixels) {
  Canvas canvas(kWidth, kHeight);
  place(kWidth / 2.0, kHeight / 2.0, 45, 1e7, 1e7);
  // Centres the unit square on the canvas, where the four source pixels meet.
  VX_TRANSLATE(ctx_, -0.5, -0.5, nullptr);
  paint(canvas, 2, 2);
  const std::vector<plat::COLORREF> picture = {Picture(0, 0), Picture(1, 0), Picture(0, 1), Picture(1, 1)};
  // White is not among the four colours, so this also proves that the canvas is fully covered. The
  // magnified image has about 1e14 pixels, and a painter that visited them all would not finish.
  for (const plat::COLORREF p : canvas.pixels()) EXPECT_NE(std::find(picture.begin(), picture.end(), p), picture.end());
}

// Every way through the image exports releases the caller's bitmap.
TEST_F(DevicePainting, TheBitmapIsReleasedOnEveryPath) {
  Canvas canvas(kWidth, kHeight);
  const auto released = [](plat::HBITMAP b) {
    plat::BITMAP size;
    // GetObject fails with 0 once the bitmap has been deleted.
    return plat::GetObject(b, sizeof size, &size) == 0;
  };
  const auto picture = [] { return MakeBitmap(4, 3, 24, Picture); };
  plat::HBITMAP b = picture();
  VX_IMAGEWINBMP(0, canvas.dc, b, 3, plat::HPALETTE{});
  EXPECT_TRUE(released(b)) << "no context";
  b = MakeBitmap(32767, 1, 1, [](int, int) { return kBlack; });
  place(0, 0, 0, 10, 10);
  VX_IMAGEWINBMP(ctx_, canvas.dc, b, 3, plat::HPALETTE{});
  EXPECT_TRUE(released(b)) << "too wide";
  b = picture();
  VX_IMAGEWINBMP(ctx_, canvas.dc, b, 3, plat::HPALETTE{});
  EXPECT_TRUE(released(b)) << "single copy";
  place(20, 20, 33, 10, 10);
  b = picture();
  VX_IMAGEMASKWINBMP(ctx_, canvas.dc, b, 1);
  EXPECT_TRUE(released(b)) << "pixel by pixel";
  // A width of zero leaves a matrix with no inverse.
  place(20, 20, 0, 0, 10);
  b = picture();
  VX_IMAGEWINBMP(ctx_, canvas.dc, b, 3, plat::HPALETTE{});
  EXPECT_TRUE(released(b)) << "singular matrix";
}

}  // namespace
}  // namespace image_test
