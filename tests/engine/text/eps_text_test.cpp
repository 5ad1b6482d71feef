// Text shown into EPS output renders in Ghostscript like the device's rendering of the
// same calls.
//
// Tolerance: every inked pixel of one picture has ink within one pixel in the other,
// and the two pictures ink the same number of pixels to within 4 %. The device rounds
// every vertex to a whole pixel before filling and strokes with its own round pen,
// while Ghostscript fills and strokes the exact outlines.
#include <cstdlib>
#include <string>
#include <vector>

#include "support/ghostscript.h"
#include "support/temp_folder.h"
#include "text_fixture.h"

namespace text_test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 120;

struct InkMask {
  std::vector<bool> ink;
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < kWidth && y < kHeight && ink[static_cast<size_t>(y * kWidth + x)];
  }
  bool near(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (at(x + dx, y + dy)) return true;
    return false;
  }
  int count() const { return static_cast<int>(std::count(ink.begin(), ink.end(), true)); }
};

bool IsInk(uint32_t rgb) { return (rgb & 0xFF) < 128 || (rgb >> 8 & 0xFF) < 128 || (rgb >> 16 & 0xFF) < 128; }

// Inked pixels of one picture without ink near them in the other.
int Strays(const InkMask& a, const InkMask& b) {
  int n = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) n += a.at(x, y) && !b.near(x, y);
  return n;
}

class EpsText : public TextTest {
 protected:
  // Two lines: filled text with the spacing variants and kerning, then outlined text.
  void showText(plat::HDC dc) {
    select("Liberation Serif Bold Italic");
    VX_SCALEFONT(ctx_, 44);
    VX_SETRGBCOLOR(ctx_, 0, 0, 128, 1);
    VX_MOVETO(ctx_, 8, 70);
    VX_SHOW(ctx_, dc, "Glyph\xE9", 6);
    VX_ASHOW(ctx_, dc, 4, 0, " &Q", 3);
    select("DejaVu Sans");
    VX_SCALEFONT(ctx_, 40);
    VX_SETFONTPAINTTYPE(ctx_, 2, 60);
    VX_SETGRAY(ctx_, 0, 2);
    VX_MOVETO(ctx_, 8, 16);
    VX_WIDTHSHOW(ctx_, dc, 10, 0, ' ', "Out line", 8);
  }
};

TEST_F(EpsText, ShownTextRendersInGhostscriptLikeOnTheDevice) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  Canvas device(kWidth, kHeight);
  drawOn(kWidth, kHeight);
  showText(device.dc());

  testing_support::TempFolder folder;
  const std::string eps = folder.file("text.eps");
  int16_t ctx = 0;
  ASSERT_EQ(VX_START(&ctx), VX_OK);
  std::swap(ctx, ctx_);
  const IntRect bounds{0, 0, kWidth, kHeight};
  VX_AUTOSETUP(ctx_, plat::HWND{}, plat::HDC{}, 0, 0, 1, &bounds, 0, 0);  // PostScript's own axes
  ASSERT_EQ(VX_OUTPUTEPSFILE(ctx_, eps.c_str(), 0, 0, 0, kWidth, kHeight, "text", nullptr, nullptr, 2), VX_OK);
  showText(plat::HDC{});
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 1, 0), VX_OK);
  std::swap(ctx, ctx_);
  EXPECT_EQ(VX_QUIT(&ctx), VX_OK);

  const std::string text = testing_support::ReadFileBytes(eps);
  EXPECT_NE(text.find("\nfl\r\n"), std::string::npos) << "filled characters";
  EXPECT_NE(text.find("\nst\r\n"), std::string::npos) << "outlined characters";

  const testing_support::GhostscriptPage page = testing_support::RenderEpsWithGhostscript(eps, 72);
  EXPECT_EQ(page.exitCode, 0);
  EXPECT_EQ(page.errors, "");
  ASSERT_EQ(page.width, kWidth);
  ASSERT_EQ(page.height, kHeight);
  InkMask ours{{}}, theirs{{}};
  for (const plat::Pixel p : Pixels(device)) ours.ink.push_back(IsInk(p));
  for (const uint32_t p : page.pixels) theirs.ink.push_back(IsInk(p));
  EXPECT_GT(ours.count(), 2000);
  EXPECT_EQ(Strays(ours, theirs), 0);
  EXPECT_EQ(Strays(theirs, ours), 0);
  EXPECT_NEAR(ours.count(), theirs.count(), 0.04 * ours.count());
}

}  // namespace
}  // namespace text_test
