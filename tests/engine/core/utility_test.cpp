/*
 * Checks the engine's trigonometry, its user time and its version number, with a settable clock in
 * place of the real one so that the times are exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "plat/kernel.h"

namespace engine_test {
namespace {

TEST(Trigonometry, SineAndCosineInDegreesRoundTinyValuesToZero) {
  const std::pair<double, double> sines[] = {{180, 0}, {360, 0}, {30, 0.5}, {90, 1}, {-90, -1}, {1e-6, 0}};  // sin 1e-6° = 1.7e-8
  for (const auto& [a, expected] : sines) {
    double r = 9;
    VX_SIN(a, &r);
    EXPECT_NEAR(r, expected, 1e-12) << a;
  }
  double r = 9;
  VX_SIN(180, &r);
  EXPECT_EQ(r, 0) << "exactly";
  VX_COS(90, &r);
  EXPECT_EQ(r, 0);
  VX_COS(60, &r);
  EXPECT_NEAR(r, 0.5, 1e-12);
  VX_TAN(0.7853981634, &r);
  EXPECT_NEAR(r, 1, 1e-9) << "radians";
  VX_TAN(1e-9, &r);
  EXPECT_EQ(r, std::tan(1e-9)) << "no rounding to 0";
}

TEST(Trigonometry, AtanGivesTheDirectionInDegrees) {
  struct Case {
    double num, den, degrees;
  };
  // The signs of both arguments pick the quadrant, so 1 over -1 gives 135 and -1 over 1 gives 315.
  // For -1e-300 over 1, adding 360 to the tiny negative angle would round to 360 itself, outside
  // the range, so 0 is expected.
  const Case cases[] = {{1, -1, 135}, {-1, -1, 225}, {0, -1, 180}, {0, 0, 0},    {1, 0, 90},    {-1, 0, 270},
                        {1, 1, 45},   {-1, 1, 315},  {0, 1, 0},    {1, 1e300, 0}, {-1e-300, 1, 0}};
  for (const Case& c : cases) {
    double r = -1;
    VX_ATAN(c.num, c.den, &r);
    EXPECT_NEAR(r, c.degrees, 1e-12) << c.num << " / " << c.den;
    EXPECT_LT(r, 360);
  }
}

plat::DWORD gNow = 0;
plat::DWORD FakeClock() { return gNow; }

TEST(Clock, UserTimeCountsFromTheStartOfTheContext) {
  // The clock must read 5000 before VX_START, from which user time is counted: 7250 - 5000 gives
  // 2250, and 4000 lies 1000 before the start.
  plat::SetClockSource(FakeClock);
  gNow = 5000;
  FakeDevice::Installed device;
  int16_t ctx = 0;
  ASSERT_EQ(VX_START(&ctx), VX_OK);
  gNow = 7250;
  double t = 0;
  VX_USERTIME(ctx, &t);
  EXPECT_EQ(t, 2250);
  gNow = 4000;
  VX_USERTIME(ctx, &t);
  EXPECT_EQ(t, 1000) << "the absolute difference";
  EXPECT_EQ(VX_QUIT(&ctx), VX_OK);
  plat::SetClockSource(nullptr);
}

TEST(Version, Is103) {
  double v = 0;
  VX_VERSION(&v);
  EXPECT_EQ(v, 1.03);
}

}  // namespace
}  // namespace engine_test
