/*
 * Checks BitBlt, StretchBlt and PatBlt by drawing on small canvases and reading single pixels
 * back. The table kRops pairs raster operation codes with bitwise functions, and two tests run the
 * whole table, first on 1-bit and then on 24-bit canvases. The remaining tests cover calls without
 * a source, conversion between monochrome and colour, masks, scaling, mirroring, overlap and
 * palettes. The pattern operand comes from the brush selected into the destination, so a brush is
 * selected before the call that needs it.
 */
#include <gtest/gtest.h>

#include "canvas.h"

using namespace plat;

namespace {

// The named ternary operations by their definitions on (pattern, source, destination).
struct NamedRop {
  DWORD code;
  const char* name;
  // Works on all bits of a word at once, so one function serves both depths. The ~ sets bits above
  // the pixel too, which is why callers mask the result with 1 or 0xFFFFFF.
  uint32_t (*reference)(uint32_t p, uint32_t s, uint32_t d);
};
const NamedRop kRops[] = {
    {SRCCOPY, "SRCCOPY", [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {SRCPAINT, "SRCPAINT", [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
    {SRCAND, "SRCAND", [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
    {SRCINVERT, "SRCINVERT", [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
    {MERGEPAINT, "MERGEPAINT", [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
    {NOTSRCCOPY, "NOTSRCCOPY", [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
    {SRCERASE, "SRCERASE", [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
    {MERGECOPY, "MERGECOPY", [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
    {DSTINVERT, "DSTINVERT", [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
    {PATCOPY, "PATCOPY", [](uint32_t p, uint32_t, uint32_t) { return p; }},
    {PATINVERT, "PATINVERT", [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
    {WHITENESS, "WHITENESS", [](uint32_t, uint32_t, uint32_t) { return ~0u; }},
    {BLACKNESS, "BLACKNESS", [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {0x00E20746, "mask 1 paints", [](uint32_t p, uint32_t s, uint32_t d) { return (s & p) | (~s & d); }},
    {0x00B8074A, "mask 0 paints", [](uint32_t p, uint32_t s, uint32_t d) { return (s & d) | (~s & p); }},
};

// Four pixels give the four pairs of source and destination bits, and the two brushes double them
// to eight. Pixel 2 under the white brush, for example, tests p = 1, s = 1, d = 0.
TEST(TernaryRops, MonochromeTruthTablesCoverAllEightCombinations) {
  for (const NamedRop& rop : kRops) {
    for (const bool pattern : {false, true}) {
      Canvas src(4, 1, 1), dst(4, 1, 1);
      // Source 0 0 1 1 and destination 0 1 0 1.
      for (int x = 0; x < 4; ++x) {
        SetPixel(src.dc, x, 0, x >= 2 ? RGB(255, 255, 255) : 0);
        SetPixel(dst.dc, x, 0, x % 2 ? RGB(255, 255, 255) : 0);
      }
      Selected brush(dst.dc, CreateSolidBrush(pattern ? RGB(255, 255, 255) : 0));
      ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, rop.code)) << rop.name;
      for (int x = 0; x < 4; ++x) {
        const uint32_t p = pattern ? 1 : 0, s = x >= 2, d = x % 2;
        const uint32_t expected = rop.reference(p, s, d) & 1;
        EXPECT_EQ(dst.at(x, 0), expected ? RGB(255, 255, 255) : 0) << rop.name << " p" << p << " s" << s << " d" << d;
      }
    }
  }
}

TEST(TernaryRops, ColourTruthTablesActOnEveryBit) {
  // The red bytes F0, CC and AA run through all eight combinations of three bits, one per bit
  // position.
  const COLORREF p = RGB(0xF0, 0x0F, 0x33), s = RGB(0xCC, 0xAA, 0x55), d = RGB(0xAA, 0x66, 0x0F);
  for (const NamedRop& rop : kRops) {
    Canvas src(3, 2, 24, s), dst(3, 2, 24, d);
    Selected brush(dst.dc, CreateSolidBrush(p));
    ASSERT_TRUE(BitBlt(dst.dc, 1, 0, 2, 1, src.dc, 0, 1, rop.code)) << rop.name;
    EXPECT_EQ(dst.at(1, 0), rop.reference(p, s, d) & 0xFFFFFF) << rop.name;
    EXPECT_EQ(dst.at(0, 0), d) << rop.name << " outside the rectangle";
    EXPECT_EQ(dst.at(1, 1), d) << rop.name << " outside the rectangle";
  }
}

// SRCCOPY reads a source and must fail without one, while DSTINVERT needs just the destination. It
// turns (1, 2, 3) into (254, 253, 252) in column 0, so column 1 still has the old colour for the
// later checks.
TEST(TernaryRops, OperationsWithoutASourceNeedNoSourceDc) {
  Canvas dst(2, 2, 24, RGB(1, 2, 3));
  EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 2, 2, HDC{}, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 2, HDC{}, 0, 0, DSTINVERT));
  EXPECT_EQ(dst.at(0, 1), RGB(254, 253, 252));
  Selected hollow(dst.dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(PatBlt(dst.dc, 0, 0, 2, 2, PATCOPY));
  EXPECT_EQ(dst.at(1, 1), RGB(1, 2, 3)) << "a hollow brush paints nothing";
  // From (2, 2) a width of -2 and a height of -1 cover columns 0 and 1 of row 1, so row 0 stays as
  // it was.
  EXPECT_TRUE(PatBlt(dst.dc, 2, 2, -2, -1, WHITENESS)) << "negative sizes extend left and up";
  EXPECT_EQ(dst.at(0, 1), RGB(255, 255, 255));
  EXPECT_EQ(dst.at(1, 0), RGB(1, 2, 3));
}

TEST(Conversions, MonochromeMeetsColourThroughTextAndBackgroundColours) {
  Canvas mono(2, 1, 1);
  SetPixel(mono.dc, 0, 0, 0);
  Canvas colour(2, 1, 24);
  SetTextColor(colour.dc, RGB(200, 0, 0));
  SetBkColor(colour.dc, RGB(0, 0, 200));
  ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(colour.at(0, 0), RGB(200, 0, 0)) << "0 becomes the text colour";
  EXPECT_EQ(colour.at(1, 0), RGB(0, 0, 200)) << "1 becomes the background colour";

  Canvas source(3, 1, 24);
  SetPixel(source.dc, 0, 0, RGB(10, 20, 30));
  SetPixel(source.dc, 1, 0, RGB(255, 255, 255));
  SetPixel(source.dc, 2, 0, RGB(250, 250, 250));
  // In this direction the source's background colour decides: the pixel equal to it becomes white,
  // while pure white and near white become black. The target starts black, so the white pixel must
  // have been written.
  SetBkColor(source.dc, RGB(10, 20, 30));
  Canvas target(3, 1, 1, 0);
  ASSERT_TRUE(BitBlt(target.dc, 0, 0, 3, 1, source.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(target.picture(), ".XX\n") << "white exactly where the source has its background colour";
}

TEST(Conversions, TheMaskOperationsPaintTheBrushThroughAStretchedMask) {
  // A 2 × 2 mask, set where the mask is 1 (white): top-left and bottom-right.
  Canvas mask(2, 2, 1, 0);
  SetPixel(mask.dc, 0, 0, RGB(255, 255, 255));
  SetPixel(mask.dc, 1, 1, RGB(255, 255, 255));
  for (const bool polarity : {true, false}) {
    Canvas dst(4, 4, 24, RGB(0, 255, 0));
    Selected brush(dst.dc, CreateSolidBrush(RGB(255, 0, 0)));
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, mask.dc, 0, 0, 2, 2, polarity ? 0x00E20746 : 0x00B8074A));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        // True in the top-left and bottom-right 2 × 2 blocks, where the stretched mask is 1: at
        // (3, 3) both comparisons are false and so equal. The second operation paints where this
        // is false.
        const bool maskBit = (x < 2) == (y < 2);
        const bool painted = maskBit == polarity;
        EXPECT_EQ(dst.at(x, y), painted ? RGB(255, 0, 0) : RGB(0, 255, 0)) << polarity << " at " << x << "," << y;
      }
  }
}

TEST(Stretching, NearestNeighbourScalesAndOppositeSignsMirror) {
  Canvas src(3, 1, 24);
  SetPixel(src.dc, 0, 0, RGB(1, 0, 0));
  SetPixel(src.dc, 1, 0, RGB(2, 0, 0));
  SetPixel(src.dc, 2, 0, RGB(3, 0, 0));
  Canvas wide(6, 1, 24);
  ASSERT_TRUE(StretchBlt(wide.dc, 0, 0, 6, 1, src.dc, 0, 0, 3, 1, SRCCOPY));
  const int doubled[] = {1, 1, 2, 2, 3, 3};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(GetRValue(wide.at(x, 0)), doubled[x]);
  // A width of -6 from x = 6 covers the same pixels 5 down to 0, so the first source pixel lands
  // at the right end.
  ASSERT_TRUE(StretchBlt(wide.dc, 6, 0, -6, 1, src.dc, 0, 0, 3, 1, SRCCOPY));
  for (int x = 0; x < 6; ++x) EXPECT_EQ(GetRValue(wide.at(x, 0)), doubled[5 - x]) << "mirrored";
  Canvas narrow(1, 1, 24);
  // One pixel for three takes the source pixel under its centre: 0.5 * 3 = 1.5 falls in pixel 1,
  // whose red is 2.
  ASSERT_TRUE(StretchBlt(narrow.dc, 0, 0, 1, 1, src.dc, 0, 0, 3, 1, SRCCOPY));
  EXPECT_EQ(GetRValue(narrow.at(0, 0)), 2) << "the middle pixel";
  Canvas partial(4, 1, 24, RGB(9, 9, 9));
  // Starting at source pixel 1, only two of the four columns have a source: they receive 2 and 3,
  // and columns 2 and 3 keep their 9s.
  ASSERT_TRUE(BitBlt(partial.dc, 0, 0, 4, 1, src.dc, 1, 0, SRCCOPY));
  EXPECT_EQ(GetRValue(partial.at(1, 0)), 3);
  EXPECT_EQ(partial.at(2, 0), RGB(9, 9, 9)) << "outside the source nothing changes";
}

// Copying left to right in place would read pixels already overwritten and spread the first 0 over
// the whole row. The expected row is the old one moved right by one, with pixel 0 outside the
// rectangle.
TEST(Stretching, AnOverlappingCopyOnOneSurfaceReadsTheOriginal) {
  Canvas c(5, 1, 24);
  for (int x = 0; x < 5; ++x) SetPixel(c.dc, x, 0, RGB(static_cast<BYTE>(x), 0, 0));
  ASSERT_TRUE(BitBlt(c.dc, 1, 0, 4, 1, c.dc, 0, 0, SRCCOPY));
  const int expected[] = {0, 0, 1, 2, 3};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(GetRValue(c.at(x, 0)), expected[x]);
}

TEST(Stretching, PaletteDestinationsTakeTheNearestColour) {
  Canvas src(2, 1, 24);
  SetPixel(src.dc, 0, 0, RGB(120, 0, 0));
  SetPixel(src.dc, 1, 0, RGB(250, 250, 10));
  Canvas vga(2, 1, 4), cube(2, 1, 8);
  ASSERT_TRUE(BitBlt(vga.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY));
  ASSERT_TRUE(BitBlt(cube.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCINVERT));
  EXPECT_EQ(vga.at(0, 0), RGB(128, 0, 0));
  EXPECT_EQ(vga.at(1, 0), RGB(255, 255, 0));
  // The cube canvas starts white, and red 120 goes to the level 109, so the result is 255 XOR 109
  // = 146; green and blue are 255 XOR 0.
  EXPECT_EQ(cube.at(0, 0), RGB(146, 255, 255)) << "white XOR the nearest cube colour";
}

}  // namespace
