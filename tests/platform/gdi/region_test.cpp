// Regions: polygon regions against Polygon's own fill, the combining operations, and the
// clip region narrowing every primitive.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "canvas.h"

namespace {

// Both figures fit inside 40 by 40 pixels: the largest coordinate is 39, the last pixel index. A
// mask read from one canvas therefore covers the whole of either polygon.
constexpr int kSize = 40;
constexpr plat::COLORREF kBlack = plat::RGB(0, 0, 0);
constexpr plat::COLORREF kWhite = plat::RGB(255, 255, 255);

// The five edges cross one another and go round the middle twice, so ALTERNATE leaves the centre
// empty while WINDING fills it. The triangle has no such place and gives the same pixels in either
// mode.
const plat::POINT kStar[] = {{20, 1}, {31, 37}, {2, 14}, {38, 14}, {8, 37}};
const plat::POINT kTriangle[] = {{0, 39}, {39, 0}, {39, 39}};

// The pixels a region holds: blackness blitted through it onto white.
std::vector<bool> Members(plat::HRGN region) {
  Canvas canvas(kSize, kSize, 24);
  plat::SelectClipRgn(canvas.dc, region);
  plat::PatBlt(canvas.dc, 0, 0, kSize, kSize, plat::BLACKNESS);
  // The clip is taken off before the pixels are read, so that the reading cannot depend on it.
  plat::SelectClipRgn(canvas.dc, plat::HRGN{});
  std::vector<bool> in;
  // Row by row, so pixel (x, y) is element y * kSize + x. PolygonPixels uses the same order, which
  // lets the two vectors be compared directly.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) in.push_back(canvas.at(x, y) == kBlack);
  return in;
}

std::vector<bool> PolygonPixels(const plat::POINT* points, int count, int mode) {
  Canvas canvas(kSize, kSize, 24);
  // Without a pen only the fill is painted; an outline would add border pixels that the region
  // does not hold.
  plat::SelectObject(canvas.dc, plat::GetStockObject(plat::NULL_PEN));
  plat::SelectObject(canvas.dc, plat::GetStockObject(plat::BLACK_BRUSH));
  plat::SetPolyFillMode(canvas.dc, mode);
  plat::Polygon(canvas.dc, points, count);
  std::vector<bool> in;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) in.push_back(canvas.at(x, y) == kBlack);
  return in;
}

TEST(Regions, APolygonRegionHoldsWhatPolygonFillsWithEitherMode) {
  for (const int mode : {plat::ALTERNATE, plat::WINDING}) {
    const plat::HRGN r = plat::CreatePolygonRgn(kStar, 5, mode);
    ASSERT_TRUE(r);
    EXPECT_EQ(Members(r), PolygonPixels(kStar, 5, mode)) << mode;
    plat::DeleteObject(r);
  }
}

TEST(Regions, CombiningGivesEachOperationOfTheMembers) {
  struct Op {
    int mode;
    bool (*keeps)(bool, bool);
  };
  // Each lambda is the truth table of its mode for one pixel. The order of the operands matters
  // for RGN_DIFF, which keeps a without b, and RGN_COPY ignores b altogether.
  const Op ops[] = {{plat::RGN_AND, [](bool a, bool b) { return a && b; }},
                    {plat::RGN_OR, [](bool a, bool b) { return a || b; }},
                    {plat::RGN_XOR, [](bool a, bool b) { return a != b; }},
                    {plat::RGN_DIFF, [](bool a, bool b) { return a && !b; }},
                    {plat::RGN_COPY, [](bool a, bool) { return a; }}};
  const plat::HRGN a = plat::CreatePolygonRgn(kStar, 5, plat::ALTERNATE);
  const plat::HRGN b = plat::CreatePolygonRgn(kTriangle, 3, plat::WINDING);
  const std::vector<bool> inA = Members(a), inB = Members(b);
  for (const Op& op : ops) {
    // CombineRgn writes into a region that already exists, so an empty one is made first for it to
    // replace.
    const plat::HRGN d = plat::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(plat::CombineRgn(d, a, b, op.mode), plat::COMPLEXREGION) << op.mode;
    const std::vector<bool> in = Members(d);
    // The index leads back to the pixel: 823 is 20 * 40 + 23, so x 23 and y 20.
    for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(in[i], op.keeps(inA[i], inB[i])) << op.mode << " pixel " << i;
    plat::DeleteObject(d);
  }
  // 9 is none of the five modes, so the call must answer ERROR, here with a as both destination
  // and source.
  EXPECT_EQ(plat::CombineRgn(a, a, b, 9), plat::ERROR);
  plat::DeleteObject(a);
  plat::DeleteObject(b);
}

TEST(Regions, BoxesAndComplexityFollowTheMembers) {
  const plat::HRGN rect = plat::CreateRectRgn(30, 20, 5, 2);  // corners in any order
  plat::RECT box{};
  EXPECT_EQ(plat::GetRgnBox(rect, &box), plat::SIMPLEREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 20);
  const plat::HRGN far = plat::CreateRectRgn(100, 100, 120, 110);
  // The destination is also a source. The two rectangles lie apart, one ending at 30 and the other
  // starting at 100, so nothing is left.
  EXPECT_EQ(plat::CombineRgn(far, far, rect, plat::RGN_AND), plat::NULLREGION);
  EXPECT_EQ(plat::GetRgnBox(far, &box), plat::NULLREGION);
  // box still held 30 from the first rectangle, so a 0 proves that an empty region writes the box
  // too.
  EXPECT_EQ(box.right, 0);
  // A single point encloses nothing; the result is a null handle, which leaves nothing to delete.
  EXPECT_FALSE(plat::CreatePolygonRgn(kStar, 1, plat::WINDING));
  plat::DeleteObject(rect);
  plat::DeleteObject(far);
}

// Every primitive, drawn once with a clip region and once without: inside the region
// the pictures agree, outside it nothing changed.
TEST(Regions, TheClipRegionNarrowsEveryPrimitive) {
  Canvas source(kSize, kSize, 24);
  // A gradient, so that a copy taken from the wrong place shows. The largest value, 39 * 6 = 234,
  // still fits a byte.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) plat::SetPixel(source.dc, x, y, plat::RGB(static_cast<plat::BYTE>(x * 6), 90, static_cast<plat::BYTE>(y * 6)));
  const std::vector<plat::Pixel> row(kSize, 0x336699);
  struct Primitive {
    const char* name;
    std::function<void(plat::HDC)> draw;
  };
  const Primitive primitives[] = {
      {"polygon", [](plat::HDC dc) { plat::Polygon(dc, kTriangle, 3); }},
      {"wide polyline", [](plat::HDC dc) {
         const plat::HPEN pen = plat::CreatePen(plat::PS_SOLID, 5, plat::RGB(0, 200, 0));
         const plat::HGDIOBJ old = plat::SelectObject(dc, pen);
         plat::Polyline(dc, kStar, 5);
         // Selecting the old pen back returns the wide one, which is then deleted while no DC
         // holds it.
         plat::DeleteObject(plat::SelectObject(dc, old));
       }},
      {"line", [](plat::HDC dc) {
         plat::MoveTo(dc, 0, 3);
         plat::LineTo(dc, 39, 30);
       }},
      {"rectangle", [](plat::HDC dc) { plat::Rectangle(dc, 4, 4, 36, 30); }},
      {"pattern blit", [](plat::HDC dc) { plat::PatBlt(dc, 0, 0, kSize, kSize, plat::DSTINVERT); }},
      {"copy", [&](plat::HDC dc) { plat::BitBlt(dc, 0, 0, kSize, kSize, source.dc, 0, 0, plat::SRCCOPY); }},
      {"stretch", [&](plat::HDC dc) { plat::StretchBlt(dc, 0, 0, kSize, kSize, source.dc, 0, 0, 20, 20, plat::SRCCOPY); }},
      {"source and brush", [&](plat::HDC dc) { plat::BitBlt(dc, 0, 0, kSize, kSize, source.dc, 0, 0, plat::MERGECOPY); }},
      {"pixel row", [&](plat::HDC dc) {
         for (int y = 0; y < kSize; y += 3) plat::PutPixelRow(dc, 0, y, row.data(), kSize, plat::SRCINVERT);
       }},
      {"pixels", [](plat::HDC dc) {
         // A checkerboard: odd rows start at x 1, even rows at 0.
         for (int y = 0; y < kSize; ++y)
           for (int x = (y % 2); x < kSize; x += 2) plat::SetPixel(dc, x, y, plat::RGB(255, 0, 0));
       }},
  };
  const plat::HRGN region = plat::CreatePolygonRgn(kStar, 5, plat::ALTERNATE);
  const std::vector<bool> inside = Members(region);
  for (const Primitive& p : primitives) {
    SCOPED_TRACE(p.name);
    Canvas clipped(kSize, kSize, 24, plat::RGB(200, 200, 100)), whole(kSize, kSize, 24, plat::RGB(200, 200, 100));
    // Both canvases get the same brush and pen, so the clip region is the only difference between
    // them.
    for (plat::HDC dc : {clipped.dc, whole.dc}) {
      plat::SelectObject(dc, plat::GetStockObject(plat::GRAY_BRUSH));
      plat::SelectObject(dc, plat::GetStockObject(plat::BLACK_PEN));
    }
    EXPECT_EQ(plat::SelectClipRgn(clipped.dc, region), plat::COMPLEXREGION);
    p.draw(clipped.dc);
    p.draw(whole.dc);
    plat::SelectClipRgn(clipped.dc, plat::HRGN{});
    int changed = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const bool in = inside[static_cast<size_t>(y * kSize + x)];
        ASSERT_EQ(clipped.at(x, y), in ? whole.at(x, y) : plat::RGB(200, 200, 100)) << x << "," << y;
        // Counts the pixels inside the region that the primitive altered. Without the check below,
        // a primitive that drew nothing would pass, since both pictures would still be the plain
        // background.
        changed += in && whole.at(x, y) != plat::RGB(200, 200, 100);
      }
    EXPECT_GT(changed, 0);
  }
  plat::DeleteObject(region);
}

TEST(Regions, TheDcKeepsItsOwnCopyAndANewBitmapDropsIt) {
  Canvas canvas(kSize, kSize, 24);
  plat::HRGN region = plat::CreateRectRgn(0, 0, 10, 10);
  plat::SelectClipRgn(canvas.dc, region);
  plat::DeleteObject(region);  // the DC's copy stays
  plat::PatBlt(canvas.dc, 0, 0, kSize, kSize, plat::BLACKNESS);
  EXPECT_EQ(plat::GetPixel(canvas.dc, 20, 20), plat::CLR_INVALID);  // outside the clip region
  plat::RECT box{};
  EXPECT_EQ(plat::GetClipBox(canvas.dc, &box), plat::SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  plat::SelectClipRgn(canvas.dc, plat::HRGN{});
  // Right and bottom are exclusive: 0 to 10 both ways holds 10 * 10 = 100 pixels.
  EXPECT_EQ(canvas.count(kBlack), 100);
  EXPECT_EQ(canvas.at(20, 20), kWhite);

  region = plat::CreateRectRgn(0, 0, 1, 1);
  plat::SelectClipRgn(canvas.dc, region);
  plat::DeleteObject(region);
  const plat::HBITMAP other = plat::CreateCompatibleBitmap(canvas.dc, kSize, kSize);
  // Selecting another bitmap drops the one-pixel clip. If it stayed, the blit would not reach (20,
  // 20) and GetPixel would answer CLR_INVALID as above.
  const plat::HGDIOBJ previous = plat::SelectObject(canvas.dc, other);
  plat::PatBlt(canvas.dc, 0, 0, kSize, kSize, plat::WHITENESS);
  EXPECT_EQ(plat::GetPixel(canvas.dc, 20, 20), kWhite);
  // The first bitmap goes back into the DC before the other is deleted, since a selected bitmap
  // must not be deleted.
  plat::SelectObject(canvas.dc, previous);
  plat::DeleteObject(other);
}

}  // namespace
