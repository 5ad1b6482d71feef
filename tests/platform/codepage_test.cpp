/*
 * Checks the conversion between code page 1252 and UTF-8 in both directions, and what stands in
 * for text that cannot be converted.
 */
#include "plat/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  // Starts at 1, leaving out the zero byte.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(plat::Utf8ToCp1252(plat::Cp1252ToUtf8(all)), all);
}

TEST(Codepage, KnownCharacters) {
  EXPECT_EQ(plat::Cp1252ToUtf8("\x80"), "\u20AC");
  EXPECT_EQ(plat::Cp1252ToUtf8("caf\xE9"), "caf\u00E9");
  EXPECT_EQ(plat::Cp1252ToUtf8("\x93quoted\x94"), "\u201Cquoted\u201D");
  // Code page 1252 assigns no character to 0x81; it maps to the control code of the same number,
  // which keeps the round trip above complete.
  EXPECT_EQ(plat::Cp1252ToUtf8("\x81"), "\u0081");
  EXPECT_EQ(plat::Utf8ToCp1252("\u2122 \u0178"), "\x99 \x9F");
}

TEST(Codepage, CharactersOutsideTheSetAndMalformedUtf8BecomeTheReplacement) {
  EXPECT_EQ(plat::Utf8ToCp1252("a\u4E2Db"), "a?b");
  // One replacement for the whole four-byte character, not one per byte.
  EXPECT_EQ(plat::Utf8ToCp1252("\xF0\x9F\x98\x80"), "?");
  EXPECT_EQ(plat::Utf8ToCp1252("x\xC3"), "x?");           // truncated sequence
  EXPECT_EQ(plat::Utf8ToCp1252("\xC0\xAF"), "?");         // overlong form
  EXPECT_EQ(plat::Utf8ToCp1252("\xED\xA0\x80", '_'), "_"); // surrogate
}

}  // namespace
