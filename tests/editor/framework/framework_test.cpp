// Block fields, colours, the stored-value sanitiser and the shared geometry.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "framework/block_fields.h"
#include "framework/colors.h"
#include "framework/geometry.h"
#include "framework/stored_values.h"

namespace editor {
namespace {

// Gives each test an engine context of its own. When the ASSERT in SetUp fails, the test body is
// skipped but TearDown still runs, so ctx_ needs its starting value of 0.
class EngineContext : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(VX_START(&ctx_), 0); }
  void TearDown() override { VX_QUIT(&ctx_); }
  int16_t ctx_ = 0;
};

using NormalizeToRgbTest = EngineContext;

TEST_F(NormalizeToRgbTest, EveryModelAndRangeEndsAsRgbOnZeroToOne) {
  struct Case {
    ColorStruct in;
    double r, g, b;
  };
  // Ranges of 255 are divided out: 63.75 / 255 = 0.25. CMYK adds black to each ink and stops at 1:
  // for 0.2, 0.9, 0.1 with black 0.3, red is 1 - 0.5 = 0.5, green is 0 because 1.2 is cut to 1,
  // and blue is 1 - 0.4 = 0.6.
  const Case cases[] = {
      {{0.25, 0, 0, 0, kModelGray, kRangeUnit}, 0.25, 0.25, 0.25},
      {{63.75, 0, 0, 0, kModelGray, kRange255}, 0.25, 0.25, 0.25},
      {{1, 1, 0, 0, kModelCmyk, kRangeUnit}, 0, 0, 1},
      {{0, 0, 0, 127.5, kModelCmyk, kRange255}, 0.5, 0.5, 0.5},
      {{0.2, 0.9, 0.1, 0.3, kModelCmyk, kRangeUnit}, 0.5, 0, 0.6},
      {{255, 0, 127.5, 0, kModelRgb, kRange255}, 1, 0, 0.5},
      {{0.1, 0.2, 0.3, 0, kModelRgb, kRangeUnit}, 0.1, 0.2, 0.3},
  };
  for (const Case& c : cases) {
    // NormalizeToRgb changes its argument in place, so it works on a copy and c.in can still name
    // the case in a failure.
    ColorStruct color = c.in;
    NormalizeToRgb(ctx_, color);
    EXPECT_EQ(color.model, kModelRgb);
    EXPECT_EQ(color.range, kRangeUnit);
    EXPECT_NEAR(color.c1, c.r, 1e-12) << c.in.c1;
    EXPECT_NEAR(color.c2, c.g, 1e-12) << c.in.c1;
    EXPECT_NEAR(color.c3, c.b, 1e-12) << c.in.c1;
  }
}

TEST_F(NormalizeToRgbTest, LeavesTheCurrentColourAlone) {
  VX_SETRGBCOLOR(ctx_, 0.1, 0.2, 0.3, 2);
  // Full black differs from the current colour in all three parts, so a conversion that left its
  // own colour in the context would read back as 0, 0, 0.
  ColorStruct color{0, 0, 0, 1, kModelCmyk, kRangeUnit};
  NormalizeToRgb(ctx_, color);
  double r, g, b;
  VX_CURRENTRGBCOLOR(ctx_, &r, &g, &b, 2);
  EXPECT_NEAR(r, 0.1, 1e-12);
  EXPECT_NEAR(g, 0.2, 1e-12);
  EXPECT_NEAR(b, 0.3, 1e-12);
}

TEST(MakeDefaultColor, StoresTheSettingsModelAndScalesForTheByteRange) {
  // The values are grey first, then three for RGB, then four for CMYK. Each model takes its own
  // group: 0.7, or 0.6 0.5 0.9, or 0.1 to 0.4.
  const DefaultColor lavender{0.7, 0.6, 0.5, 0.9, 0.1, 0.2, 0.3, 0.4};
  const ColorStruct gray = MakeDefaultColor({kModelGray, kRangeUnit}, lavender);
  EXPECT_EQ(gray.c1, 0.7);
  EXPECT_EQ(gray.c2, 0);
  const ColorStruct rgb = MakeDefaultColor({kModelRgb, kRange255}, lavender);
  EXPECT_DOUBLE_EQ(rgb.c1, 0.6 * 255);
  // 229.5 is kept as it is; the byte range scales the value but does not round it.
  EXPECT_DOUBLE_EQ(rgb.c3, 0.9 * 255);
  EXPECT_EQ(rgb.c4, 0);
  EXPECT_EQ(rgb.range, kRange255);
  const ColorStruct cmyk = MakeDefaultColor({kModelCmyk, kRangeUnit}, lavender);
  EXPECT_EQ(cmyk.c4, 0.4);
  EXPECT_EQ(cmyk.model, kModelCmyk);
}

// Models 0 and 9 are unknown and become grey 0, whatever the components were. An unknown range on
// a known model becomes the unit range. Widths are clamped to 0 to 255, so -3 gives 0 and 1e30
// gives 255.
TEST(StoredValues, ColoursOfNoModelDrawBlackAndWidthsStayInTheDialogRange) {
  EXPECT_EQ(DrawableColor({0.5, 0.5, 0.5, 0, 0, 2}).model, kModelGray);
  EXPECT_EQ(DrawableColor({0.5, 0.5, 0.5, 0, 9, 2}).c1, 0);
  EXPECT_EQ(DrawableColor({0.5, 0, 0, 0, kModelGray, 7}).range, kRangeUnit);
  EXPECT_EQ(DrawableColor({200, 0, 0, 0, kModelRgb, kRange255}).c1, 200);
  EXPECT_EQ(DrawableLineWidth(-3), 0);
  EXPECT_EQ(DrawableLineWidth(1e30), 255);
  EXPECT_EQ(DrawableLineWidth(2.5), 2.5);
}

TEST(BlockFields, FieldsRoundTripAndStayInsideTheBlock) {
  std::array<uint8_t, 64> block{};
  WriteWord(block, 0, 0xBEEF);
  WriteReal(block, 2, -12.5);
  // The real at 2 is read back after this write, so it must fit in the six bytes before offset 8.
  WriteColor(block, 8, {0.25, 0.5, 0.75, 1, kModelCmyk, kRangeUnit});
  // Words are stored low byte first.
  EXPECT_EQ(block[0], 0xEF);
  EXPECT_EQ(block[1], 0xBE);
  EXPECT_EQ(ReadWord(block, 0), 0xBEEF);
  EXPECT_EQ(ReadReal(block, 2), -12.5);
  const ColorStruct c = ReadColor(block, 8);
  EXPECT_EQ(c.c3, 0.75);
  EXPECT_EQ(c.model, kModelCmyk);

  // A write that does not fit must change nothing, not even the bytes that would still be inside:
  // WriteZeros at 63 has room for one of its two bytes and writes neither. Reads that do not fit
  // give 0 or an empty text.
  const std::array<uint8_t, 64> before = block;
  WriteReal(block, 60, 1.0);          // would end past the block
  WriteText(block, 0, "too long");    // a text field does not fit
  WriteZeros(block, 63, 2);
  EXPECT_EQ(block, before);
  EXPECT_EQ(ReadReal(block, 62), 0);
  EXPECT_EQ(ReadText(block, 0), "");
}

TEST(BlockFields, TextsKeepAtMost254CharactersAndReadsCapTheLengthByte) {
  std::array<uint8_t, 256> field{};
  // The length byte is at 0, the characters at 1 to 254 and a zero at 255. Of the 300 characters
  // 254 are stored, and a length byte forced to 255 still reads as 254.
  WriteText(field, 0, std::string(300, 'x'));
  EXPECT_EQ(field[0], 254);
  EXPECT_EQ(field[255], 0);
  field[0] = 255;
  EXPECT_EQ(ReadText(field, 0).size(), 254u);
}

TEST(Geometry, CenterSpanDistanceAndToward) {
  // Corners run (0, 0), (0, 40), (30, 40), (30, 0). The span is the diagonal, here 50 for sides of
  // 30 and 40.
  const BoxCorners box = CornersOfBox(0, 0, 30, 40);
  EXPECT_EQ(box[1], (PagePoint{0, 40}));
  EXPECT_EQ(box[3], (PagePoint{30, 0}));
  const CenterAndSpan cs = BoxCenterAndSpan(box);
  EXPECT_EQ(cs.center, (PagePoint{15, 20}));
  EXPECT_EQ(cs.span, 50);
  const BoxCorners tilted{PagePoint{0, 0}, PagePoint{-1, 1}, PagePoint{0, 2}, PagePoint{1, 1}};
  EXPECT_EQ(BoxCenterAndSpan(tilted).center, (PagePoint{0, 1}));
  EXPECT_EQ(BoxCenterAndSpan(tilted).span, 2);
  EXPECT_EQ(PointDistance({1, 1}, {1, 1}), 0);
  EXPECT_EQ(PointDistance({0, 0}, {3, 4}), 5);
  // The distance is measured from the first point and may pass the second: the direction is (0.6,
  // 0.8), so 10 units end at (6, 8) though the target is only 5 away. Two equal points have no
  // direction, and the point itself comes back.
  EXPECT_EQ(PointToward({0, 0}, {3, 4}, 10), (PagePoint{6, 8}));
  EXPECT_EQ(PointToward({2, 2}, {2, 2}, 10), (PagePoint{2, 2}));
  const IntRect r = NormalizeRect({10, 0, 0, 10});
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.bottom, 0);
}

using DeviceBoxTest = EngineContext;

TEST_F(DeviceBoxTest, DeviceBoxCornersGoBackThroughTheCurrentMatrix) {
  VX_SCALE(ctx_, 2, 4, nullptr);
  VX_TRANSLATE(ctx_, 5, 0, nullptr);
  // The corners come back in user space. Sending them through the matrix again must give the
  // device values, so the test needs no hand-computed coordinates and does not depend on how scale
  // and translate combine.
  const BoxCorners corners = DeviceBoxCorners(ctx_, 0, 0, 20, 40);
  Matrix ctm;
  VX_CURRENTMATRIX(ctx_, &ctm);
  double x, y;
  VX_TRANSFORM(ctx_, corners[2].x, corners[2].y, &x, &y, nullptr);
  EXPECT_NEAR(x, 20, 1e-9);
  EXPECT_NEAR(y, 40, 1e-9);
  VX_TRANSFORM(ctx_, corners[0].x, corners[0].y, &x, &y, nullptr);
  EXPECT_NEAR(x, 0, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
}

}  // namespace
}  // namespace editor
