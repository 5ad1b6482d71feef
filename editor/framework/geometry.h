// Geometry the renderers share: points and boxes in user space.
#pragma once

#include <array>
#include <cstdint>

#include "vxcore.h"

namespace editor {

struct PagePoint {
  double x = 0, y = 0;
  bool operator==(const PagePoint&) const = default;
};

// The corners of the box a fill covers: lower left, upper left, upper right, lower right.
using BoxCorners = std::array<PagePoint, 4>;

BoxCorners CornersOfBox(double llx, double lly, double urx, double ury);

struct CenterAndSpan {
  PagePoint center;
  double span = 0;  // the largest distance between two of the points
};

// The centre of the smallest and largest x and y of the four points.
CenterAndSpan BoxCenterAndSpan(const BoxCorners& corners);
// Exactly 0 when both differences are 0.
double PointDistance(PagePoint a, PagePoint b);
// d along the way from a to b; a itself when a and b coincide.
PagePoint PointToward(PagePoint a, PagePoint b, double d);
// The device-space box's corners mapped to user space.
BoxCorners DeviceBoxCorners(int16_t ctx, double llx, double lly, double urx, double ury);
// left <= right and top >= bottom.
IntRect NormalizeRect(IntRect r);

// The device box (llx, lly)-(urx, ury) of a path as a rectangle, top the greater y.
RealRect DeviceBoxRect(double llx, double lly, double urx, double ury);
// The device box of the current path; all zeros for an empty path.
RealRect CurrentDeviceBox(int16_t ctx);
// Whether the box, rounded to whole device units and limited to the 16-bit range the
// clip rectangle lives in, meets the engine's clip rectangle.
bool MeetsClipRect(int16_t ctx, const RealRect& deviceBox);

// Sine and cosine of an angle in degrees; a magnitude below 1e-7 gives 0.
double SinDeg(double degrees);
double CosDeg(double degrees);

}  // namespace editor
