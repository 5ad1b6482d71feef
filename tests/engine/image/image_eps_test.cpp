/*
 * Paints images and masks into an EPS file and checks them in two ways: as the exact text that
 * follows the prolog, and as pixels rendered by Ghostscript. SetUp opens the output, so a test
 * only places and paints, and the output has to be ended before the file is read. The text tests
 * do that through body(), the rendering test by its own call. Expected colours are worked out from
 * the same pixel functions that fill the source bitmaps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "image_fixture.h"
#include "support/ghostscript.h"
#include "support/temp_folder.h"

namespace image_test {
namespace {

using testing_support::ReadFileBytes;

constexpr int kPageWidth = 40, kPageHeight = 30;

// EPS output of a page whose device space is PostScript's default space.
class EpsImages : public ImageTest {
 protected:
  // The base set-up stores a canvas matrix in page_. Replacing it with the identity makes place()
  // and the clip helpers count in points from the page's lower-left corner.
  void SetUp() override {
    ImageTest::SetUp();
    VX_IDENTMATRIX(&page_);
    ASSERT_EQ(VX_OUTPUTEPSFILE(ctx_, path().c_str(), 0, 0, 0, kPageWidth, kPageHeight, nullptr, nullptr, nullptr, 2), 0);
  }
  std::string path() const { return folder_.file("image.eps"); }
  // Ends the output and answers the lines written after the prolog, CR LF each.
  std::string body() {
    // Ending the output comes first, since the file is read straight afterwards. It also means
    // body() can be called once per test.
    EXPECT_EQ(VX_ENDEPSOUTPUT(ctx_, 1, 0), 0);
    const std::string text = ReadFileBytes(path());
    const size_t end = text.find("%Vellix E-ColorHeader End\r\n");
    // The marker is 27 characters long with its CR LF, so the answer starts on the line after it.
    return end == std::string::npos ? "<no prolog>" : text.substr(end + 27);
  }
  // The bitmap is handed over and not deleted here, as the engine releases it.
  void image(int w, int h, int depth, const PixelFunction& pixel, int16_t mode) {
    VX_IMAGEWINBMP(ctx_, plat::HDC{}, MakeBitmap(w, h, depth, pixel), mode, plat::HPALETTE{});
  }
  void mask(int w, int h, const PixelFunction& pixel, bool polarity) {
    VX_IMAGEMASKWINBMP(ctx_, plat::HDC{}, MakeBitmap(w, h, 1, pixel), polarity ? 1 : 0);
  }

  testing_support::TempFolder folder_;
};

plat::COLORREF Grey(int v) { return plat::RGB(static_cast<plat::BYTE>(v), static_cast<plat::BYTE>(v), static_cast<plat::BYTE>(v)); }

TEST_F(EpsImages, ATenPixelWideOneBitImageWritesTwoPaddedLinesPerRow) {
  place(5, 6, 0, 10, 2);
  // Mode 3 asks for colour; a 1-bit bitmap is still written in the 1-bit form.
  image(10, 2, 1, [](int x, int y) { return y == 1 || x < 3 ? kWhite : kBlack; }, 3);
  // White is a 1 bit. Row 0 is 1110000000, filled up with zeros to E0 00, and row 1 is ten ones,
  // FF C0.
  EXPECT_EQ(body(),
            "gs\r\n[ 10 0 0 2 5 6 ] concat\r\n10 2 1 [10 0 0 -2 0 2]\r\nvxmonoimage\r\n"
            "E0\r\n00\r\nFF\r\nC0\r\ngr\r\nend\r\nshowpage\r\n");
}

TEST_F(EpsImages, GreyOneBitAndColourFormsOfTheSamePixels) {
  place(0, 0, 0, 3, 1);
  const PixelFunction pixels = [](int x, int) {
    return x == 0 ? Grey(128) : x == 1 ? Grey(127) : plat::RGB(255, 0, 18);
  };
  image(3, 1, 24, pixels, 2);
  image(3, 1, 24, pixels, 1);
  image(3, 1, 24, pixels, 3);
  image(3, 1, 24, pixels, 4);  // no such mode: nothing
  const std::string head = "gs\r\n[ 3 0 0 1 0 0 ] concat\r\n";
  // The last pixel's grey is 0.30 × 255 + 0.11 × 18 = 78.48, so 78 or 4E. In the 1-bit form only
  // 128 reaches the middle of the range, which gives the bits 100 and the byte 80.
  EXPECT_EQ(body(), head + "3 1 8 [3 0 0 -1 0 1]\r\nvxmonoimage\r\n80\r\n7F\r\n4E\r\ngr\r\n" +  //
                        head + "3 1 1 [3 0 0 -1 0 1]\r\nvxmonoimage\r\n80\r\ngr\r\n" +          //
                        head + "3 1 8 [3 0 0 -1 0 1]\r\nvximage\r\n808080\r\n7F7F7F\r\nFF0012\r\ngr\r\n" +
                        "end\r\nshowpage\r\n");
}

TEST_F(EpsImages, AMaskWritesTheCurrentColourAndItsPolarity) {
  place(1.5, 2, 0, 3, 1);
  VX_SETRGBCOLOR(ctx_, 1, 0.25, 0, 0);
  const PixelFunction pixels = [](int x, int) { return x == 0 ? kBlack : kWhite; };
  mask(3, 1, pixels, true);
  mask(3, 1, pixels, false);
  const std::string head = "gs\r\n1 0.25 0 sr\r\n[ 3 0 0 1 1.5 2 ] concat\r\n";
  // The pixels black, white, white are the bits 011, padded to 60. Both polarities write the same
  // data and differ only in the word true or false.
  EXPECT_EQ(body(), head + "3 1 true [3 0 0 -1 0 1]\r\nvximagemask\r\n60\r\ngr\r\n" +  //
                        head + "3 1 false [3 0 0 -1 0 1]\r\nvximagemask\r\n60\r\ngr\r\nend\r\nshowpage\r\n");
}

TEST_F(EpsImages, TheClipPathIsWrittenInsideTheSave) {
  clipToRectangle(1, 2, 3, 4);
  place(0, 0, 0, 1, 1);
  image(1, 1, 24, Picture, 3);
  // The clip comes after gs, so the closing gr takes it away again. The single pixel is Picture(0,
  // 0), red 5, green 3, blue 0.
  EXPECT_EQ(body(),
            "gs\r\n1 2 mt\r\n3 2 ln\r\n3 4 ln\r\n1 4 ln\r\ncp\r\nzc\r\nnewpath\r\n[ 1 0 0 1 0 0 ] concat\r\n"
            "1 1 8 [1 0 0 -1 0 1]\r\nvximage\r\n050300\r\ngr\r\nend\r\nshowpage\r\n");
}

TEST_F(EpsImages, NothingIsPaintedOnTheDeviceAndTheBitmapIsReleased) {
  Canvas canvas(8, 8);
  place(0, 0, 0, 8, 8);
  const plat::HBITMAP bitmap = MakeBitmap(2, 2, 24, Picture);
  VX_IMAGEWINBMP(ctx_, canvas.dc, bitmap, 3, plat::HPALETTE{});
  const plat::HBITMAP unwritten = MakeBitmap(2, 2, 24, Picture);
  VX_IMAGEWINBMP(ctx_, canvas.dc, unwritten, 9, plat::HPALETTE{});
  plat::BITMAP size;
  // GetObject answers 0 for a handle that has been deleted. The second bitmap, sent with a mode
  // that writes nothing, has to be gone as well.
  EXPECT_EQ(plat::GetObject(bitmap, sizeof size, &size), 0);
  EXPECT_EQ(plat::GetObject(unwritten, sizeof size, &size), 0);
  for (const plat::COLORREF p : canvas.pixels()) EXPECT_EQ(p, kWhite);
}

// Ghostscript renders the EPS at 72 dpi, one pixel per point: the page's pixel
// (x, y) from the top-left corner against what the source bitmap says is there.
class RenderedEps;
struct Rendering {
  const char* name;
  // Plain function pointers are enough because the lambdas in the table capture nothing; the test
  // object comes in as the argument.
  void (*write)(RenderedEps& test);
  // The expected colour of a page pixel, or kWhite where the image is not.
  plat::COLORREF (*expected)(int x, int y);
};

// An upright 9 × 6 image whose unit square starts at (6, 5): its top row is page row
// 30 - 11 = 19.
bool InUpright(int x, int y) { return x >= 6 && x < 15 && y >= 19 && y < 25; }

// Rounds to the nearest level, as the grey form has to: 78.48 becomes 78.
int Luminance(plat::COLORREF c) {
  return static_cast<int>(std::lround(0.30 * plat::GetRValue(c) + 0.59 * plat::GetGValue(c) + 0.11 * plat::GetBValue(c)));
}

plat::COLORREF MaskPixel(int x, int y) { return (x + 2 * y) % 3 == 0 ? kBlack : kWhite; }

// The painting methods are public because the lambdas of kRenderings call them from outside the
// class.
class RenderedEps : public EpsImages, public ::testing::WithParamInterface<Rendering> {
 public:
  void paintUpright(int16_t mode) {
    place(6, 5, 0, 9, 6);
    image(9, 6, 24, Picture, mode);
  }
  void maskUpright(bool polarity) {
    place(6, 5, 0, 9, 6);
    VX_SETRGBCOLOR(ctx_, 0, 0, 1, 0);
    mask(9, 6, MaskPixel, polarity);
  }
  void clipped() {
    // The clip is set before the image is placed, since clipToRectangle() leaves the CTM at page
    // space. User rows 7 to 10 are page rows 20 to 22 counted from the top.
    clipToRectangle(8, 7, 12, 10);
    paintUpright(3);
  }
  void quarterTurn() {
    // After the turn the image's width runs up from y = 5 to 14 and its height runs left from x =
    // 30 to 24. Page pixel (24, 24) therefore shows Picture(0, 0).
    place(30, 5, 90, 9, 6);
    image(9, 6, 24, Picture, 3);
  }
};

const Rendering kRenderings[] = {
    {"colour", [](RenderedEps& t) { t.paintUpright(3); },
     [](int x, int y) { return InUpright(x, y) ? Picture(x - 6, y - 19) : kWhite; }},
    {"grey", [](RenderedEps& t) { t.paintUpright(2); },
     [](int x, int y) { return InUpright(x, y) ? Grey(Luminance(Picture(x - 6, y - 19))) : kWhite; }},
    {"one_bit", [](RenderedEps& t) { t.paintUpright(1); },
     [](int x, int y) {
       if (!InUpright(x, y)) return kWhite;
       const plat::COLORREF c = Picture(x - 6, y - 19);
       // The weights are kept as whole hundredths, so 12750 stands for a luminance of 127.5: grey
       // 127 gives 12700 and is black, grey 128 gives 12800 and is white.
       return 30 * plat::GetRValue(c) + 59 * plat::GetGValue(c) + 11 * plat::GetBValue(c) >= 12750 ? kWhite : kBlack;
     }},
    {"mask_ones", [](RenderedEps& t) { t.maskUpright(true); },
     [](int x, int y) { return InUpright(x, y) && MaskPixel(x - 6, y - 19) == kWhite ? plat::RGB(0, 0, 255) : kWhite; }},
    {"mask_zeros", [](RenderedEps& t) { t.maskUpright(false); },
     [](int x, int y) { return InUpright(x, y) && MaskPixel(x - 6, y - 19) == kBlack ? plat::RGB(0, 0, 255) : kWhite; }},
    {"clipped", [](RenderedEps& t) { t.clipped(); },
     [](int x, int y) { return x >= 8 && x < 12 && y >= 20 && y < 23 ? Picture(x - 6, y - 19) : kWhite; }},
    // Turned a quarter about (30, 5): page columns 24..29, rows 16..24; the image's top
    // row runs up the left column.
    {"quarter_turn", [](RenderedEps& t) { t.quarterTurn(); },
     [](int x, int y) { return x >= 24 && x < 30 && y >= 16 && y < 25 ? Picture(8 - (y - 16), x - 24) : kWhite; }},
};

TEST_P(RenderedEps, GhostscriptShowsTheSourcePixels) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  GetParam().write(*this);
  // Finishes the file that SetUp began, before Ghostscript opens it.
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 1, 0), 0);
  const testing_support::GhostscriptPage page = testing_support::RenderEpsWithGhostscript(path(), 72);
  ASSERT_EQ(page.exitCode, 0) << page.errors;
  // The size is asserted before the loop because the index y * kPageWidth + x relies on it.
  ASSERT_EQ(page.width, kPageWidth);
  ASSERT_EQ(page.height, kPageHeight);
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x)
      EXPECT_EQ(page.pixels[static_cast<size_t>(y * kPageWidth + x)], GetParam().expected(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Forms, RenderedEps, ::testing::ValuesIn(kRenderings),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace image_test
