/*
 * Pins down the six-byte real encoding and the record reader and writer that use it. A table fixes
 * the stored bytes in both directions; random values, rounding, overflow and underflow then probe
 * the codec itself. The record tests write fields one after another into the caller's vector and
 * read them back in the same order, since the bytes carry no names or types. Both ends report
 * failure through ok(), so a caller can run through a record and ask once.
 */
#include "plat/record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using plat::Real6;

namespace {

// A number and its stored form. 12.5 is 1.5625 * 2^3, so byte 0 is 0x81 + 3 = 0x84 and byte 5
// holds 0.5625 * 128 = 0x48; the leading 1 is not stored. The top bit of byte 5 is the sign.
struct Real6Case {
  double value;
  Real6 bytes;
};

class Real6Bytes : public ::testing::TestWithParam<Real6Case> {};

TEST_P(Real6Bytes, EncodesToAndDecodesFromTheStoredBytes) {
  const auto& c = GetParam();
  Real6 out{};
  ASSERT_TRUE(plat::EncodeReal6(c.value, out));
  EXPECT_EQ(out, c.bytes);
  EXPECT_EQ(plat::DecodeReal6(c.bytes), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Real6Bytes,
    ::testing::Values(Real6Case{1.0, {0x81, 0, 0, 0, 0, 0x00}}, Real6Case{-1.0, {0x81, 0, 0, 0, 0, 0x80}},
                      Real6Case{0.5, {0x80, 0, 0, 0, 0, 0x00}}, Real6Case{12.5, {0x84, 0, 0, 0, 0, 0x48}},
                      Real6Case{2.0, {0x82, 0, 0, 0, 0, 0x00}}, Real6Case{-3.0, {0x82, 0, 0, 0, 0, 0xC0}},
                      Real6Case{0.75, {0x80, 0, 0, 0, 0, 0x40}}, Real6Case{1000.0, {0x8A, 0, 0, 0, 0, 0x7A}},
                      // 1 + 2^-39: the lowest fraction bit is byte 1's lowest bit.
                      Real6Case{1.0 + std::ldexp(1.0, -39), {0x81, 0x01, 0, 0, 0, 0x00}},
                      Real6Case{0.0, {0, 0, 0, 0, 0, 0}}));

TEST(Real6, ExponentZeroMeansZeroWhateverTheOtherBytes) {
  EXPECT_EQ(plat::DecodeReal6({0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF}), 0.0);
  Real6 out{};
  ASSERT_TRUE(plat::EncodeReal6(-0.0, out));
  EXPECT_EQ(out[0], 0);
}

TEST(Real6, RoundTripsWithinTheFractionPrecision) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  // Magnitudes stay below 2^120, well under Real6Max near 2^127, so encoding has to succeed.
  std::uniform_int_distribution<int> exponent(-120, 120);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::ldexp(mantissa(random), exponent(random));
    Real6 bytes{};
    ASSERT_TRUE(plat::EncodeReal6(value, bytes)) << value;
    const double back = plat::DecodeReal6(bytes);
    // Rounding to 39 fraction bits: half a unit in the last place at most.
    EXPECT_LE(std::fabs(back - value), std::fabs(value) * std::ldexp(1.0, -39)) << value;
    Real6 again{};
    // A decoded value already fits the fraction, so encoding it again must not round.
    ASSERT_TRUE(plat::EncodeReal6(back, again));
    EXPECT_EQ(again, bytes);
  }
}

TEST(Real6, RoundingCarriesIntoTheExponent) {
  Real6 out{};
  // 2 - 2^-52 rounds up to 2.0 at 39 fraction bits, so the exponent byte goes from 0x81 to 0x82
  // and the fraction becomes zero.
  ASSERT_TRUE(plat::EncodeReal6(std::nextafter(2.0, 0.0), out));
  EXPECT_EQ(out, (Real6{0x82, 0, 0, 0, 0, 0}));
}

TEST(Real6, ValuesOutsideTheRangeNeverBecomeAWrongNonZeroValue) {
  const double outside[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(), 1e39, -1e39, plat::Real6Max() * 1.0000001};
  for (double value : outside) {
    // The non-zero filler shows that a refused value still overwrites the output with a zero.
    Real6 out{1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(plat::EncodeReal6(value, out)) << value;
    EXPECT_EQ(plat::DecodeReal6(out), 0.0) << value;
  }
  // Too small is no error, unlike too large: the call succeeds and stores zero.
  for (double tiny : {1e-40, -1e-45, plat::Real6MinPositive() / 4}) {
    Real6 out{1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(plat::EncodeReal6(tiny, out)) << tiny;
    EXPECT_EQ(plat::DecodeReal6(out), 0.0) << tiny;
  }
}

TEST(Real6, TheRangeEndsAreRepresentedExactly) {
  for (double edge : {plat::Real6Max(), -plat::Real6Max(), plat::Real6MinPositive()}) {
    Real6 out{};
    ASSERT_TRUE(plat::EncodeReal6(edge, out));
    EXPECT_EQ(plat::DecodeReal6(out), edge);
  }
  EXPECT_NEAR(plat::Real6Max(), 1.7014118346e38, 1e28);
}

TEST(Record, FieldsAreWrittenLittleEndianAndReadBack) {
  std::vector<uint8_t> bytes;
  plat::RecordWriter writer(bytes);
  writer.u8(0xAB);
  writer.i16(-2);
  writer.u32(0x01020304);
  writer.real6(12.5);
  // A field of capacity 7 takes 8 bytes: the length 5, five letters and two zero bytes.
  writer.countedString("Arial", 7);
  ASSERT_TRUE(writer.ok());
  const std::vector<uint8_t> expected = {0xAB, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x84, 0, 0, 0, 0,
                                         0x48, 5,    'A',  'r',  'i',  'a',  'l',  0,    0};
  EXPECT_EQ(bytes, expected);

  plat::RecordReader reader(bytes.data(), bytes.size());
  EXPECT_EQ(reader.u8(), 0xAB);
  EXPECT_EQ(reader.i16(), -2);
  EXPECT_EQ(reader.u32(), 0x01020304u);
  EXPECT_EQ(reader.real6(), 12.5);
  EXPECT_EQ(reader.countedString(7), "Arial");
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.remaining(), 0u);
}

TEST(Record, AnUnrepresentableRealMarksTheWriterFailed) {
  std::vector<uint8_t> bytes;
  plat::RecordWriter writer(bytes);
  writer.real6(std::numeric_limits<double>::infinity());
  EXPECT_FALSE(writer.ok());
  // The refused real still takes up its six bytes.
  EXPECT_EQ(bytes.size(), 6u);
}

TEST(Record, ReadingPastTheEndFailsAndYieldsZeros) {
  const uint8_t bytes[] = {1, 2, 3};
  plat::RecordReader reader(bytes, sizeof bytes);
  EXPECT_EQ(reader.u16(), 0x0201);
  // Four bytes are wanted and one is left, so the read yields 0 and the failure sticks.
  EXPECT_EQ(reader.u32(), 0u);
  EXPECT_FALSE(reader.ok());
  EXPECT_EQ(reader.u8(), 0);  // stays failed, even though one byte is left
}

TEST(Record, ACountedStringLongerThanItsFieldIsRefused) {
  const uint8_t bytes[] = {9, 'a', 'b', 'c', 'd'};
  plat::RecordReader reader(bytes, sizeof bytes);
  // The length byte says 9 but the field holds 4 at most.
  EXPECT_EQ(reader.countedString(4), "");
  EXPECT_FALSE(reader.ok());
}

}  // namespace
