// A started engine context for each test, and a stand-in raster device.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/context.h"
#include "core/path.h"
#include "core/device.h"
#include "../level_settings.h"
#include "vxcore.h"

namespace engine_test {

// Devices and windows the engine can be shown: capabilities by DC, client rectangles
// by window. The measuring DC is a memory DC with the caps of `screen`.
struct FakeDevice {
  std::map<uint16_t, std::map<int, int>> caps;
  std::map<uint16_t, plat::RECT> clientRects;
  std::map<int, int> screen;
  std::vector<uint16_t> deleted;
  uint16_t nextMeasuringDc = 900;

  static FakeDevice& Current();
  // Plugs the fake in for the life of the guard.
  struct Installed {
    Installed();
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
  };
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  vx::EngineContext& context() { return *static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx_)); }
  vx::GState& gstate() { return context().current(); }
  vx::Path path() { return vx::Path(context()); }
  // The elements of the current level, in device space.
  std::vector<vx::PathElement> elements();
  std::vector<uint8_t> kinds();

  FakeDevice::Installed device_;
  int16_t ctx_ = 0;
};

}  // namespace engine_test
