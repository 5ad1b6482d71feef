// VX_AUTOSETUP: the graphics state for one drawing surface in one call.
#include <algorithm>
#include <cmath>

#include "core/device.h"
#include "core/library.h"

namespace vx {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72;

// Values beyond 16 bits stick at the nearest limit instead of wrapping to the other sign.
int16_t ToShort(plat::LONG v) { return static_cast<int16_t>(std::clamp<plat::LONG>(v, INT16_MIN, INT16_MAX)); }

IntRect SurfaceRect(plat::HWND window, plat::HDC dc, bool keepDeviceAxes, const IntRect* bounds) {
  // A window takes precedence over the device context, and that over bounds. The context's size is
  // used only when the axes are to be flipped; with nothing to go by, the rectangle is empty.
  if (window) {
    plat::RECT r;
    if (!Device().getClientRect(window, &r)) return IntRect{};
    return {ToShort(r.left), ToShort(r.top), ToShort(r.right), ToShort(r.bottom)};
  }
  if (!keepDeviceAxes && dc)
    return {0, 0, ToShort(Device().getDeviceCaps(dc, HORZRES)), ToShort(Device().getDeviceCaps(dc, VERTRES))};
  return bounds ? *bounds : IntRect{};
}

// Pixels per point measured from the physical size of the device along one axis; 0
// when the device does not report its resolution and size.
double PhysicalPixelsPerPoint(plat::HDC dc, int resolutionCap, int sizeCap) {
  const int pixels = dc ? Device().getDeviceCaps(dc, resolutionCap) : 0;
  const int millimetres = dc ? Device().getDeviceCaps(dc, sizeCap) : 0;
  if (pixels <= 0 || millimetres <= 0) return 0;
  // 2400 pixels over 203.2 mm are 8 inches at 300 per inch, so about 4.17 pixels per point.
  return pixels / (millimetres / kMillimetresPerInch) / kPointsPerInch;
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" void VX_AUTOSETUP(int16_t ctx, plat::HWND window, plat::HDC dc, int16_t correctAspect,
                             int16_t pointUnits, int16_t keepDeviceAxes, const IntRect* bounds,
                             int16_t scrollX, int16_t scrollY) {
  if (!ContextOf(ctx)) return;
  // The resets come first because every translation and scale below adds to the matrix they leave.
  VX_GRESTOREALL(ctx);
  VX_INITGRAPHICS(ctx);
  VX_INITMATRIX(ctx);
  if (!keepDeviceAxes) VX_TRANSLATE(ctx, -scrollX, scrollY, nullptr);
  const IntRect r = SurfaceRect(window, dc, keepDeviceAxes != 0, bounds);
  if (!keepDeviceAxes) {
    // Moving the origin to the bottom edge before negating y makes y grow upwards from there: with
    // a bottom of 600, y = 100 lands at 500, scrolling aside.
    VX_TRANSLATE(ctx, 0, r.bottom, nullptr);
    VX_SCALE(ctx, 1, -1, nullptr);
  } else {
    VX_SCALE(ctx, 1, 1, nullptr);
  }
  if (correctAspect) {
    const double px = PhysicalPixelsPerPoint(dc, HORZRES, HORZSIZE);
    const double py = PhysicalPixelsPerPoint(dc, VERTRES, VERTSIZE);
    // Only y is stretched, so x keeps its unit and both axes get the same physical length per
    // unit. If either measurement is missing, the aspect stays as it is.
    if (px > 0 && py > 0) VX_SCALE(ctx, 1, py / px, nullptr);
  }
  if (pointUnits) {
    const double sx = LogicalPixelsPerPoint(dc, LOGPIXELSX);
    const double sy = LogicalPixelsPerPoint(dc, LOGPIXELSY);
    if (sx > 0 && sy > 0) VX_SCALE(ctx, sx, sy, nullptr);
  }
  // The rectangle is still in the surface's pixels; none of the scaling above was applied to it.
  VX_SETCLIPRECT(ctx, &r);
}
