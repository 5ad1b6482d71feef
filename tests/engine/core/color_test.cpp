/*
 * Checks the current colour of a context: setting it in one model, reading it in another, the
 * procedures that shape CMYK, and the pixels a fill produces. The colour is kept in the model it
 * was set in and converted when read. The rainbow test needs no context; it swaps in a fake device
 * layer, paints the strip and compares it with what the colour dialog picks.
 */
#include <gtest/gtest.h>

#include "core/color.h"
#include "core/device.h"
#include "dialogs/color_logic.h"
#include "paint_fixture.h"

namespace engine_test {
namespace {

class Color : public PaintTest {
 protected:
  void rgb(double* r, double* g, double* b, int16_t scale = 0) { VX_CURRENTRGBCOLOR(ctx_, r, g, b, scale); }
};

TEST_F(Color, SetRgbScalesAndClamps) {
  // Scale 1 means 0 to 255, so 300 and -5 are clamped to the ends and 128 is divided by 255.
  VX_SETRGBCOLOR(ctx_, 300, -5, 128, 1);
  double r, g, b;
  rgb(&r, &g, &b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 0);
  EXPECT_DOUBLE_EQ(b, 128.0 / 255);
  rgb(&r, &g, &b, 1);
  EXPECT_DOUBLE_EQ(b, 128);
}

TEST_F(Color, GrayReadInEveryModel) {
  VX_SETGRAY(ctx_, 0.5, 0);
  double c, m, y, k, r, g, b;
  VX_CURRENTCMYKCOLOR(ctx_, &c, &m, &y, &k, 0);
  EXPECT_EQ(c + m + y, 0);
  EXPECT_EQ(k, 0.5);
  rgb(&r, &g, &b);
  EXPECT_EQ(r, 0.5);
  EXPECT_EQ(b, 0.5);
}

TEST_F(Color, CmykToRgbCapsEachSum) {
  VX_SETCMYKCOLOR(ctx_, 0.2, 0, 0, 0.9, 0);
  double r, g, b, gray;
  rgb(&r, &g, &b);
  EXPECT_NEAR(r, 0, 1e-12);
  EXPECT_NEAR(g, 0.1, 1e-12);
  EXPECT_NEAR(b, 0.1, 1e-12);
  VX_CURRENTGRAY(ctx_, &gray, 0);
  // Cyan weighs 0.3 in the gray sum, so 0.2 gives 0.06, and black counts in full.
  EXPECT_NEAR(gray, 1 - (0.06 + 0.9), 1e-12);
}

TEST_F(Color, RgbReadAsCmykAndGray) {
  VX_SETRGBCOLOR(ctx_, 1, 0, 0, 0);
  double c, m, y, k, gray;
  VX_CURRENTCMYKCOLOR(ctx_, &c, &m, &y, &k, 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(k, 0);
  VX_CURRENTGRAY(ctx_, &gray, 0);
  EXPECT_DOUBLE_EQ(gray, 0.3);
  // Equal components are pure gray: the common 0.8 moves to black and no colour ink is left.
  VX_SETRGBCOLOR(ctx_, 0.2, 0.2, 0.2, 0);
  VX_CURRENTCMYKCOLOR(ctx_, &c, &m, &y, &k, 0);
  EXPECT_NEAR(c + m + y, 0, 1e-12);
  EXPECT_NEAR(k, 0.8, 1e-12);
}

// Stands in for either procedure and answers 0 whatever the input, which makes each one's effect
// visible alone.
void Zero(int16_t, double, double* result, void*) { *result = 0; }

TEST_F(Color, UnderColourRemovalAndBlackGenerationProcedures) {
  int marker = 0;
  // With nothing removed the inks stay plain complements, 0.8, 0.6 and 0.4, while the default
  // black generation still answers their minimum, 0.4.
  VX_SETUNDERCOLORREMOVAL(ctx_, Zero, &marker);
  VX_SETRGBCOLOR(ctx_, 0.2, 0.4, 0.6, 0);
  double c, m, y, k;
  VX_CURRENTCMYKCOLOR(ctx_, &c, &m, &y, &k, 0);
  EXPECT_NEAR(c, 0.8, 1e-12);
  EXPECT_NEAR(m, 0.6, 1e-12);
  EXPECT_NEAR(y, 0.4, 1e-12);
  EXPECT_NEAR(k, 0.4, 1e-12);
  VX_SETBLACKGENERATION(ctx_, Zero, nullptr);
  VX_CURRENTCMYKCOLOR(ctx_, &c, &m, &y, &k, 0);
  EXPECT_EQ(k, 0);
  void* data = nullptr;
  EXPECT_EQ(VX_CURRENTUNDERCOLORREMOVAL(ctx_, &data), &Zero);
  EXPECT_EQ(data, &marker);
  ASSERT_EQ(VX_GSAVE(ctx_), 0);
  // Cleared on the saved level only, so the restore must bring back the procedure.
  VX_SETUNDERCOLORREMOVAL(ctx_, nullptr, nullptr);
  ASSERT_EQ(VX_GRESTORE(ctx_), 0);
  EXPECT_EQ(VX_CURRENTUNDERCOLORREMOVAL(ctx_, &data), &Zero) << "restored with the level";
}

TEST_F(Color, ConversionsLeaveTheCurrentColourExactly) {
  VX_SETCMYKCOLOR(ctx_, 0.1, 0.2, 0.3, 0.4, 0);
  const vx::Color before = vx::CurrentColor(gstate());
  double r, g, b;
  VX_GRAY2RGB(ctx_, 128, 1, &r, &g, &b);
  EXPECT_DOUBLE_EQ(r, 128);
  VX_CMYK2RGB(ctx_, 0, 2, 0, 0, 0, &r, &g, &b);  // clamped like any set colour
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 0);
  // Compared exactly: a conversion must not leave its own colour behind or disturb the current one
  // by rounding.
  EXPECT_EQ(vx::CurrentColor(gstate()), before);
}

TEST_F(Color, AnUnknownModelLeavesTheColour) {
  VX_SETRGBCOLOR(ctx_, 0.1, 0.2, 0.3, 0);
  VX_SETCOLOR(ctx_, 1, 1, 1, 1, 4, 0);
  EXPECT_EQ(vx::CurrentColor(gstate()), (vx::Color{VX_MODEL_RGB, {0.1, 0.2, 0.3}}));
  // Model 1 keeps only the first component.
  VX_SETCOLOR(ctx_, 0.5, 0, 0, 0, 1, 0);
  EXPECT_EQ(vx::CurrentColor(gstate()), (vx::Color{VX_MODEL_GRAY, {0.5}}));
}

TEST_F(Color, FillsUseTheRoundedRgbOfTheCurrentColour) {
  VX_SETCMYKCOLOR(ctx_, 0, 0.5, 1, 0, 0);
  rectangle(0, 0, 10, 10);
  VX_FILL(ctx_, dc_);
  // CMYK 0, 0.5, 1, 0 is RGB 1, 0.5, 0, and 127.5 rounds up to 128.
  EXPECT_EQ(at(5, 5), plat::RGB(255, 128, 0));
}

// The rainbow of a 185 x 20 window.
struct RainbowWindow {
  static bool ClientRect(plat::HWND window, plat::RECT* r) {
    if (window.id != 7) return false;
    *r = {0, 0, 185, 20};
    return true;
  }
};

TEST(Rainbow, HuesThenRedThenTheFrame) {
  // Fakes the device calls so that the strip can be painted without a real window; only window 7
  // has a client area.
  vx::DeviceSeam seam{};
  seam.getDeviceCaps = [](plat::HDC, int) { return 0; };
  seam.getClientRect = RainbowWindow::ClientRect;
  seam.createMeasuringDc = [] { return plat::HDC{}; };
  seam.deleteDc = [](plat::HDC) {};
  vx::SetDeviceSeam(&seam);
  const plat::MemoryBitmap canvas(plat::HDC{}, 185, 20);
  const plat::HDC dc = canvas.dc();
  plat::PatBlt(dc, 0, 0, 185, 20, plat::WHITENESS);
  VX_PAINTRAINBOW(plat::HWND{7}, dc);
  // Columns 0 and 184 are the frame. The hues run from column 1 in six stretches of 30 columns,
  // and columns 180 to 183 fill the rest with red.
  EXPECT_EQ(plat::GetPixel(dc, 0, 10), plat::RGB(0, 0, 0));
  EXPECT_EQ(plat::GetPixel(dc, 184, 10), plat::RGB(0, 0, 0));
  EXPECT_EQ(plat::GetPixel(dc, 10, 0), plat::RGB(0, 0, 0));
  EXPECT_EQ(plat::GetPixel(dc, 10, 19), plat::RGB(0, 0, 0));
  EXPECT_EQ(plat::GetPixel(dc, 1, 1), plat::RGB(255, 9, 0)) << "1 x 255 / 30 rounded";
  EXPECT_EQ(plat::GetPixel(dc, 30, 10), plat::RGB(255, 255, 0));
  EXPECT_EQ(plat::GetPixel(dc, 60, 10), plat::RGB(0, 255, 0));
  EXPECT_EQ(plat::GetPixel(dc, 90, 18), plat::RGB(0, 255, 255));
  EXPECT_EQ(plat::GetPixel(dc, 120, 10), plat::RGB(0, 0, 255));
  EXPECT_EQ(plat::GetPixel(dc, 150, 10), plat::RGB(255, 0, 255));
  // One column before pure red, blue is down to 255 / 30 = 8.5, rounded to 9.
  EXPECT_EQ(plat::GetPixel(dc, 179, 10), plat::RGB(255, 0, 9));
  for (int x = 180; x <= 183; ++x) EXPECT_EQ(plat::GetPixel(dc, x, 10), plat::RGB(255, 0, 0)) << x;
  for (int x = 1; x <= 183; ++x) {
    const auto picked = vx::dialogs::RainbowPick(x, 185);
    // The pick is on the 0 to 255 scale, while ToColorRef takes 0 to 1.
    ASSERT_TRUE(picked);
    EXPECT_EQ(plat::GetPixel(dc, x, 10), vx::ToColorRef({picked->r / 255, picked->g / 255, picked->b / 255}))
        << "a click picks what the strip shows at column " << x;
  }
  // Takes the fake layer out again, so that later tests do not see its window.
  vx::SetDeviceSeam(nullptr);
}

}  // namespace
}  // namespace engine_test
