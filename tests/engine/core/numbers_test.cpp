/*
 * Checks how the engine turns a real into text, and its small range, minimum and maximum helpers.
 * A table pins chosen cases, and Reference builds the expected text from the exact decimal digits
 * of a double, to judge thousands of random numbers and near ties. The text is rounded half away
 * from zero at the asked decimal or at the eleventh significant digit, whichever comes first; it
 * loses trailing zeros after the point and ends in one space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "vxcore.h"

namespace {

// Byte 0 of the result holds the length and the text starts at byte 1, so 256 bytes hold the
// longest text such a length can tell.
std::string R2S(double x, int decimals) {
  unsigned char text[256] = {};
  VX_R2S(x, static_cast<int16_t>(decimals), text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

struct R2SCase {
  double x;
  int decimals;
  const char* text;
};

class NumberText : public ::testing::TestWithParam<R2SCase> {};

TEST_P(NumberText, FormatsAsTheEpsBodyNeeds) {
  EXPECT_EQ(R2S(GetParam().x, GetParam().decimals), GetParam().text)
      << GetParam().x << " with " << GetParam().decimals;
}

// A value that rounds to zero keeps its minus sign, as -0.001 shows.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberText,
    ::testing::Values(R2SCase{3.5, 2, "3.5 "}, R2SCase{2.0, 2, "2 "}, R2SCase{1.25, 1, "1.3 "},
                      R2SCase{-0.001, 2, "-0 "}, R2SCase{100, 0, "100 "}, R2SCase{0, 4, "0 "},
                      R2SCase{0.5, 0, "1 "}, R2SCase{-0.5, 0, "-1 "}, R2SCase{0.125, 2, "0.13 "},
                      R2SCase{2.675, 2, "2.67 "},  // the binary value lies below the half
                      R2SCase{1.03, 8, "1.03 "}, R2SCase{0.3, 8, "0.3 "}, R2SCase{612, 2, "612 "},
                      R2SCase{-12.345678, 3, "-12.346 "}, R2SCase{10.05, 1, "10.1 "},
                      R2SCase{0.999, 2, "1 "}, R2SCase{99.999, 2, "100 "},
                      R2SCase{1.0 / 3, 11, "0.33333333333 "}, R2SCase{1.0 / 3, 40, "0.33333333333 "},
                      R2SCase{1.0 / 3, 256 + 2, "0.33 "},  // the low byte counts
                      R2SCase{123456.123456789, 11, "123456.12346 "},  // 11 significant digits
                      R2SCase{123456789012.5, 0, "123456789010 "}, R2SCase{1e20, 2, "100000000000000000000 "},
                      R2SCase{-1.5e30, 0, "-1500000000000000000000000000000 "},
                      R2SCase{1e-12, 11, "0 "}, R2SCase{6e-12, 11, "0.00000000001 "},
                      R2SCase{0.000015, 5, "0.00002 "}));

// Reference: the exact decimal expansion of the double, rounded by hand.
std::string Reference(double x, int decimals) {
  char exact[1200];
  // No double has a nonzero digit past the 1074th decimal, so nothing is rounded here. The numbers
  // passed in stay below 1e17, which fits the buffer.
  std::snprintf(exact, sizeof exact, "%.1074f", std::fabs(x));
  std::string all;
  int pointAt = 0;
  for (const char* p = exact; *p; ++p) {
    if (*p == '.') pointAt = static_cast<int>(all.size());
    else all.push_back(*p);
  }
  const size_t first = all.find_first_not_of('0');
  // Counts the digits to keep. For 123456.123456789 with 11 decimals, pointAt is 6 and first is 0,
  // so min(17, 11) keeps 11 digits: 123456.12346.
  const int keep = std::min(pointAt + decimals, static_cast<int>(first) + 11);
  std::string kept = all.substr(0, static_cast<size_t>(keep));
  if (all[static_cast<size_t>(keep)] >= '5') {
    // The carry runs through nines. For 99.999 with 2 decimals, 9999 turns to 0000, a 1 goes in
    // front and pointAt becomes 3, giving 100.
    int i = keep - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<size_t>(i)];
    } else {
      kept.insert(kept.begin(), '1');
      ++pointAt;
    }
  }
  // The 11-digit limit may cut before the point: 123456789012.5 keeps 12345678901 and gets a zero
  // for its last place.
  kept.resize(static_cast<size_t>(pointAt + decimals), '0');
  std::string text = kept.substr(0, static_cast<size_t>(pointAt));
  text.erase(0, std::min(text.find_first_not_of('0'), text.size()));
  if (text.empty()) text = "0";
  if (decimals > 0) text += "." + kept.substr(static_cast<size_t>(pointAt));
  if (x < 0) text = "-" + text;
  // Only decimals are trimmed; without this test 100 would shrink to 1.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text + " ";
}

TEST(NumberText, AgreesWithTheExactDecimalValueOfManyNumbers) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> magnitude(-14, 16), digits(0, 11);
  for (int i = 0; i < 20000; ++i) {
    const double x = unit(random) * std::pow(10.0, magnitude(random));
    const int d = digits(random);
    ASSERT_EQ(R2S(x, d), Reference(x, d)) << x << " with " << d;
  }
  for (int i = 0; i < 2000; ++i) {  // exact halves at the last decimal
    const int d = digits(random) % 6;
    // With d = 0 this is a true tie. For other d the quotient may lie just beside one, and the
    // text must follow the side on which the stored double falls.
    const double x = (std::floor(unit(random) * 1e5) + 0.5) / std::pow(10.0, d);
    ASSERT_EQ(R2S(x, d), Reference(x, d)) << x << " with " << d;
  }
}

// 1e300 has 301 digits before the point, more than a length byte can count, so its text stops at
// 255.
TEST(NumberText, HugeAndNonFiniteValuesStayWithinTheTextLimit) {
  EXPECT_EQ(R2S(1e300, 2).size(), 255u);
  EXPECT_EQ(R2S(NAN, 2), "0 ");
  EXPECT_EQ(R2S(INFINITY, 2), "0 ");
}

TEST(Numbers, RangeCheckMinAndMax) {
  double x = -5;
  VX_RANGECHECKREAL(&x, 0, 10);
  EXPECT_EQ(x, 0);
  x = 15;
  VX_RANGECHECKREAL(&x, 0, 10);
  EXPECT_EQ(x, 10);
  x = 7;
  VX_RANGECHECKREAL(&x, 0, 10);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(VX_MIN(1, 2), 1);
  EXPECT_EQ(VX_MAX(1, 2), 2);
  EXPECT_EQ(VX_MIN(2, 2), 2);
}

}  // namespace
