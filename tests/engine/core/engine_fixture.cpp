/*
 * Backs the engine's device queries with in-memory tables, so tests run without real windows or
 * printers. Constructing the Installed guard resets the shared FakeDevice, gives it a 96 dpi
 * screen and plugs in kFakeSeam; from then on the engine's queries land in the functions here. The
 * guard is a fixture member, so it is in place before SetUp starts the context and is removed
 * after TearDown quits it.
 */
#include "engine_fixture.h"

namespace engine_test {

namespace {

int Caps(plat::HDC dc, int index) {
  const auto& all = FakeDevice::Current().caps;
  const auto device = all.find(dc.id);
  if (device == all.end()) return 0;
  const auto cap = device->second.find(index);
  return cap == device->second.end() ? 0 : cap->second;
}

bool ClientRect(plat::HWND window, plat::RECT* rect) {
  const auto& rects = FakeDevice::Current().clientRects;
  const auto found = rects.find(window.id);
  if (found == rects.end()) return false;
  *rect = found->second;
  return true;
}

plat::HDC CreateMeasuringDc() {
  FakeDevice& fake = FakeDevice::Current();
  const plat::HDC dc{fake.nextMeasuringDc++};
  fake.caps[dc.id] = fake.screen;
  return dc;
}

void DeleteDc(plat::HDC dc) { FakeDevice::Current().deleted.push_back(dc.id); }

constexpr vx::DeviceSeam kFakeSeam{Caps, ClientRect, CreateMeasuringDc, DeleteDc};

}  // namespace

FakeDevice& FakeDevice::Current() {
  static FakeDevice fake;
  return fake;
}

FakeDevice::Installed::Installed() {
  // The instance is static and outlives each test, so old caps, deletions and the DC counter must
  // be wiped here.
  Current() = FakeDevice{};
  Current().screen = {{vx::LOGPIXELSX, 96}, {vx::LOGPIXELSY, 96}};
  vx::SetDeviceSeam(&kFakeSeam);
}

FakeDevice::Installed::~Installed() { vx::SetDeviceSeam(nullptr); }

void EngineTest::SetUp() { ASSERT_EQ(VX_START(&ctx_), VX_OK); }

void EngineTest::TearDown() {
  if (ctx_) {
    EXPECT_EQ(VX_QUIT(&ctx_), VX_OK);
  }
}

std::vector<vx::PathElement> EngineTest::elements() {
  std::vector<vx::PathElement> out;
  path().forEach([&](const vx::PathElement& e) { out.push_back(e); });
  return out;
}

std::vector<uint8_t> EngineTest::kinds() {
  std::vector<uint8_t> out;
  for (const vx::PathElement& e : elements()) out.push_back(e.kind);
  return out;
}

}  // namespace engine_test
