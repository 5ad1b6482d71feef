/*
 * Checks bit, nibble, byte and word helpers against worked values, using arguments wider than the
 * target field to show that surplus high bits are dropped.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "vxcore.h"

namespace {

TEST(Bits, NibblesBytesAndWords) {
  EXPECT_EQ(VX_GETHINIBBLE(0x1AB), 0xA);  // only the low byte counts
  EXPECT_EQ(VX_GETLONIBBLE(0x1AB), 0xB);
  EXPECT_EQ(VX_SETHINIBBLE(0xAB, 0x1C), 0xCB);
  EXPECT_EQ(VX_SETLONIBBLE(0xAB, 0x1C), 0xAC);
  EXPECT_EQ(VX_SETHIBYTE(0x1234, 0x1FF), static_cast<int16_t>(0xFF34));
  EXPECT_EQ(VX_SETLOBYTE(0x1234, 0x1FF), 0x12FF);
  EXPECT_EQ(VX_SETHIWORD(0x12345678, static_cast<int16_t>(0xABCD)), static_cast<int32_t>(0xABCD5678));
  EXPECT_EQ(VX_SETLOWORD(0x12345678, static_cast<int16_t>(0xABCD)), 0x1234ABCD);
}

TEST(Bits, SingleBits) {
  EXPECT_EQ(VX_SETBIT(0x01, 7, 1), 0x81);
  EXPECT_EQ(VX_SETBIT(0xFF, 0, 0), 0xFE);
  EXPECT_EQ(VX_GETBIT(0x80, 7), 1);
  EXPECT_EQ(VX_GETBIT(0x80, 6), 0);
  EXPECT_EQ(VX_GETBIT(0xFF, 8), 0);
}

TEST(Bits, Hexadecimal) {
  EXPECT_EQ(VX_BYTE2HEX(0xA7), ('A' << 8) | '7');
  EXPECT_EQ(VX_HEX2BYTE(('f' << 8) | '3'), 243);
  EXPECT_EQ(VX_HEX2BYTE(('F' << 8) | 'z'), 240);  // any other character counts 0
  // Covers each byte value, so both nibble positions go through all sixteen digits and back.
  for (int b = 0; b < 256; ++b) ASSERT_EQ(VX_HEX2BYTE(VX_BYTE2HEX(static_cast<int16_t>(b))), b);
  unsigned char s[3] = {};
  // The result is a counted string, the length 2 followed by two digits without a terminator, so
  // three bytes are enough.
  VX_BYTE2HEXSTR(s, 10);
  EXPECT_EQ(s[0], 2);
  EXPECT_EQ(std::memcmp(s + 1, "0A", 2), 0);
}

TEST(Bits, UppercaseTouchesOnlyTheCountedLetters) {
  // The count 6 covers a, b, -, z, E9 and q. The literals are split so that the hexadecimal escape
  // ends before "ab".
  unsigned char s[] = "\x06" "ab-z\xE9q" "xyz";
  VX_UPPERCASE(s);
  EXPECT_EQ(std::memcmp(s, "\x06" "AB-Z\xE9Q" "xyz", 10), 0);
}

}  // namespace
