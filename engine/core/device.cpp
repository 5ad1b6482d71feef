#include "device.h"

namespace vx {

namespace {

int NoCaps(plat::HDC, int) { return 0; }
bool NoClientRect(plat::HWND, plat::RECT*) { return false; }
plat::HDC NoMeasuringDc() { return plat::HDC{}; }
void NoDelete(plat::HDC) {}

constexpr DeviceSeam kNoDevice{NoCaps, NoClientRect, NoMeasuringDc, NoDelete};

const DeviceSeam*& Seam() {
  static const DeviceSeam* seam = &kNoDevice;
  return seam;
}

}  // namespace

const DeviceSeam& Device() { return *Seam(); }

double LogicalPixelsPerPoint(plat::HDC dc, int cap) {
  const int perInch = dc ? Device().getDeviceCaps(dc, cap) : 0;
  return perInch > 0 ? perInch / 72.0 : 0;
}

void SetDeviceSeam(const DeviceSeam* seam) { Seam() = seam ? seam : &kNoDevice; }

}  // namespace vx
