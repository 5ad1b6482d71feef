// The engine's narrow seam to the raster device: device capabilities, window client
// rectangles and the memory device used for measuring. The platform answers it unless
// a test plugs in a stand-in.
#pragma once

#include "plat/types.h"
#include "vxcore.h"

namespace vx {

// Capability indices, numbered as GetDeviceCaps numbers them.
enum DeviceCap : int {
  HORZSIZE = 4,     // width in millimetres
  VERTSIZE = 6,     // height in millimetres
  HORZRES = 8,      // width in pixels
  VERTRES = 10,     // height in pixels
  BITSPIXEL = 12,
  PLANES = 14,
  LOGPIXELSX = 88,  // pixels per logical inch
  LOGPIXELSY = 90,
};

struct DeviceSeam {
  // The capability of dc; 0 when dc is not a device context.
  int (*getDeviceCaps)(plat::HDC dc, int index);
  // The client rectangle of window; false when it is not a window.
  bool (*getClientRect)(plat::HWND window, plat::RECT* rect);
  // A memory device context compatible with the screen, or null.
  plat::HDC (*createMeasuringDc)();
  void (*deleteDc)(plat::HDC dc);
};

// The seam in use.
const DeviceSeam& Device();

// LOGPIXELSX or LOGPIXELSY of dc divided by 72; 0 when dc does not report it.
double LogicalPixelsPerPoint(plat::HDC dc, int cap);
// Plugs a device in (the table must outlive its use); null restores the platform.
void SetDeviceSeam(const DeviceSeam* seam);

}  // namespace vx
