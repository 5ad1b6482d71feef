/*
 * Does the arithmetic on points, boxes and angles, and asks the engine for its transform, path box
 * and clip rectangle where those are needed. Boxes travel either as four corners, which can
 * describe a turned box, or as rectangles with top as the greater y. MeetsClipRect brings both of
 * its rectangles into that second form before comparing them.
 */
#include "framework/geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace editor {

BoxCorners CornersOfBox(double llx, double lly, double urx, double ury) {
  return {PagePoint{llx, lly}, PagePoint{llx, ury}, PagePoint{urx, ury}, PagePoint{urx, lly}};
}

CenterAndSpan BoxCenterAndSpan(const BoxCorners& corners) {
  double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  double span = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
    minY = std::min(minY, corners[i].y), maxY = std::max(maxY, corners[i].y);
    // Compares all six pairs, not just the diagonals, so the result does not depend on the order
    // of the corners. An upright box of 3 by 4 gives 5.
    for (size_t j = i + 1; j < corners.size(); ++j) span = std::max(span, PointDistance(corners[i], corners[j]));
  }
  return {PagePoint{(minX + maxX) / 2, (minY + maxY) / 2}, span};
}

double PointDistance(PagePoint a, PagePoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return 0;
  return std::sqrt(dx * dx + dy * dy);
}

PagePoint PointToward(PagePoint a, PagePoint b, double d) {
  const double length = PointDistance(a, b);
  if (length == 0) return a;
  // d is not limited to the distance: from (0, 0) toward (10, 0), 4 gives (4, 0) and 15 runs past
  // b to (15, 0).
  return PagePoint{a.x + (b.x - a.x) * d / length, a.y + (b.y - a.y) * d / length};
}

BoxCorners DeviceBoxCorners(int16_t ctx, double llx, double lly, double urx, double ury) {
  BoxCorners corners = CornersOfBox(llx, lly, urx, ury);
  // Each corner is mapped by itself, because under a rotated matrix two opposite corners no longer
  // determine the other two.
  for (PagePoint& p : corners) VX_ITRANSFORM(ctx, p.x, p.y, &p.x, &p.y, nullptr);
  return corners;
}

IntRect NormalizeRect(IntRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top < r.bottom) std::swap(r.top, r.bottom);
  return r;
}

RealRect DeviceBoxRect(double llx, double lly, double urx, double ury) { return RealRect{llx, ury, urx, lly}; }

RealRect CurrentDeviceBox(int16_t ctx) {
  double llx = 0, lly = 0, urx = 0, ury = 0;
  VX_THEBOX(ctx, &llx, &lly, &urx, &ury);
  return DeviceBoxRect(llx, lly, urx, ury);
}

namespace {

// Rounded and limited to int16_t; not a number gives the lowest value.
int16_t DeviceUnit(double v) {
  constexpr double kLow = -32768, kHigh = 32767;
  // The negated test also catches not a number, which fails every comparison and must not reach
  // lround.
  if (!(v >= kLow)) return static_cast<int16_t>(kLow);
  // Limited before rounding, so 40000 becomes 32767 instead of overflowing the cast.
  return static_cast<int16_t>(std::lround(std::min(v, kHigh)));
}

}  // namespace

bool MeetsClipRect(int16_t ctx, const RealRect& deviceBox) {
  IntRect clip{};
  VX_GETCLIPRECT(ctx, &clip);
  const IntRect box = NormalizeRect(IntRect{DeviceUnit(deviceBox.left), DeviceUnit(deviceBox.top),
                                            DeviceUnit(deviceBox.right), DeviceUnit(deviceBox.bottom)});
  clip = NormalizeRect(clip);
  return VX_PS_ANYTRECTINTERSECT(&box, &clip) != 0;
}

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
constexpr double kUnsignedBelow = 1e-7;

// In floating point the sine of 180 degrees comes out near 1.2e-16; making it a true 0 keeps such
// leftovers, and their sign, out of later results.
double WithoutTinySign(double v) { return std::fabs(v) < kUnsignedBelow ? 0.0 : v; }

}  // namespace

double SinDeg(double degrees) { return WithoutTinySign(std::sin(degrees * kRadiansPerDegree)); }
double CosDeg(double degrees) { return WithoutTinySign(std::cos(degrees * kRadiansPerDegree)); }

}  // namespace editor
