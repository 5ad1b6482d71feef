// Device profiles and GetDeviceCaps.
#include <cmath>

#include "gdi/dc.h"

namespace plat {

namespace {

constexpr int kDisplayRasterCaps =
    RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;

// Depths beyond 256 colours report -1, as the count no longer fits the capability.
int ColorsOfDepth(int depth) {
  switch (DepthClass(depth)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return -1;
  }
}

// 1920 pixels at 96 dpi give 1920 × 25.4 / 96 = 508 mm. A dpi of zero or less gives 0, avoiding
// the division.
int Millimetres(int pixels, int dpi) {
  return dpi > 0 ? static_cast<int>(std::lround(pixels * 25.4 / dpi)) : 0;
}

DeviceProfile& Screen() {
  static DeviceProfile screen = MakeDisplayProfile(1920, 1080, 96, 24);
  return screen;
}

}  // namespace

// The millimetre sizes are worked out from logPixels, so physical size and dpi agree up to
// rounding.
DeviceProfile MakeDisplayProfile(int horzRes, int vertRes, int logPixels, int bitsPixel) {
  DeviceProfile p;
  p.technology = DT_RASDISPLAY;
  p.horzRes = horzRes;
  p.vertRes = vertRes;
  p.horzSizeMm = Millimetres(horzRes, logPixels);
  p.vertSizeMm = Millimetres(vertRes, logPixels);
  p.logPixelsX = p.logPixelsY = logPixels;
  p.bitsPixel = bitsPixel;
  p.planes = 1;
  p.numColors = ColorsOfDepth(bitsPixel);
  p.rasterCaps = kDisplayRasterCaps;
  return p;
}

// The millimetre sizes make HORZRES / (HORZSIZE / 25.4) exactly 72 pixels per inch,
// while LOGPIXELS stays 96.
DeviceProfile TestDisplayProfile() {
  DeviceProfile p = MakeDisplayProfile(1440, 1080, 96, 24);
  // 508 mm is 20 inches and 1440 / 20 = 72; 381 mm is 15 inches and 1080 / 15 = 72. The computed
  // sizes would have been 381 and 286.
  p.horzSizeMm = 508;
  p.vertSizeMm = 381;
  return p;
}

// The reference is to the live profile, so a later SetScreenProfile shows through it.
const DeviceProfile& GetScreenProfile() { return Screen(); }

// Contexts keep their own copy of the profile, so a change reaches only DCs created afterwards.
void SetScreenProfile(const DeviceProfile& profile) { Screen() = profile; }

// An unknown DC and an unknown index both return 0, which is also a real answer for several
// capabilities.
int GetDeviceCaps(HDC dc, int index) {
  const gdi::DeviceContext* d = gdi::FindDC(dc);
  if (!d) return 0;
  const DeviceProfile& p = d->profile;
  switch (index) {
    case DRIVERVERSION: return 0x30A;
    case TECHNOLOGY: return p.technology;
    case HORZSIZE: return p.horzSizeMm;
    case VERTSIZE: return p.vertSizeMm;
    case HORZRES: return p.horzRes;
    case VERTRES: return p.vertRes;
    case BITSPIXEL: return p.bitsPixel;
    case PLANES: return p.planes;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMCOLORS: return p.numColors;
    case CURVECAPS: return 0;
    case LINECAPS: return 0;
    case POLYGONALCAPS: return 0;
    case TEXTCAPS: return 0;
    case CLIPCAPS: return 1;
    case RASTERCAPS: return p.rasterCaps;
    case ASPECTX: return p.aspectX;
    case ASPECTY: return p.aspectY;
    case ASPECTXY: return p.aspectXY;
    case LOGPIXELSX: return p.logPixelsX;
    case LOGPIXELSY: return p.logPixelsY;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 0;
    // Depth is planes times bits per pixel, so planar and packed devices are judged alike.
    case COLORRES: return DepthClass(p.planes * p.bitsPixel) == 24 ? 24 : 18;
    default: return 0;
  }
}

}  // namespace plat
