/*
 * Drives device contexts, the objects selected into them and the surfaces behind them, and checks
 * return values, handle lifetimes and pixels. The fixture's tests run on a known screen profile,
 * which is state shared with the rest of the program, so it is swapped in before each of them and
 * put back afterwards. The usual course is to create a DC, select an object, compare what comes
 * back, then deselect it or delete the DC before deleting the object, because a selected object
 * refuses deletion. The clip box test at the end stands outside the fixture and runs on whatever
 * profile is current.
 */
#include <gtest/gtest.h>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "plat/gdi.h"

using namespace plat;

namespace {

class DeviceContexts : public ::testing::Test {
 protected:
  // The old profile has to be read before the new one is set, since it can't be read back
  // afterwards.
  void SetUp() override {
    saved_ = GetScreenProfile();
    SetScreenProfile(TestDisplayProfile());
  }
  void TearDown() override { SetScreenProfile(saved_); }
  DeviceProfile saved_;
};

// Depth is bits per pixel times planes, so a layout of several planes counts in full. GetObject
// answers the number of bytes written, and anything other than the whole BITMAP is reported as a
// failure.
int BitmapDepth(HBITMAP bitmap) {
  BITMAP b;
  EXPECT_EQ(GetObject(bitmap, sizeof b, &b), static_cast<int>(sizeof b));
  return b.bmBitsPixel * b.bmPlanes;
}

TEST_F(DeviceContexts, TheTestProfileAnswersGetDeviceCaps) {
  const HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_TRUE(screen);
  const struct {
    int index, value;
  } caps[] = {{HORZRES, 1440}, {VERTRES, 1080}, {HORZSIZE, 508},   {VERTSIZE, 381},
              {LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {BITSPIXEL, 24},  {PLANES, 1},
              {NUMCOLORS, -1},  {ASPECTX, 36},    {ASPECTY, 36},    {TECHNOLOGY, DT_RASDISPLAY}};
  for (const auto& c : caps) EXPECT_EQ(GetDeviceCaps(screen, c.index), c.value) << "index " << c.index;
  const int rc = GetDeviceCaps(screen, RASTERCAPS);
  EXPECT_TRUE(rc & RC_BITBLT);
  EXPECT_TRUE(rc & RC_BITMAP64);
  EXPECT_TRUE(rc & RC_DI_BITMAP);
  EXPECT_TRUE(rc & RC_STRETCHDIB);
  EXPECT_FALSE(rc & RC_BANDING);
  // One point is one pixel at zoom 1.
  EXPECT_DOUBLE_EQ(GetDeviceCaps(screen, HORZRES) / (GetDeviceCaps(screen, HORZSIZE) / 25.4) / 72, 1.0);
  // 381 mm is 15 inches and 1080 / 15 = 72 pixels an inch, which is one pixel per point. The width
  // gives the same: 508 mm is 20 inches and 1440 / 20 = 72. This is separate from the logical 96
  // in the table.
  EXPECT_DOUBLE_EQ(GetDeviceCaps(screen, VERTRES) / (GetDeviceCaps(screen, VERTSIZE) / 25.4) / 72, 1.0);
  EXPECT_TRUE(DeleteDC(screen));
  // A deleted handle stays recognisable as dead: deleting it again fails and asking it for a
  // capability gives 0.
  EXPECT_FALSE(DeleteDC(screen));
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 0);
}

TEST_F(DeviceContexts, AMemoryDcStartsMonochromeAndAnswersItsDevicesCaps) {
  DeviceProfile mono = TestDisplayProfile();
  // Four bits, in spite of the variable's name, so that a depth taken from the screen can be told
  // from the 1 bit of a new memory DC's bitmap.
  mono.bitsPixel = 4;
  SetScreenProfile(mono);
  const HDC mem = CreateCompatibleDC(HDC{});
  ASSERT_TRUE(mem);
  // Capabilities describe the device and not the selected bitmap: the answer is 4 while a 1-bit
  // bitmap is selected.
  EXPECT_EQ(GetDeviceCaps(mem, BITSPIXEL), 4);
  EXPECT_EQ(GetDeviceCaps(mem, HORZRES), 1440);
  // Compatible with the memory DC: its 1 × 1 monochrome bitmap decides.
  const HBITMAP fromMem = CreateCompatibleBitmap(mem, 10, 10);
  EXPECT_EQ(BitmapDepth(fromMem), 1);
  // Compatible with the screen: the screen's depth.
  const HBITMAP fromScreen = CreateCompatibleBitmap(HDC{}, 10, 10);
  EXPECT_EQ(BitmapDepth(fromScreen), 4);
  const HGDIOBJ original = SelectObject(mem, fromScreen);
  ASSERT_TRUE(original);
  EXPECT_EQ(BitmapDepth(HBITMAP{original}), 1);
  EXPECT_EQ(BitmapDepth(CreateCompatibleBitmap(mem, 2, 2)), 4) << "now the selected bitmap decides";
  // Putting the original bitmap back frees fromScreen, which could not be deleted while selected.
  EXPECT_EQ(SelectObject(mem, original), fromScreen);
  EXPECT_TRUE(DeleteObject(fromMem));
  EXPECT_TRUE(DeleteObject(fromScreen));
  EXPECT_TRUE(DeleteDC(mem));
}

TEST_F(DeviceContexts, SelectionReturnsThePreviousObjectOfItsKind) {
  const HDC mem = CreateCompatibleDC(HDC{});
  const HPEN pen = CreatePen(PS_INSIDEFRAME, 3, RGB(1, 2, 3));
  const HBRUSH brush = CreateSolidBrush(RGB(9, 8, 7));
  // A new memory DC starts with stock objects, so the first pen and brush selected give back the
  // black pen and the white brush.
  EXPECT_EQ(SelectObject(mem, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(mem, brush), GetStockObject(WHITE_BRUSH));
  // This takes the pen out of the DC, which is why it can be deleted below while the brush can't.
  EXPECT_EQ(SelectObject(mem, GetStockObject(NULL_PEN)), pen);
  EXPECT_EQ(SelectObject(mem, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
  LOGPEN lp;
  ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_INSIDEFRAME));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  EXPECT_FALSE(DeleteObject(brush)) << "still selected";
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen)) << "already deleted";
  EXPECT_FALSE(SelectObject(mem, pen));
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_TRUE(DeleteObject(brush)) << "deleting the DC deselects";
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_TRUE(GetStockObject(BLACK_BRUSH)) << "stock objects survive DeleteObject";
}

TEST_F(DeviceContexts, ABitmapLivesInOneMemoryDcAtATime) {
  const HDC a = CreateCompatibleDC(HDC{});
  const HDC b = CreateCompatibleDC(a);
  const HBITMAP bitmap = CreateCompatibleBitmap(HDC{}, 4, 4);
  ASSERT_TRUE(SelectObject(a, bitmap));
  EXPECT_FALSE(SelectObject(b, bitmap));
  EXPECT_FALSE(DeleteObject(bitmap));
  const HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_FALSE(SelectObject(screen, bitmap)) << "bitmaps go into memory DCs only";
  // Deleting a DC ends its hold on the bitmap, so the selection into b that failed above now
  // succeeds.
  EXPECT_TRUE(DeleteDC(a));
  EXPECT_TRUE(SelectObject(b, bitmap));
  EXPECT_TRUE(DeleteDC(b));
  EXPECT_TRUE(DeleteDC(screen));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(DeviceContexts, AMemoryBitmapHoldsItsBitmapSelectedAndHandsItOver) {
  MemoryBitmap colour(HDC{}, 5, 3);
  ASSERT_TRUE(colour.ok());
  EXPECT_EQ(BitmapDepth(colour.bitmap()), 24) << "compatible with the screen";
  EXPECT_EQ(GetDeviceCaps(colour.dc(), BITSPIXEL), 24);
  // The last argument fixes the depth at 1, although the reference DC holds a 24-bit bitmap.
  const MemoryBitmap mono(colour.dc(), 7, 2, 1);
  ASSERT_TRUE(mono.ok());
  EXPECT_EQ(BitmapDepth(mono.bitmap()), 1);

  // After release the caller owns the bitmap and has to delete it; the wrapper no longer counts as
  // open.
  const HBITMAP given = colour.release();
  EXPECT_FALSE(colour.ok());
  const HDC other = CreateCompatibleDC(HDC{});
  EXPECT_TRUE(SelectObject(other, given)) << "selected out of the wrapper's DC";
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteObject(given));

  MemoryBitmap failed;
  EXPECT_FALSE(failed.open(HDC{}, -1, 4));
  EXPECT_FALSE(failed.ok());
}

TEST_F(DeviceContexts, ABitmapsPixelsReadBackTopRowFirst) {
  MemoryBitmap memory(HDC{}, 4, 3);
  ASSERT_TRUE(memory.ok());
  PatBlt(memory.dc(), 0, 0, 4, 3, WHITENESS);
  // The marked pixels sit in the first and last rows, so a picture read upside down would fail
  // both checks.
  SetPixel(memory.dc(), 3, 0, RGB(10, 20, 30));
  SetPixel(memory.dc(), 0, 2, RGB(200, 100, 0));
  const auto pixels = ReadBitmapPixels(memory.dc(), memory.bitmap());
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 4);
  EXPECT_EQ(pixels->height, 3);
  EXPECT_EQ(ColorFromPixel(pixels->at(3, 0)), RGB(10, 20, 30));
  EXPECT_EQ(ColorFromPixel(pixels->at(0, 2)), RGB(200, 100, 0));
  EXPECT_EQ(ColorFromPixel(pixels->at(1, 1)), RGB(255, 255, 255));
  EXPECT_FALSE(ReadBitmapPixels(memory.dc(), HBITMAP{}));
}

TEST_F(DeviceContexts, AttributesReturnTheirPreviousValues) {
  const HDC dc = CreateCompatibleDC(HDC{});
  EXPECT_EQ(SetROP2(dc, R2_NOT), R2_COPYPEN);
  // A refused value changes nothing: the mode read next is still R2_NOT.
  EXPECT_EQ(SetROP2(dc, 17), 0) << "out of range";
  EXPECT_EQ(GetROP2(dc), R2_NOT);
  EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
  EXPECT_EQ(GetPolyFillMode(dc), WINDING);
  // Points come back packed, x in the low 16 bits and y in the high ones: (3, 5) is 3 + 5 × 65536
  // = 327683.
  EXPECT_EQ(SetBrushOrg(dc, 3, 5), 0u);
  EXPECT_EQ(GetBrushOrg(dc), 3u | (5u << 16));
  EXPECT_EQ(SetTextColor(dc, RGB(1, 1, 1)), RGB(0, 0, 0));
  EXPECT_EQ(SetBkColor(dc, RGB(2, 2, 2)), RGB(255, 255, 255));
  EXPECT_EQ(MoveTo(dc, 7, 9), 0u);
  EXPECT_EQ(GetCurrentPosition(dc), 7u | (9u << 16));
  EXPECT_EQ(GetNearestColor(dc, RGB(200, 200, 200)), RGB(255, 255, 255)) << "monochrome bitmap";
  EXPECT_TRUE(DeleteDC(dc));
}

int released = 0;
// Adds the number behind the font's data pointer; with a weight of 1 the total is the number of
// releases.
void CountRelease(void* data) { released += *static_cast<int*>(data); }
const gdi::FontOps kCountingFont = {CountRelease, nullptr};

TEST_F(DeviceContexts, TheObjectTableHoldsFontsOfTheFontsModule) {
  int weight = 1;
  const HFONT font = gdi::CreateFontObject(&kCountingFont, &weight);
  ASSERT_TRUE(font);
  EXPECT_EQ(gdi::FontData(font), &weight);
  EXPECT_EQ(gdi::StockIndexOf(GetStockObject(SYSTEM_FONT)), SYSTEM_FONT);
  EXPECT_EQ(gdi::FontData(HFONT{GetStockObject(SYSTEM_FONT)}), nullptr);
  const HDC dc = CreateCompatibleDC(HDC{});
  EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(gdi::SelectedFont(dc), font);
  // A refused deletion must not run the release callback. It runs once, when the font is deleted
  // after being deselected.
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(released, 0);
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), font);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(DeviceContexts, ASurfaceDcDrawsIntoItsOwnersSurface) {
  auto surface = MakeSurface(20, 10, 24, RGB(255, 255, 255));
  ASSERT_TRUE(surface);
  // The surface stays owned by the test and outlives the DC. The window handle is just a value to
  // read back.
  const HDC dc = gdi::CreateSurfaceDC(gdi::DcKind::Window, surface.get(), GetScreenProfile(), HWND{5});
  ASSERT_TRUE(dc);
  EXPECT_EQ(gdi::DCSurface(dc), surface.get());
  EXPECT_EQ(gdi::DCWindow(dc), HWND{5});
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1440);
  gdi::SetDCClip(dc, RECT{5, 2, 50, 8});
  // The clip is cut to the 20 × 10 surface: right becomes min(50, 20) = 20, while bottom stays
  // min(8, 10) = 8.
  EXPECT_EQ(gdi::EffectiveClip(*gdi::FindDC(dc)), (RECT{5, 2, 20, 8}));
  EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace

namespace {

TEST(ClipBox, IsWhatDrawingCanChange) {
  const plat::HDC dc = plat::CreateCompatibleDC(plat::HDC{});
  const plat::HBITMAP bitmap = plat::CreateCompatibleBitmap(plat::HDC{}, 30, 20);
  const plat::HGDIOBJ previous = plat::SelectObject(dc, bitmap);
  plat::RECT box{};
  EXPECT_EQ(plat::GetClipBox(dc, &box), plat::SIMPLEREGION);
  EXPECT_EQ(box, (plat::RECT{0, 0, 30, 20}));
  const plat::HDC info = plat::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(plat::GetClipBox(info, &box), 0) << "an information DC has no pixels";
  plat::DeleteDC(info);
  // The bitmap has to leave the DC before it can be deleted.
  plat::SelectObject(dc, previous);
  plat::DeleteObject(bitmap);
  plat::DeleteDC(dc);
}

}  // namespace
