// Polygon spans made once and painted at offsets paint what PolyPolygon's fill paints
// for the moved polygons, whatever the brush, raster operation, clip and origin.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "gdi/raster/fill.h"

using namespace plat;

namespace {

struct Shape {
  const char* name;
  std::vector<POINT> points;
  std::vector<int> counts;
};

std::vector<Shape> Shapes() {
  std::vector<POINT> spiral;
  for (int i = 0; i < 40; ++i) {
    // The radius grows from 2 to 19.55 over about three turns. The closing edge back to the first
    // point cuts across those turns, so the fill mode matters here as well.
    const double a = i * 0.5, r = 2 + i * 0.45;
    spiral.push_back({static_cast<LONG>(20 + r * std::cos(a)), static_cast<LONG>(14 + r * std::sin(a))});
  }
  return {
      {"pentagram", {{20, 0}, {26, 19}, {10, 7}, {30, 7}, {14, 19}}, {5}},
      {"square with a hole", {{0, 0}, {17, 0}, {17, 17}, {0, 17}, {4, 4}, {12, 4}, {12, 12}, {4, 12}}, {4, 4}},
      {"spiral", spiral, {40}},
      {"sliver and triangle", {{1, 1}, {38, 3}, {2, 2}, {5, 25}, {30, 9}, {35, 27}}, {3, 3}},
  };
}

// How the DC is set before painting.
struct DcSetting {
  const char* name;
  int depth;
  // Runs after the background is painted and the brush and pen are selected, just before the shape
  // is drawn.
  std::function<void(HDC)> apply;
};

std::vector<DcSetting> Settings() {
  return {
      {"plain", 24, [](HDC) {}},
      {"dithered grey, brush origin moved", 1, [](HDC dc) { SetBrushOrg(dc, 3, 5); }},
      {"exclusive or", 8, [](HDC dc) { SetROP2(dc, R2_XORPEN); }},
      {"clipped", 24, [](HDC dc) { gdi::SetDCClip(dc, RECT{6, 4, 31, 22}); }},
      {"origin moved", 4, [](HDC dc) { gdi::SetDCOrigin(dc, POINT{-5, 3}); }},
      {"clip region selected", 24,
       [](HDC dc) {
         const POINT diamond[] = {{24, 0}, {47, 18}, {24, 35}, {0, 18}};
         const HRGN region = CreatePolygonRgn(diamond, 4, ALTERNATE);
         SelectClipRgn(dc, region);
         // The region can be deleted at once because the DC does not keep using this handle after
         // SelectClipRgn.
         DeleteObject(region);
       }},
  };
}

constexpr int kWidth = 48, kHeight = 36;

// Paints with a grey brush and no pen after the setting: PolyPolygon of the moved
// points when spans is null, else the spans at the offset.
void Paint(Canvas& c, const DcSetting& setting, const Shape& shape, int mode, POINT offset,
           const POLYGONSPANS* spans) {
  // A ground that an exclusive or shows through.
  Selected ground(c.dc, CreateSolidBrush(RGB(200, 40, 90)));
  const RECT band{0, 10, kWidth, 20};
  FillRect(c.dc, &band, HBRUSH(ground.object));
  Selected brush(c.dc, CreateSolidBrush(RGB(120, 130, 140)));
  Selected pen(c.dc, GetStockObject(NULL_PEN));
  // Applied only now so that the background above is the same for all settings, neither clipped
  // nor shifted nor combined by the raster operation.
  setting.apply(c.dc);
  if (spans) {
    SetPolyFillMode(c.dc, mode == WINDING ? ALTERNATE : WINDING);  // not the spans' mode: unused
    // A failed ASSERT leaves only this helper, so the calling test still goes on to compare the
    // canvases.
    ASSERT_TRUE(PaintPolygonSpans(c.dc, *spans, offset.x, offset.y));
    return;
  }
  std::vector<POINT> moved = shape.points;
  for (POINT& p : moved) p = {p.x + offset.x, p.y + offset.y};
  SetPolyFillMode(c.dc, mode);
  ASSERT_TRUE(PolyPolygon(c.dc, moved.data(), shape.counts.data(), static_cast<int>(shape.counts.size())));
}

int Differences(Canvas& a, Canvas& b) {
  int n = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

TEST(PolygonSpans, PaintWhatPolyPolygonFillsAtEveryOffset) {
  for (const Shape& shape : Shapes()) {
    for (const int mode : {ALTERNATE, WINDING}) {
      // Made once per shape and mode, before any DC exists. The same spans must then serve all
      // settings and offsets below, so nothing about a DC may be baked into them.
      POLYGONSPANS spans;
      ASSERT_TRUE(MakePolygonSpans(shape.points.data(), shape.counts.data(), static_cast<int>(shape.counts.size()),
                                   mode, &spans));
      for (const DcSetting& setting : Settings()) {
        // The offsets include negative ones and ones that push part of a shape off the 48 × 36
        // canvas, so spans are also cut at its sides.
        for (const POINT offset : {POINT{0, 0}, POINT{7, -3}, POINT{-12, 9}, POINT{30, 25}}) {
          SCOPED_TRACE(std::string(shape.name) + ", " + setting.name + ", mode " + std::to_string(mode) + ", at " +
                       std::to_string(offset.x) + "," + std::to_string(offset.y));
          Canvas expected(kWidth, kHeight, setting.depth), painted(kWidth, kHeight, setting.depth);
          Paint(expected, setting, shape, mode, offset, nullptr);
          Paint(painted, setting, shape, mode, offset, &spans);
          EXPECT_EQ(Differences(expected, painted), 0);
          EXPECT_NE(expected.count(RGB(255, 255, 255)), kWidth * kHeight) << "something is painted";
        }
      }
    }
  }
}

TEST(PolygonSpans, RefuseWhatPolyPolygonRefusesAndPointsBeyondTheFillersRange) {
  const POINT line[] = {{1, 1}, {6, 6}, {1, 1}};
  const int bad[] = {3, 1};
  POLYGONSPANS spans;
  // The second polygon has just one point, which refuses the whole set, as it does for
  // PolyPolygon.
  EXPECT_FALSE(MakePolygonSpans(line, bad, 2, WINDING, &spans));
  EXPECT_FALSE(spans.valid);
  EXPECT_FALSE(MakePolygonSpans(nullptr, bad, 1, WINDING, &spans));
  EXPECT_FALSE(MakePolygonSpans(line, bad, 0, WINDING, &spans));
  // One step past the limit is enough for a refusal. Spans report it instead of painting something
  // other than the polygon asked for.
  const POINT far[] = {{0, 0}, {gdi::kCoordLimit + 1, 0}, {0, 5}};
  const int three[] = {3};
  EXPECT_FALSE(MakePolygonSpans(far, three, 1, WINDING, &spans));

  Canvas c(8, 8, 24);
  Selected brush(c.dc, GetStockObject(BLACK_BRUSH));
  // All attempts so far have failed, so spans still holds nothing that can be painted.
  EXPECT_FALSE(PaintPolygonSpans(c.dc, spans, 0, 0)) << "spans not valid";
  const POINT square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  const int four[] = {4};
  ASSERT_TRUE(MakePolygonSpans(square, four, 1, ALTERNATE, &spans));
  // The points are within range by themselves, but x = 1 moves to kCoordLimit + 1, so the check
  // has to include the offset.
  EXPECT_FALSE(PaintPolygonSpans(c.dc, spans, gdi::kCoordLimit, 0)) << "moved beyond the range";
  EXPECT_FALSE(PaintPolygonSpans(HDC{}, spans, 0, 0));
  EXPECT_EQ(c.count(RGB(255, 255, 255)), 64);
  EXPECT_TRUE(PaintPolygonSpans(c.dc, spans, 2, 2));
  // No null pen is selected here, yet only the 4 × 4 inside is painted. An outline through the
  // vertices would have made it 5 × 5, or 25 pixels.
  EXPECT_EQ(c.count(RGB(0, 0, 0)), 16);
}

}  // namespace
