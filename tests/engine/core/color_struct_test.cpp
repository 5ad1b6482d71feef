/*
 * Checks in-place conversion of colour structs between gray (model 1), RGB (2) and CMYK (3), in
 * range 1 for 0 to 255 or range 2 for 0 to 1, as well as their stored form. Ex builds an input and
 * ExpectColor compares the result. A conversion replaces the components and the model and notes in
 * sourceModel which model it started from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vxcore.h"

namespace {

ColorStructEx Ex(double c1, double c2, double c3, double c4, int16_t model, int16_t range) {
  ColorStructEx x{};
  x.color = ColorStruct{c1, c2, c3, c4, model, range};
  return x;
}

void ExpectColor(const ColorStruct& s, double c1, double c2, double c3, double c4, int16_t model) {
  EXPECT_NEAR(s.c1, c1, 1e-9);
  EXPECT_NEAR(s.c2, c2, 1e-9);
  EXPECT_NEAR(s.c3, c3, 1e-9);
  EXPECT_NEAR(s.c4, c4, 1e-9);
  EXPECT_EQ(s.model, model);
}

TEST(ColorStruct, ScaleConversionsClampAndSwitchTheRange) {
  double out = 0;
  VX_PS2GDICOLOR(0.5, &out);
  EXPECT_EQ(out, 127.5);
  VX_PS2GDICOLOR(1.5, &out);
  EXPECT_EQ(out, 255);
  VX_GDI2PSCOLOR(-3, &out);
  EXPECT_EQ(out, 0);

  // 1.2 and -0.1 lie outside 0 to 1 and must end at the limits 255 and 0.
  ColorStruct s{0.5, 1.2, -0.1, 0, 3, 2};
  VX_PS2GDICOLORSTRUCT(&s);
  EXPECT_EQ(s.range, 1);
  EXPECT_EQ(s.c1, 127.5);
  EXPECT_EQ(s.c2, 255);
  EXPECT_EQ(s.c3, 0);
  const ColorStruct before = s;
  VX_PS2GDICOLORSTRUCT(&s);  // already 0..255: nothing
  EXPECT_EQ(s.c1, before.c1);
  VX_GDI2PSCOLORSTRUCT(&s);
  EXPECT_EQ(s.range, 2);
  EXPECT_DOUBLE_EQ(s.c1, 0.5);
}

TEST(ColorStruct, ToCmyk) {
  ColorStructEx white = Ex(255, 255, 255, 0, 2, 1);
  VX_COLORSTRUCT2CMYK(&white);
  ExpectColor(white.color, 0, 0, 0, 0, 3);
  EXPECT_EQ(white.sourceModel, 2);

  // Plain complements: 1 - 0.5 is 0.5 and 1 - 0.2 is 0.8. Cyan is 0, so there is no common gray to
  // move to black.
  ColorStructEx orange = Ex(1, 0.5, 0.2, 0, 2, 2);
  VX_COLORSTRUCT2CMYK(&orange);
  ExpectColor(orange.color, 0, 0.5, 0.8, 0, 3);

  ColorStructEx gray = Ex(0.25, 0, 0, 0, 1, 2);
  VX_COLORSTRUCT2CMYK(&gray);
  ExpectColor(gray.color, 0, 0, 0, 0.75, 3);
  EXPECT_EQ(gray.sourceModel, 1);

  // Converting a struct that is already CMYK still rewrites sourceModel, so the earlier 1 is lost.
  VX_COLORSTRUCT2CMYK(&gray);
  EXPECT_EQ(gray.sourceModel, 3);
}

TEST(ColorStruct, ToRgbAndGray) {
  ColorStructEx cmyk = Ex(0.2, 0, 0, 0.9, 3, 2);
  VX_COLORSTRUCT2RGB(&cmyk);
  ExpectColor(cmyk.color, 0, 0.1, 0.1, 0.9, 2);  // sums capped at 1; c4 left as it was
  EXPECT_EQ(cmyk.sourceModel, 3);

  ColorStructEx gray = Ex(100, 0, 0, 0, 1, 1);
  VX_COLORSTRUCT2RGB(&gray);
  ExpectColor(gray.color, 100, 100, 100, 0, 2);

  // Red alone shows its weight of 0.3 in the gray sum.
  ColorStructEx red = Ex(1, 0, 0, 0, 2, 2);
  VX_COLORSTRUCT2GRAY(&red);
  ExpectColor(red.color, 0.3, 0, 0, 0, 1);
  EXPECT_EQ(red.sourceModel, 2);

  ColorStructEx ink = Ex(100, 50, 0, 200, 3, 1);
  VX_COLORSTRUCT2GRAY(&ink);
  ExpectColor(ink.color, 0, 0, 0, 0, 1);  // 30 + 29.5 + 200 exceeds 255
}

TEST(ColorStruct, ConversionsFromCmykTreatAnUnknownRangeAsFullScale255) {
  // Computed on the 255 scale: 255 - (10 + 40) is 205, then 195 and 185.
  ColorStructEx odd = Ex(10, 20, 30, 40, 3, 0);
  VX_COLORSTRUCT2RGB(&odd);
  ExpectColor(odd.color, 205, 195, 185, 40, 2);
}

TEST(ColorStruct, AnUnknownModelIsLeftAlone) {
  ColorStructEx odd = Ex(1, 2, 3, 4, 7, 2);
  // A value no conversion would write, so any change shows.
  odd.sourceModel = 9;
  VX_COLORSTRUCT2CMYK(&odd);
  VX_COLORSTRUCT2RGB(&odd);
  VX_COLORSTRUCT2GRAY(&odd);
  ExpectColor(odd.color, 1, 2, 3, 4, 7);
  EXPECT_EQ(odd.sourceModel, 9);
}

TEST(ColorStruct, CorrectCmykMovesTheCommonGrayIntoBlack) {
  // The smallest ink, 0.3, leaves each of the three and joins black: 0.1 + 0.3 is 0.4.
  ColorStruct s{0.5, 0.4, 0.3, 0.1, 3, 2};
  VX_COLORCORRECTCMYK(&s);
  ExpectColor(s, 0.2, 0.1, 0, 0.4, 3);
  // Black would reach 100 + 200 = 300 and is capped at 255.
  ColorStruct full{200, 200, 200, 100, 3, 1};
  VX_COLORCORRECTCMYK(&full);
  ExpectColor(full, 0, 0, 0, 255, 3);
}

TEST(ColorStruct, StoredFormIs28BytesAndRoundTrips) {
  // 12.5 is above the 0 to 1 range and still comes back, so storing does not clamp.
  const ColorStruct s{1.0, 0.5, 12.5, 0, 2, 2};
  std::vector<uint8_t> bytes;
  plat::RecordWriter out(bytes);
  vx::WriteColorStruct(out, s);
  ASSERT_EQ(bytes.size(), vx::kColorStructBytes);
  const std::vector<uint8_t> expected = {0x81, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0x84, 0,
                                         0,    0, 0, 0x48, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0};
  EXPECT_EQ(bytes, expected);
  plat::RecordReader in(bytes.data(), bytes.size());
  const ColorStruct back = vx::ReadColorStruct(in);
  ExpectColor(back, 1.0, 0.5, 12.5, 0, 2);
  EXPECT_EQ(back.range, 2);
  EXPECT_TRUE(in.ok());
}

}  // namespace
