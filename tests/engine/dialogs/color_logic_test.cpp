// The colour chooser's arithmetic: scroll steps, value texts, rainbow picks, tints and
// the colour a sample shows.
#include <gtest/gtest.h>

#include "dialogs/color_logic.h"
#include "plat/user.h"

namespace {

using namespace vx::dialogs;
using plat::RGB;

// One scroll event and its result. The value is on the scale named by range; the thumb position
// counts only in the thumb rows and is 0 elsewhere.
struct StepCase {
  double v;
  int16_t range;
  int code;
  int thumb;
  double expected;
};

TEST(ColorLogic, ScrollStepsRoundFirstAndStopAtTheEnds) {
  // On the byte scale a line is 1 and a page 8, so 10 pages up to 2 while 3 stops at 0. On the
  // unit scale a line is 0.001 and a page 0.1, and thumb positions are thousandths: 333 gives
  // 0.333. SB_TOP leads to the maximum and SB_BOTTOM to 0.
  const StepCase cases[] = {
      {127.6, kByteRange, plat::SB_LINEDOWN, 0, 129},  // rounded to 128 before the step
      {127.6, kByteRange, plat::SB_ENDSCROLL, 0, 128},
      {250, kByteRange, plat::SB_PAGEDOWN, 0, 255},
      {240, kByteRange, plat::SB_PAGEDOWN, 0, 248},
      {10, kByteRange, plat::SB_PAGEUP, 0, 2},
      {3, kByteRange, plat::SB_PAGEUP, 0, 0},
      {0, kByteRange, plat::SB_LINEUP, 0, 0},
      {255, kByteRange, plat::SB_LINEDOWN, 0, 255},
      {128, kByteRange, plat::SB_TOP, 0, 255},
      {128, kByteRange, plat::SB_BOTTOM, 0, 0},
      {128, kByteRange, plat::SB_THUMBTRACK, 77, 77},
      {128, kByteRange, plat::SB_THUMBPOSITION, 300, 255},
      {0.0004, kUnitRange, plat::SB_LINEUP, 0, 0},  // rounded to 0.000 first
      {0.5, kUnitRange, plat::SB_LINEDOWN, 0, 0.501},
      {0.5, kUnitRange, plat::SB_PAGEDOWN, 0, 0.6},
      {0.95, kUnitRange, plat::SB_PAGEDOWN, 0, 1.0},
      {0.05, kUnitRange, plat::SB_PAGEUP, 0, 0},
      {0.3, kUnitRange, plat::SB_TOP, 0, 1.0},
      {0.3, kUnitRange, plat::SB_BOTTOM, 0, 0},
      {0.3, kUnitRange, plat::SB_THUMBTRACK, 333, 0.333},
  };
  for (const StepCase& c : cases)
    EXPECT_DOUBLE_EQ(StepComponent(c.v, c.range, c.code, c.thumb), c.expected)
        << c.v << " range " << c.range << " code " << c.code;
}

TEST(ColorLogic, ValueTextsAreWholeOnTheByteScaleAndPercentagesOnTheUnitScale) {
  EXPECT_EQ(ComponentText(0.5, kUnitRange), "50.0");
  EXPECT_EQ(ComponentText(1.0, kUnitRange), "100.0");
  EXPECT_EQ(ComponentText(0.1234, kUnitRange), "12.3");
  EXPECT_EQ(ComponentText(0, kUnitRange), "0.0");
  EXPECT_EQ(ComponentText(127.6, kByteRange), "128");
  EXPECT_EQ(ComponentText(255, kByteRange), "255");
  // Unit-scale bars run in thousandths, so 0.5 sits at 500; byte values are rounded, 127.6 to 128.
  EXPECT_EQ(ScrollPositionOf(0.5, kUnitRange), 500);
  EXPECT_EQ(ScrollPositionOf(127.6, kByteRange), 128);
}

TEST(ColorLogic, RainbowPicksFollowTheSixSegmentsAndEndInRed) {
  constexpr int kWidth = 364;  // 182 dialog units: segments of 60 pixels
  // Positions at or left of 0 pick nothing, so the result has to be tested before it is used.
  EXPECT_FALSE(RainbowPick(0, kWidth));
  EXPECT_FALSE(RainbowPick(-3, kWidth));
  struct Case {
    int x;
    double r, g, b;
  };
  // Within a segment one channel moves by 255 / 60 = 4.25 a pixel, unrounded: x = 30 gives green
  // 127.5, and x = 359 leaves blue at 4.25. From 360 on, the pixels left over by the six segments
  // are plain red.
  const Case cases[] = {
      {30, 255, 127.5, 0}, {60, 255, 255, 0},   {90, 127.5, 255, 0}, {150, 0, 255, 127.5},
      {210, 0, 127.5, 255}, {270, 127.5, 0, 255}, {359, 255, 0, 255 - 59 * 255.0 / 60},
      {360, 255, 0, 0},    {363, 255, 0, 0},
  };
  for (const Case& c : cases) {
    const auto rgb = RainbowPick(c.x, kWidth);
    ASSERT_TRUE(rgb) << c.x;
    EXPECT_DOUBLE_EQ(rgb->r, c.r) << c.x;
    EXPECT_DOUBLE_EQ(rgb->g, c.g) << c.x;
    EXPECT_DOUBLE_EQ(rgb->b, c.b) << c.x;
  }
}

TEST(ColorLogic, TintsRoundHalvesUpInWholeNumbers) {
  struct Case {
    int button, n;
    double r, g, b;
  };
  // Each step of n adds 5 % of the colour, and the channels the colour lacks hold 2.55 × (100 −
  // 5n). For n = 10 that is 127.5, which must become 128.
  const Case cases[] = {
      {54, 10, 128, 128, 255},  // "50" of blue
      {56, 20, 0, 0, 0},        // "00" of black is 100 %
      {56, 10, 128, 128, 128},
      {50, 1, 255, 242, 242},   // 2.55 × 95 = 242.25
      {51, 10, 255, 255, 128},
      {52, 20, 0, 255, 0},
      {53, 3, 217, 255, 255},   // 2.55 × 85 = 216.75
      {55, 19, 255, 13, 255},   // 2.55 × 5 = 12.75
  };
  for (const Case& c : cases) {
    const Rgb255 tint = TintOf(c.button, c.n);
    EXPECT_EQ(tint.r, c.r) << c.button << "/" << c.n;
    EXPECT_EQ(tint.g, c.g) << c.button << "/" << c.n;
    EXPECT_EQ(tint.b, c.b) << c.button << "/" << c.n;
  }
}

TEST(ColorLogic, BasicColoursAndTheContrastOfASelectedTint) {
  const plat::COLORREF expected[] = {RGB(255, 0, 0),   RGB(255, 255, 0), RGB(0, 255, 0), RGB(0, 255, 255),
                                     RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 0, 0)};
  for (int id = 50; id <= 56; ++id) EXPECT_EQ(BasicColorOf(id), expected[id - 50]) << id;
  // One id past the seven basic colours gives white.
  EXPECT_EQ(BasicColorOf(57), RGB(255, 255, 255));
  // Each channel goes to an extreme instead of being inverted: 128 becomes 0, not 127.
  EXPECT_EQ(ContrastOf(RGB(255, 0, 128)), RGB(0, 255, 255));
  EXPECT_EQ(ContrastOf(RGB(255, 255, 255)), RGB(0, 0, 0));
}

TEST(ColorLogic, SampleColoursOfEachModelAndScale) {
  // Black adds to each ink: red is 1 − (0.2 + 0.3) = 0.5, or 127.5 rounded to 128; green and blue
  // are 0.7, or 178.5 rounded to 179.
  EXPECT_EQ(SampleColorOf({0.2, 0, 0, 0.3, VX_MODEL_CMYK, kUnitRange}), RGB(128, 179, 179));
  // Ink sums beyond full scale stop at 0: yellow 200 and black 100 would make blue −45.
  EXPECT_EQ(SampleColorOf({0, 0, 200, 100, VX_MODEL_CMYK, kByteRange}), RGB(155, 155, 0));
  EXPECT_EQ(SampleColorOf({100, 0, 0, 0, VX_MODEL_GRAY, kByteRange}), RGB(100, 100, 100));
  EXPECT_EQ(SampleColorOf({1, 0.5, 0, 0, VX_MODEL_RGB, kUnitRange}), RGB(255, 128, 0));
  EXPECT_EQ(SampleColorOf({300, -4, 20, 0, VX_MODEL_RGB, kByteRange}), RGB(255, 0, 20));
}

TEST(ColorLogic, PickedColoursGoBackIntoTheRecordsModelAndScale) {
  ColorStructEx cmyk{{0.1, 0.2, 0.3, 0.4, VX_MODEL_CMYK, kUnitRange}, nullptr, 0, VX_MODEL_CMYK};
  // Blue turns into full cyan and magenta. The old black of 0.4 must not survive, or the pick
  // would come out darker.
  PickColor(&cmyk, {0, 0, 255}, true);
  EXPECT_EQ(cmyk.color.model, VX_MODEL_CMYK);
  EXPECT_EQ(cmyk.color.range, kUnitRange);
  EXPECT_DOUBLE_EQ(cmyk.color.c1, 1);
  EXPECT_DOUBLE_EQ(cmyk.color.c2, 1);
  EXPECT_DOUBLE_EQ(cmyk.color.c3, 0);
  EXPECT_DOUBLE_EQ(cmyk.color.c4, 0);

  ColorStructEx gray{{10, 0, 0, 0, VX_MODEL_GRAY, kByteRange}, nullptr, 0, VX_MODEL_GRAY};
  PickColor(&gray, {255, 0, 0}, false);
  EXPECT_EQ(gray.color.model, VX_MODEL_GRAY);
  // Red counts 0.3 towards gray, and the resulting 76.5 is stored without rounding.
  EXPECT_DOUBLE_EQ(gray.color.c1, 0.3 * 255);

  ColorStructEx rgb{{1, 2, 3, 7, VX_MODEL_RGB, kByteRange}, nullptr, 0, VX_MODEL_RGB};
  PickColor(&rgb, {10, 20, 30}, false);
  EXPECT_DOUBLE_EQ(rgb.color.c1, 10);
  EXPECT_DOUBLE_EQ(rgb.color.c3, 30);
  EXPECT_DOUBLE_EQ(rgb.color.c4, 7) << "the rainbow keeps c4";
}

}  // namespace
