/*
 * Sets up a context for different drawing surfaces and checks where a user point lands and what
 * the clip rectangle is. The sizes come from a fake device, so the expected numbers depend on no
 * real display. Each case starts from a context that was already in use, which shows that the
 * setup also resets the graphics state.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine_fixture.h"

namespace engine_test {
namespace {

constexpr uint16_t kWindow = 7;   // a 400 × 300 client area
constexpr uint16_t kScreenDc = 8;  // 800 × 600 pixels, 200 × 100 mm, 96 pixels per inch
constexpr uint16_t kPrinterDc = 9;  // 2400 × 3300 pixels, 300 pixels per inch, no physical size
constexpr uint16_t kUnknown = 99;

// One surface and its expected mapping. Without bounds the call gets a null pointer. user is the
// point sent through the transform and device is where it must land.
struct SetupCase {
  const char* name;
  uint16_t window, dc;
  int16_t correctAspect, pointUnits, keepDeviceAxes;
  std::optional<IntRect> bounds;
  int16_t scrollX, scrollY;
  vx::Point user, device;
  IntRect clipRect;
};

// The window decides the surface if there is one, then the bounds, then the device's full
// resolution.
class AutoSetup : public EngineTest, public ::testing::WithParamInterface<SetupCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FakeDevice& fake = FakeDevice::Current();
    fake.clientRects[kWindow] = plat::RECT{0, 0, 400, 300};
    fake.caps[kScreenDc] = {{vx::HORZRES, 800}, {vx::VERTRES, 600}, {vx::HORZSIZE, 200},
                            {vx::VERTSIZE, 100}, {vx::LOGPIXELSX, 96}, {vx::LOGPIXELSY, 96}};
    fake.caps[kPrinterDc] = {{vx::HORZRES, 2400}, {vx::VERTRES, 3300}, {vx::LOGPIXELSX, 300},
                             {vx::LOGPIXELSY, 300}};
  }
};

// User y grows upward from the surface's bottom, so (10, 10) in a window 300 high lands at y 290.
// With the aspect corrected y counts 1.5 times, giving 285. In point units 72 becomes 96 pixels,
// giving (96, 204). Scrolling by (30, 40) moves the origin to (-30, 340). With keepDeviceAxes the
// point comes back unchanged and the scroll has no effect.
TEST_P(AutoSetup, MapsUserSpaceOntoTheSurface) {
  const SetupCase& c = GetParam();
  // The saved levels, the open path and the line width of 9 are there to be undone; the last three
  // checks expect level 1, no path and width 1.
  for (int i = 0; i < 3; ++i) VX_GSAVE(ctx_);
  VX_MOVETO(ctx_, 1, 1);
  VX_SETLINEWIDTH(ctx_, 9);
  VX_AUTOSETUP(ctx_, plat::HWND{c.window}, plat::HDC{c.dc}, c.correctAspect, c.pointUnits, c.keepDeviceAxes,
               c.bounds ? &*c.bounds : nullptr, c.scrollX, c.scrollY);
  double x = 0, y = 0;
  VX_TRANSFORM(ctx_, c.user.x, c.user.y, &x, &y, nullptr);
  EXPECT_NEAR(x, c.device.x, 1e-9);
  EXPECT_NEAR(y, c.device.y, 1e-9);
  IntRect r{};
  VX_GETCLIPRECT(ctx_, &r);
  EXPECT_EQ(r.left, c.clipRect.left);
  EXPECT_EQ(r.top, c.clipRect.top);
  EXPECT_EQ(r.right, c.clipRect.right);
  EXPECT_EQ(r.bottom, c.clipRect.bottom);
  EXPECT_EQ(context().Level, 1);
  EXPECT_EQ(path().lastKind(), vx::kNoElement);
  EXPECT_EQ(CurrentLineWidth(ctx_), 1);
}

// px = 800 / (200 / 25.4) / 72 and py = 600 / (100 / 25.4) / 72, so py / px = 1.5.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, AutoSetup,
    ::testing::Values(
        SetupCase{"WindowOrigin", kWindow, kScreenDc, 0, 0, 0, {}, 0, 0, {0, 0}, {0, 300}, {0, 0, 400, 300}},
        SetupCase{"WindowPoint", kWindow, kScreenDc, 0, 0, 0, {}, 0, 0, {10, 10}, {10, 290}, {0, 0, 400, 300}},
        SetupCase{"WindowIgnoresBounds", kWindow, 0, 0, 0, 0, IntRect{5, 5, 50, 50}, 0, 0, {10, 10}, {10, 290},
                  {0, 0, 400, 300}},
        SetupCase{"Scrolled", kWindow, kScreenDc, 0, 0, 0, {}, 30, 40, {0, 0}, {-30, 340}, {0, 0, 400, 300}},
        SetupCase{"DeviceResolution", 0, kPrinterDc, 0, 0, 0, {}, 0, 0, {10, 10}, {10, 3290}, {0, 0, 2400, 3300}},
        SetupCase{"BoundsWithoutWindowOrDc", 0, 0, 0, 0, 0, IntRect{0, 0, 100, 50}, 0, 0, {10, 10}, {10, 40},
                  {0, 0, 100, 50}},
        SetupCase{"KeepDeviceAxes", 0, kScreenDc, 0, 0, 1, IntRect{10, 20, 110, 220}, 5, 5, {10, 10}, {10, 10},
                  {10, 20, 110, 220}},
        SetupCase{"CorrectAspect", kWindow, kScreenDc, 1, 0, 0, {}, 0, 0, {10, 10}, {10, 285}, {0, 0, 400, 300}},
        SetupCase{"PointUnits", kWindow, kScreenDc, 0, 1, 0, {}, 0, 0, {72, 72}, {96, 204}, {0, 0, 400, 300}},
        SetupCase{"PrinterPoints", 0, kPrinterDc, 0, 1, 0, {}, 0, 0, {72, 72}, {300, 3000}, {0, 0, 2400, 3300}},
        SetupCase{"NoPhysicalSizeSkipsTheAspect", 0, kPrinterDc, 1, 0, 0, {}, 0, 0, {10, 10}, {10, 3290},
                  {0, 0, 2400, 3300}},
        SetupCase{"NoDcSkipsPointsAndAspect", kWindow, 0, 1, 1, 0, {}, 0, 0, {10, 10}, {10, 290},
                  {0, 0, 400, 300}},
        SetupCase{"UnknownWindow", kUnknown, kScreenDc, 0, 0, 0, {}, 0, 0, {10, 10}, {10, -10}, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<SetupCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine_test
