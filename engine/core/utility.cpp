// Degree trigonometry, the context clock and the version number.
#include <cmath>

#include "core/context.h"
#include "plat/kernel.h"

namespace {

constexpr double kEngineVersion = 1.03;
constexpr double kZeroBelow = 0.0000001;

double RoundedToZero(double v) { return std::fabs(v) < kZeroBelow ? 0 : v; }

double Degrees(double radians) { return radians / vx::kRadiansPerDegree; }

// The direction of (x, y) in degrees; the exact 360 that a tiny negative y can round
// to is 0, so the result stays below 360.
double Direction(double y, double x) {
  double r = 0;
  if (x == 0)
    r = y > 0 ? 90 : y < 0 ? 270 : 0;
  else if (x > 0 && y >= 0)
    r = Degrees(std::atan(y / x));
  else if (x < 0 && y > 0)
    r = 180 - Degrees(std::atan(y / std::fabs(x)));
  else if (x < 0 && y <= 0)
    r = 180 + Degrees(std::atan(y / x));
  else if (x > 0 && y < 0)
    r = 360 - Degrees(std::atan(std::fabs(y) / x));
  return r >= 360 ? 0 : r;
}

}  // namespace

extern "C" {

void VX_VERSION(double* v) { *v = kEngineVersion; }

void VX_SIN(double a, double* r) { *r = RoundedToZero(std::sin(a * vx::kRadiansPerDegree)); }

void VX_COS(double a, double* r) { *r = RoundedToZero(std::cos(a * vx::kRadiansPerDegree)); }

void VX_TAN(double a, double* r) { *r = std::sin(a) / std::cos(a); }

void VX_ATAN(double num, double den, double* r) { *r = Direction(num, den); }

void VX_USERTIME(int16_t ctx, double* t) {
  if (const vx::EngineContext* c = vx::ContextOf(ctx))
    *t = std::round(std::fabs(plat::GetTickCount() - c->StartTime));
}

}  // extern "C"
