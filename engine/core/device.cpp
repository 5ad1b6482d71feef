/*
 * Answers the engine's questions about the raster device through a replaceable table of functions,
 * which holds the platform's own calls until SetDeviceSeam swaps it.
 */
#include "core/device.h"

#include "plat/gdi.h"
#include "plat/user.h"

namespace vx {

namespace {

bool ClientRect(plat::HWND window, plat::RECT* rect) {
  if (!plat::IsWindow(window)) return false;
  plat::GetClientRect(window, rect);
  return true;
}
plat::HDC ScreenMeasuringDc() { return plat::CreateCompatibleDC(plat::HDC{}); }
void DeleteMeasuringDc(plat::HDC dc) { plat::DeleteDC(dc); }

// The platform's raster device and windows.
constexpr DeviceSeam kPlatformDevice{plat::GetDeviceCaps, ClientRect, ScreenMeasuringDc, DeleteMeasuringDc};

// The static inside the function is set up on first use, so Device() also works during the static
// initialisation of other files.
const DeviceSeam*& Seam() {
  static const DeviceSeam* seam = &kPlatformDevice;
  return seam;
}

}  // namespace

const DeviceSeam& Device() { return *Seam(); }

double LogicalPixelsPerPoint(plat::HDC dc, int cap) {
  const int perInch = dc ? Device().getDeviceCaps(dc, cap) : 0;
  return perInch > 0 ? perInch / 72.0 : 0;
}

void SetDeviceSeam(const DeviceSeam* seam) { Seam() = seam ? seam : &kPlatformDevice; }

}  // namespace vx
