#include "device.h"

#include "plat/gdi.h"

namespace vx {

namespace {

bool NoClientRect(plat::HWND, plat::RECT*) { return false; }
plat::HDC ScreenMeasuringDc() { return plat::CreateCompatibleDC(plat::HDC{}); }
void DeleteMeasuringDc(plat::HDC dc) { plat::DeleteDC(dc); }

// The platform's raster device; windows are reached once the window layer is there.
constexpr DeviceSeam kPlatformDevice{plat::GetDeviceCaps, NoClientRect, ScreenMeasuringDc, DeleteMeasuringDc};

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
