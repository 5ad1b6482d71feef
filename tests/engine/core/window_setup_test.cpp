// The engine sets itself up for a real window of the window layer.
#include <gtest/gtest.h>

#include "plat/user.h"
#include "testing/session.h"
#include "vxcore.h"

namespace {

plat::LRESULT Plain(plat::HWND w, plat::UINT m, plat::WPARAM wp, plat::LPARAM lp) {
  return plat::DefWindowProc(w, m, wp, lp);
}

TEST(WindowSetup, AutoSetupTakesTheWindowsClientRectangle) {
  plat::testing::Session session;
  plat::WNDCLASS cls{};
  cls.lpfnWndProc = Plain;
  cls.lpszClassName = "EngineSetupTestWindow";
  ASSERT_TRUE(plat::RegisterClass(&cls));
  const plat::HWND window = plat::CreateWindow("EngineSetupTestWindow", "", plat::WS_OVERLAPPED, 0, 0, 300, 200,
                                               plat::HWND{}, plat::HMENU{}, plat::HINSTANCE{}, nullptr);
  ASSERT_TRUE(window);
  plat::RECT client{};
  // The size is read back instead of taken as 300 by 200, because those are the outer measures and
  // the client area may be smaller.
  plat::GetClientRect(window, &client);

  int16_t ctx = 0;
  ASSERT_EQ(VX_START(&ctx), 0);
  // No bounds are passed, so the rectangle has to come from the window.
  VX_AUTOSETUP(ctx, window, plat::HDC{}, 0, 0, 0, nullptr, 0, 0);
  IntRect r{};
  VX_GETCLIPRECT(ctx, &r);
  EXPECT_EQ(r.right, client.right);
  EXPECT_EQ(r.bottom, client.bottom);
  double x = 0, y = 0;
  // User y grows upwards and device y downwards, so the user origin lands on the largest device y,
  // the bottom of the client area.
  VX_TRANSFORM(ctx, 0, 0, &x, &y, nullptr);
  EXPECT_EQ(y, client.bottom) << "the origin is the bottom-left corner of the client area";
  VX_QUIT(&ctx);
  plat::DestroyWindow(window);
}

}  // namespace
