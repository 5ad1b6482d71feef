/*
 * Draws shapes, lines, rectangles and blits on canvases made fresh inside the tests, then compares
 * the pixels left behind with drawn pictures, counts or values worked out separately. A test picks
 * its brush, pen, fill mode and raster operation on the canvas's DC first, because the drawing
 * calls take them from there. Many tests draw with R2_NOT: a pixel written once turns black on the
 * white canvas and one written twice turns white again, so double writes show up. Repeating the
 * same call must then restore the canvas. The last groups cover extreme coordinates, empty bitmaps
 * and the record of which area was drawn on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "canvas.h"

using namespace plat;

namespace {

// Ends each row with a newline, the last one too, because the result is compared as a whole string
// with Canvas::picture().
std::string Rows(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) s += std::string(r) + "\n";
  return s;
}

TEST(Polygons, AFourByFourSquareCoversSixteenPixels) {
  Canvas c(6, 6, 1);
  Selected brush(c.dc, GetStockObject(BLACK_BRUSH));
  Selected pen(c.dc, GetStockObject(NULL_PEN));
  // The right and bottom edges are left out: x from 1 to 5 covers columns 1 to 4, and likewise for
  // the rows, which gives 4 × 4 pixels.
  const POINT square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  ASSERT_TRUE(Polygon(c.dc, square, 4));
  EXPECT_EQ(c.picture(), Rows({"......", ".XXXX.", ".XXXX.", ".XXXX.", ".XXXX.", "......"}));
}

TEST(Polygons, ABowTieFillsBothLobesInEitherMode) {
  // A pixel is filled when its centre lies inside, with a centre on the left edge counted in and
  // one on the right edge left out. In row 0 the centre line y = 0.5 meets the edges at x = 0.5
  // and 7.5, so columns 0 to 6 are filled. Rows 3 and 4 both run from 3.5 to 4.5, which leaves
  // column 3 alone.
  const std::string expected = Rows({"XXXXXXX.", ".XXXXX..", "..XXX...", "...X....", "...X....", "..XXX...",
                                     ".XXXXX..", "XXXXXXX.", "........"});
  for (const int mode : {ALTERNATE, WINDING}) {
    Canvas c(8, 9, 1);
    Selected brush(c.dc, GetStockObject(BLACK_BRUSH));
    Selected pen(c.dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(c.dc, mode);
    // The outline crosses itself at (4, 4), so its two lobes wind in opposite directions. Each has
    // a winding number of 1 or -1, which is both odd and non-zero, and the two modes must agree.
    const POINT bowTie[] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    ASSERT_TRUE(Polygon(c.dc, bowTie, 4));
    EXPECT_EQ(c.picture(), expected) << "mode " << mode;
  }
}

TEST(Polygons, TheFillModeDecidesDoublyWoundAreas) {
  // Two squares wound the same way, the inner one inside the outer: a hole with
  // ALTERNATE, filled with WINDING. The pentagram's centre is wound twice too.
  const POINT squares[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
  const int counts[] = {4, 4};
  const POINT star[] = {{20, 0}, {26, 19}, {10, 7}, {30, 7}, {14, 19}};
  for (const int mode : {ALTERNATE, WINDING}) {
    Canvas c(32, 20, 24);
    Selected brush(c.dc, GetStockObject(BLACK_BRUSH));
    Selected pen(c.dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(c.dc, mode);
    ASSERT_TRUE(PolyPolygon(c.dc, squares, counts, 2));
    ASSERT_TRUE(Polygon(c.dc, star, 5));
    // (5, 5) lies in the inner square and (20, 10) in the star's centre. Both have winding number
    // 2, which is even, hence unfilled with ALTERNATE, and non-zero, hence filled with WINDING.
    const COLORREF inside = mode == WINDING ? RGB(0, 0, 0) : RGB(255, 255, 255);
    EXPECT_EQ(c.at(5, 5), inside);
    EXPECT_EQ(c.at(20, 10), inside);
    EXPECT_EQ(c.at(1, 1), RGB(0, 0, 0));
    // (3, 3) is the inner square's first pixel and (2, 2) the last one before it on the diagonal,
    // so this pair pins the hole's corner exactly.
    EXPECT_EQ(c.at(3, 3), mode == WINDING ? RGB(0, 0, 0) : RGB(255, 255, 255));
    EXPECT_EQ(c.at(2, 2), RGB(0, 0, 0));
    // The two colours together account for all 640 pixels, so no edge is blended into a grey.
    EXPECT_EQ(c.count(RGB(0, 0, 0)) + c.count(RGB(255, 255, 255)), 32 * 20);
  }
}

// The filler orders edges by their first row one way for shapes of a few rows and
// another for polygons far apart; either way the pixels are those of each polygon alone.
TEST(Polygons, PolygonsFarApartFillAsEachAlone) {
  // With a gap of 3 the second triangle starts at row 7, just below the first; with 9000 it starts
  // at row 9004 and thousands of empty rows lie between them.
  for (const int gap : {3, 9000}) {
    const int height = gap + 12;
    const POINT both[] = {{1, 1}, {7, 2}, {2, 6}, {0, gap + 4}, {8, gap + 5}, {4, gap + 11}};
    const int counts[] = {3, 3};
    Canvas together(8, height, 1), alone(8, height, 1);
    for (Canvas* c : {&together, &alone}) {
      SelectObject(c->dc, GetStockObject(BLACK_BRUSH));
      SelectObject(c->dc, GetStockObject(NULL_PEN));
    }
    ASSERT_TRUE(PolyPolygon(together.dc, both, counts, 2));
    ASSERT_TRUE(Polygon(alone.dc, both, 3));
    ASSERT_TRUE(Polygon(alone.dc, both + 3, 3));
    EXPECT_EQ(together.picture(), alone.picture()) << "gap " << gap;
    // Two blank canvases would also compare equal. The triangles have areas of 14.5 and 26, so
    // well over 20 black pixels are expected.
    EXPECT_GT(together.count(RGB(0, 0, 0)), 20) << "gap " << gap;
  }
}

TEST(Polygons, APenOutlinesThePolygonOnItsVertices) {
  Canvas c(7, 6, 1);
  const POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  ASSERT_TRUE(Polygon(c.dc, square, 4));  // black pen, white brush
  // The pen runs through the vertices themselves, so column 5 and row 4 are painted, although a
  // fill without a pen would stop before them. The outline is 5 × 4 pixels around a white 3 × 2
  // inside.
  EXPECT_EQ(c.picture(), Rows({".......", ".XXXXX.", ".X...X.", ".X...X.", ".XXXXX.", "......."}));
}

TEST(Polygons, DegenerateAndEmptyPolygonsDrawNothing) {
  Canvas c(8, 8, 24);
  Selected brush(c.dc, GetStockObject(BLACK_BRUSH));
  Selected pen(c.dc, GetStockObject(NULL_PEN));
  // A path there and back, a repeated point and a flat row enclose no area. These calls succeed
  // without painting, unlike the malformed ones below, which return false.
  const POINT line[] = {{1, 1}, {6, 6}, {1, 1}};
  const POINT dot[] = {{3, 3}, {3, 3}, {3, 3}};
  const POINT flat[] = {{0, 4}, {8, 4}, {2, 4}};
  EXPECT_TRUE(Polygon(c.dc, line, 3));
  EXPECT_TRUE(Polygon(c.dc, dot, 3));
  EXPECT_TRUE(Polygon(c.dc, flat, 3));
  EXPECT_FALSE(Polygon(c.dc, line, 1));
  EXPECT_FALSE(Polygon(c.dc, line, 0));
  EXPECT_FALSE(Polygon(c.dc, nullptr, 3));
  // One polygon of a single point makes the whole call fail, and the valid polygon before it is
  // not painted either.
  const int bad[] = {3, 1};
  EXPECT_FALSE(PolyPolygon(c.dc, line, bad, 2));
  EXPECT_EQ(c.count(RGB(255, 255, 255)), 64);
}

TEST(Lines, LineToLeavesOutItsLastPixel) {
  Canvas c(8, 5, 1);
  MoveTo(c.dc, 1, 1);
  ASSERT_TRUE(LineTo(c.dc, 6, 1));
  // Starts at (6, 1), the pixel that the line before left out, so the corner is painted by this
  // second line. Its own end (6, 4) stays white.
  ASSERT_TRUE(LineTo(c.dc, 6, 4));
  // The position moves to the end point even though that pixel is not painted. It is packed with x
  // in the low 16 bits and y in the high 16.
  EXPECT_EQ(GetCurrentPosition(c.dc), 6u | (4u << 16));
  MoveTo(c.dc, 0, 4);
  LineTo(c.dc, 0, 4);  // zero length: nothing
  EXPECT_EQ(c.picture(), Rows({"........", ".XXXXXX.", "......X.", "......X.", "........"}));
}

TEST(Lines, APolylineDrawsEachJointOnceAndLeavesOutTheLastPoint) {
  Canvas c(8, 8, 24);
  SetROP2(c.dc, R2_NOT);
  const POINT zigzag[] = {{0, 0}, {4, 4}, {7, 1}, {7, 6}};
  ASSERT_TRUE(Polyline(c.dc, zigzag, 4));
  EXPECT_EQ(c.at(4, 4), RGB(0, 0, 0)) << "a joint inverted twice would be white";
  EXPECT_EQ(c.at(7, 1), RGB(0, 0, 0));
  EXPECT_EQ(c.at(7, 6), RGB(255, 255, 255)) << "the last point";
  // Each segment paints as many pixels as its longer axis has steps, its end left to the next one:
  // 4 to (4, 4), 3 to (7, 1) and 5 to (7, 6).
  EXPECT_EQ(c.count(RGB(0, 0, 0)), 4 + 3 + 5);
  ASSERT_TRUE(Polyline(c.dc, zigzag, 4));
  EXPECT_EQ(c.count(RGB(255, 255, 255)), 64) << "inverting twice restores";
}

TEST(Lines, ShallowAndSteepLinesStepOnePixelPerMajorStep) {
  Canvas c(10, 10, 1);
  MoveTo(c.dc, 0, 0);
  LineTo(c.dc, 9, 3);
  MoveTo(c.dc, 0, 9);
  LineTo(c.dc, 2, 3);
  std::vector<int> perColumn(10), perRow(10);
  // The first line moves mainly along x and paints columns 0 to 8, one pixel each. Only rows 0 to
  // 3 are searched, which the second line never enters because its end (2, 3) is left out.
  for (int x = 0; x < 9; ++x) {
    int n = 0;
    for (int y = 0; y < 4; ++y) n += c.at(x, y) == RGB(0, 0, 0);
    EXPECT_EQ(n, 1) << "column " << x;
  }
  // The second line moves mainly along y, from row 9 up to row 4, so here each row holds one
  // pixel.
  for (int y = 4; y < 10; ++y) {
    int n = 0;
    for (int x = 0; x < 3; ++x) n += c.at(x, y) == RGB(0, 0, 0);
    EXPECT_EQ(n, 1) << "row " << y;
  }
  EXPECT_EQ(c.at(9, 3), RGB(255, 255, 255));
  EXPECT_EQ(c.at(2, 3), RGB(255, 255, 255));
}

TEST(WidePens, AThreePixelLineHasRoundCapsOfOnePixel) {
  Canvas c(12, 9, 1);
  Selected pen(c.dc, CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
  MoveTo(c.dc, 2, 5);
  ASSERT_TRUE(LineTo(c.dc, 8, 5));
  // The pen reaches one pixel to each side of its path: rows 4 to 6 around row 5, and columns 1 to
  // 9 for a path from 2 to 8. Unlike a thin line, the end point is covered too.
  EXPECT_EQ(c.picture(), Rows({"............", "............", "............", "............", ".XXXXXXXXX..",
                               ".XXXXXXXXX..", ".XXXXXXXXX..", "............", "............"}));
}

// Distance from p to the segment ab.
double SegmentDistance(double px, double py, POINT a, POINT b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // t is how far along ab the nearest point lies, 0 at a and 1 at b. Clamping it measures from an
  // end point beyond the segment, which is what gives round caps. When a and b coincide, t is 0
  // and the division is avoided.
  const double t = len2 == 0 ? 0 : std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0);
  return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}

TEST(WidePens, JoinsAndCapsAreRoundAndEachPixelIsWrittenOnce) {
  // The last segment crosses the second one near (22, 17), and neighbouring segments overlap at
  // their joints. Painting the segments one after another would invert those places twice.
  const POINT path[] = {{6, 6}, {30, 8}, {12, 30}, {34, 34}, {20, 14}};
  for (const int width : {4, 7, 12}) {
    Canvas c(44, 44, 24);
    Selected pen(c.dc, CreatePen(PS_SOLID, width, RGB(0, 0, 0)));
    SetROP2(c.dc, R2_NOT);
    ASSERT_TRUE(Polyline(c.dc, path, 5));
    // Pixels within 0.35 of the pen's edge may go either way. For width 7 the edge lies at 3.5, so
    // distances below 3.15 must be black and those above 3.85 white.
    const double half = width / 2.0;
    for (int y = 0; y < 44; ++y)
      for (int x = 0; x < 44; ++x) {
        double d = 1e9;
        for (int i = 0; i + 1 < 5; ++i) d = std::min(d, SegmentDistance(x, y, path[i], path[i + 1]));
        // Pixel (x, y) is centred on point (x, y) of the pen's path.
        if (d < half - 0.35) {
          EXPECT_EQ(c.at(x, y), RGB(0, 0, 0)) << width << " at " << x << "," << y;
        } else if (d > half + 0.35) {
          EXPECT_EQ(c.at(x, y), RGB(255, 255, 255)) << width << " at " << x << "," << y;
        }
      }
    ASSERT_TRUE(Polyline(c.dc, path, 5));
    EXPECT_EQ(c.count(RGB(255, 255, 255)), 44 * 44) << "width " << width;
  }
}

TEST(WidePens, AClosedWideOutlineIsWrittenOnce) {
  Canvas c(40, 40, 24);
  Selected pen(c.dc, CreatePen(PS_INSIDEFRAME, 6, RGB(0, 0, 0)));
  // Without a brush, the black pixels counted below belong to the outline alone.
  Selected brush(c.dc, GetStockObject(NULL_BRUSH));
  SetROP2(c.dc, R2_NOT);
  const POINT triangle[] = {{5, 5}, {35, 10}, {12, 34}};
  ASSERT_TRUE(Polygon(c.dc, triangle, 3));
  const int black = c.count(RGB(0, 0, 0));
  // The triangle's perimeter is about 93, so a band 6 wide covers roughly 560 pixels. The bound of
  // 480 leaves room for the overlap at the corners.
  EXPECT_GT(black, 6 * 80);
  ASSERT_TRUE(Polygon(c.dc, triangle, 3));
  EXPECT_EQ(c.count(RGB(255, 255, 255)), 40 * 40);
}

TEST(Rectangles, TheFrameLiesOnTheFirstAndLastRowAndColumn) {
  Canvas c(7, 6, 24);
  Selected brush(c.dc, CreateSolidBrush(RGB(255, 0, 0)));
  ASSERT_TRUE(Rectangle(c.dc, 1, 1, 6, 5));
  // The corner (6, 5) is left out, so the black frame lies on columns 1 and 5 and rows 1 and 4.
  // The picture shows the red brush as a question mark, being neither black nor white.
  EXPECT_EQ(c.picture(), Rows({".......", ".XXXXX.", ".X???X.", ".X???X.", ".XXXXX.", "......."}));
  EXPECT_EQ(c.at(2, 2), RGB(255, 0, 0));
}

TEST(Rectangles, WithoutAPenTheBrushCoversTheHalfOpenRectangle) {
  Canvas c(6, 5, 1);
  Selected brush(c.dc, GetStockObject(BLACK_BRUSH));
  Selected pen(c.dc, GetStockObject(NULL_PEN));
  // The corners are put in order before the right and bottom sides are left out: x from 1 to 4 and
  // y from 1 to 3 give columns 1 to 3 and rows 1 and 2.
  ASSERT_TRUE(Rectangle(c.dc, 4, 3, 1, 1));  // corners in either order
  const RECT r{2, 4, 5, 5};
  ASSERT_TRUE(FillRect(c.dc, &r, HBRUSH{GetStockObject(BLACK_BRUSH)}));
  EXPECT_EQ(c.picture(), Rows({"......", ".XXX..", ".XXX..", "......", "..XXX."}));
}

TEST(Rectangles, AnInsideFramePenStaysInsideAndEachPixelIsWrittenOnce) {
  for (const int style : {PS_INSIDEFRAME, PS_SOLID}) {
    Canvas c(20, 20, 24);
    Selected pen(c.dc, CreatePen(style, 4, RGB(0, 0, 0)));
    Selected brush(c.dc, GetStockObject(BLACK_BRUSH));
    SetROP2(c.dc, R2_NOT);
    ASSERT_TRUE(Rectangle(c.dc, 5, 5, 15, 13));
    if (style == PS_INSIDEFRAME) {
      // Pen and brush together cover exactly the 10 × 8 pixels of the rectangle. Where the brush's
      // area and the frame meet, a pixel may be written by just one of them.
      EXPECT_EQ(c.count(RGB(0, 0, 0)), 10 * 8);
      EXPECT_EQ(c.at(4, 5), RGB(255, 255, 255));
      EXPECT_EQ(c.at(15, 12), RGB(255, 255, 255));
    } else {
      // A centred pen of width 4 reaches 2 pixels beyond the left side at x = 5, to column 3.
      EXPECT_EQ(c.at(3, 8), RGB(0, 0, 0)) << "a centred pen reaches outside";
    }
    EXPECT_EQ(c.at(10, 9), RGB(0, 0, 0)) << "the inside is inverted once";
    ASSERT_TRUE(Rectangle(c.dc, 5, 5, 15, 13));
    EXPECT_EQ(c.count(RGB(255, 255, 255)), 400) << "style " << style;
  }
}

TEST(Pixels, SetPixelShowsTheNearestColourAndGetPixelReadsIt) {
  Canvas colour(4, 4, 24), mono(4, 4, 1), vga(4, 4, 4);
  EXPECT_EQ(SetPixel(colour.dc, 1, 1, RGB(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(SetPixel(mono.dc, 1, 1, RGB(200, 200, 200)), RGB(255, 255, 255));
  EXPECT_EQ(SetPixel(mono.dc, 2, 1, RGB(100, 100, 100)), RGB(0, 0, 0));
  EXPECT_EQ(SetPixel(vga.dc, 1, 1, RGB(250, 10, 10)), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(colour.dc, 1, 1), RGB(10, 20, 30));
  // Column 4 is just past the last column of a canvas 4 wide. Outside the surface both calls
  // report CLR_INVALID instead of a colour.
  EXPECT_EQ(GetPixel(colour.dc, 4, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(colour.dc, -1, 0, 0), CLR_INVALID);
}

// The ROP2 codes by their definitions, on (pen, destination).
uint32_t Rop2Reference(int code, uint32_t p, uint32_t d) {
  // The complements also set the 8 bits above the colour, so callers mask the result with 0xFFFFFF
  // before comparing it.
  switch (code) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(p | d);
    case R2_MASKNOTPEN: return ~p & d;
    case R2_NOTCOPYPEN: return ~p;
    case R2_MASKPENNOT: return p & ~d;
    case R2_NOT: return ~d;
    case R2_XORPEN: return p ^ d;
    case R2_NOTMASKPEN: return ~(p & d);
    case R2_MASKPEN: return p & d;
    case R2_NOTXORPEN: return ~(p ^ d);
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return ~p | d;
    case R2_COPYPEN: return p;
    case R2_MERGEPENNOT: return p | ~d;
    case R2_MERGEPEN: return p | d;
    case R2_WHITE: return ~0u;
  }
  return 0;
}

TEST(RasterOps, EveryRop2FollowsItsTruthTableOnColourAndMonochrome) {
  // The red bytes 0xF0 and 0xA5 contain all four pairs of pen and destination bits: 1 and 1, 1 and
  // 0, 0 and 1, 0 and 0. One pixel therefore tests a code's whole truth table; R2_XORPEN, for
  // example, gives 0x55.
  const COLORREF pen = RGB(0xF0, 0xCC, 0x00), dest = RGB(0xA5, 0x5A, 0x3C);
  for (int code = R2_BLACK; code <= R2_WHITE; ++code) {
    Canvas c(3, 1, 24, dest);
    Selected p(c.dc, CreatePen(PS_SOLID, 1, pen));
    SetROP2(c.dc, code);
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 2, 0);
    EXPECT_EQ(c.at(0, 0), Rop2Reference(code, pen, dest) & 0xFFFFFF) << "code " << code;
    EXPECT_EQ(c.at(2, 0), dest);

    for (const COLORREF mp : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
      Canvas m(2, 1, 1);
      // Pixel 0 is black and pixel 1 keeps the canvas's white, so one line of two pixels meets
      // both destination values. This has to come before SetROP2 so that the starting colours do
      // not depend on the code under test.
      SetPixel(m.dc, 0, 0, RGB(0, 0, 0));
      Selected mpen(m.dc, CreatePen(PS_SOLID, 1, mp));
      SetROP2(m.dc, code);
      MoveTo(m.dc, 0, 0);
      LineTo(m.dc, 2, 0);
      EXPECT_EQ(m.at(0, 0), Rop2Reference(code, mp, 0) & 0xFFFFFF) << "mono code " << code;
      EXPECT_EQ(m.at(1, 0), Rop2Reference(code, mp, 0xFFFFFF) & 0xFFFFFF) << "mono code " << code;
    }
  }
}

// Solid spans of every length from every alignment change their own pixels only.
TEST(RasterOps, ASolidSpanPaintsExactlyItsPixels) {
  Canvas c(120, 1, 24, RGB(0, 0, 0));
  gdi::Pattern white;
  gdi::RealizeColor(white, 24, RGB(255, 255, 255), false);
  // Eight consecutive starts, 5 to 12, cover each alignment modulo 8. Spans end at 112 at most, so
  // pixels on both sides remain to reveal a stray write. A length of 0 must paint nothing.
  for (int32_t x0 = 0; x0 < 8; ++x0)
    for (int32_t length = 0; length <= 100; ++length) {
      c.surface().fill(RGB(0, 0, 0));
      const int32_t xs[2] = {x0 + 5, x0 + 5 + length};
      gdi::PaintRows(c.surface(), gdi::Paint{&white}, 0, 1, xs, 1);
      for (int32_t x = 0; x < 120; ++x)
        ASSERT_EQ(c.surface().row(0)[x], x >= xs[0] && x < xs[1] ? 0xFFFFFFu : 0u)
            << "span " << xs[0] << ".." << xs[1] << " at " << x;
    }
}

TEST(RasterOps, InvertingAPaletteSurfaceTwiceRestoresIt) {
  for (const int depth : {1, 4, 8}) {
    Canvas c(16, 1, depth);
    int count = 0;
    const Pixel* palette = FixedPalette(depth, &count);
    // The stride is odd, so with a power of two as the count the entries do not repeat early: for
    // 16 entries the indices run 0, 5, 10, 15, 4 and so on.
    for (int x = 0; x < 16; ++x) SetPixel(c.dc, x, 0, ColorFromPixel(palette[(x * 37) % count]));
    std::vector<COLORREF> before;
    for (int x = 0; x < 16; ++x) before.push_back(c.at(x, 0));
    SetROP2(c.dc, R2_NOT);
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 16, 0);
    // An inverted colour must itself be a palette entry. If it were rounded to another one, the
    // second inversion could not lead back to the start.
    for (int x = 0; x < 16; ++x) EXPECT_EQ(NearestColor(depth, c.at(x, 0)), c.at(x, 0)) << "stays in the palette";
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 16, 0);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(c.at(x, 0), before[static_cast<size_t>(x)]) << depth << " at " << x;
  }
  Canvas cube(1, 1, 8, RGB(36, 219, 85));
  PatBlt(cube.dc, 0, 0, 1, 1, DSTINVERT);
  // Each channel becomes 255 minus itself: 36 to 219, 219 to 36 and 85 to 170.
  EXPECT_EQ(cube.at(0, 0), RGB(219, 36, 170)) << "the 8-bit palette inverts to the complement";
}

TEST(Dithering, ColourBrushesAreDitheredOnMonochromeAtTheBrushOrigin) {
  Canvas c(16, 16, 1);
  Selected brush(c.dc, CreateSolidBrush(RGB(128, 128, 128)));
  PatBlt(c.dc, 0, 0, 16, 16, PATCOPY);
  const int white = c.count(RGB(255, 255, 255));
  // A level of 128 out of 256 turns 32 of a cell's 64 pixels white, and the canvas holds four
  // cells.
  EXPECT_EQ(white, 4 * 32) << "half the 8 × 8 cells";
  std::vector<COLORREF> first;
  for (int i = 0; i < 64; ++i) first.push_back(c.at(i % 8, i / 8));
  SetBrushOrg(c.dc, 3, 5);
  PatBlt(c.dc, 0, 0, 16, 16, PATCOPY);
  // After the origin moves to (3, 5), the cell that began at (0, 0) must begin there. The last
  // pixel compared is (10, 12), still on the canvas.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(c.at(3 + i % 8, 5 + i / 8), first[static_cast<size_t>(i)]);
  for (const COLORREF solid : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
    Selected s(c.dc, CreateSolidBrush(solid));
    PatBlt(c.dc, 0, 0, 16, 16, PATCOPY);
    EXPECT_EQ(c.count(solid), 256);
  }
  Selected light(c.dc, CreateSolidBrush(RGB(192, 192, 192)));
  PatBlt(c.dc, 0, 0, 8, 8, PATCOPY);
  int lightWhite = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) lightWhite += c.at(x, y) == RGB(255, 255, 255);
  // 192 out of 256 gives 48 of 64. The brush origin is still (3, 5), but any 8 × 8 area holds each
  // position of the repeating cell once, so the count does not change.
  EXPECT_EQ(lightWhite, 48);
  Selected pen(c.dc, CreatePen(PS_SOLID, 1, RGB(128, 128, 128)));
  MoveTo(c.dc, 0, 10);
  LineTo(c.dc, 16, 10);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(c.at(x, 10), RGB(255, 255, 255)) << "pens are thresholded, not dithered";
}

TEST(BadInput, FarCoordinatesAndHugePensStayInsideTheClip) {
  Canvas c(32, 32, 24);
  Surface& s = c.surface();
  const HDC dc = gdi::CreateSurfaceDC(gdi::DcKind::Window, &s, GetScreenProfile(), HWND{});
  gdi::SetDCClip(dc, RECT{8, 8, 24, 24});
  Selected brush(dc, GetStockObject(BLACK_BRUSH));
  // Differences between these coordinates, such as INT_MAX - INT_MIN, do not fit in 32 bits, so
  // edge arithmetic in plain int would overflow.
  const POINT far[] = {{INT_MIN, INT_MIN}, {INT_MAX, -5}, {INT_MAX, INT_MAX}, {-2000000000, 40}};
  EXPECT_TRUE(Polygon(dc, far, 4));
  EXPECT_TRUE(Polyline(dc, far, 4));
  const POINT crossing[] = {{-100000, 16}, {100000, 17}};
  EXPECT_TRUE(Polyline(dc, crossing, 2));
  {
    Selected huge(dc, CreatePen(PS_SOLID, INT_MAX, RGB(0, 0, 255)));
    EXPECT_TRUE(Polyline(dc, crossing, 2));
    MoveTo(dc, 30000, -30000);
    EXPECT_TRUE(LineTo(dc, -30000, 30000));
  }
  EXPECT_TRUE(Rectangle(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  // The right side is INT_MIN + INT_MAX = -1, so the area ends left of the surface. The call
  // succeeds without reaching a pixel.
  EXPECT_TRUE(PatBlt(dc, INT_MIN, 0, INT_MAX, INT_MAX, DSTINVERT));
  EXPECT_TRUE(DeleteDC(dc));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (x < 8 || x >= 24 || y < 8 || y >= 24) {
        ASSERT_EQ(c.at(x, y), RGB(255, 255, 255)) << x << "," << y;
      }
  EXPECT_EQ(s.dirty, (RECT{0, 0, 32, 32})) << "the canvas fill, then drawing within the clip only";
}

TEST(BadInput, ZeroSizedBitmapsTakeDrawingWithoutEffect) {
  Canvas c(0, 0, 24);
  const POINT tri[] = {{0, 0}, {5, 0}, {0, 5}};
  EXPECT_TRUE(Polygon(c.dc, tri, 3));
  EXPECT_TRUE(PatBlt(c.dc, 0, 0, 10, 10, BLACKNESS));
  EXPECT_EQ(GetPixel(c.dc, 0, 0), CLR_INVALID);
  Canvas dest(4, 4, 24);
  // A source without pixels counts as success and leaves the destination white.
  EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 4, 4, c.dc, 0, 0, SRCCOPY));
  EXPECT_TRUE(StretchBlt(dest.dc, 0, 0, 4, 4, c.dc, 0, 0, 0, 0, SRCCOPY));
  EXPECT_EQ(dest.count(RGB(255, 255, 255)), 16);
  EXPECT_FALSE(CreateCompatibleBitmap(HDC{}, -1, 5));
  // The product is 10,000,000,000 pixels, more than 32 bits can hold, so a size check in 32-bit
  // arithmetic could be fooled by the wrapped value.
  EXPECT_FALSE(CreateCompatibleBitmap(HDC{}, 100000, 100000)) << "larger than a surface may be";
}

TEST(Surfaces, AMemoryBitmapStartsBlankInTheNearestColourOfItsDepth) {
  struct Case {
    int depth;  // planes × bits; 0: compatible with the screen
    COLORREF blank, expected;
  };
  for (const Case& k : {Case{0, RGB(255, 255, 255), RGB(255, 255, 255)}, Case{1, RGB(255, 255, 255), RGB(255, 255, 255)},
                        Case{1, RGB(10, 20, 30), RGB(0, 0, 0)}, Case{24, RGB(10, 20, 30), RGB(10, 20, 30)},
                        Case{8, RGB(0, 0, 0), RGB(0, 0, 0)}}) {
    MemoryBitmap memory(HDC{}, 9, 7, k.depth, k.blank);
    ASSERT_TRUE(memory.ok()) << k.depth;
    // Mismatches are counted and checked once, so a wrong blank colour gives one failure for the
    // case instead of up to 63.
    int others = 0;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) others += GetPixel(memory.dc(), x, y) != k.expected;
    EXPECT_EQ(others, 0) << "depth " << k.depth;
  }
  EXPECT_FALSE(MemoryBitmap(HDC{}, 9, 7, 33, RGB(255, 255, 255)).ok());
}

TEST(Surfaces, DrawingMarksTheDirtyArea) {
  Canvas c(20, 20, 24);
  // Empties the dirty area first, since creating the canvas has already marked all of it.
  c.surface().takeDirty();
  const POINT tri[] = {{2, 3}, {9, 3}, {2, 8}};
  {
    Selected pen(c.dc, GetStockObject(NULL_PEN));
    Polygon(c.dc, tri, 3);
  }
  // The area holds the painted pixels, not the vertices. In row 3 the slanted edge is at x = 8.3
  // on the centre line, so column 7 is the last one filled and the right side is 8, not 9.
  EXPECT_EQ(c.surface().takeDirty(), (RECT{2, 3, 8, 8}));
  EXPECT_EQ(c.surface().takeDirty(), (RECT{}));
  SetPixel(c.dc, 15, 1, 0);
  MoveTo(c.dc, 4, 18);
  LineTo(c.dc, 10, 18);
  // The area is the smallest rectangle around both drawings: the pixel gives the top 1 and the
  // right side 16, the line the left side 4 and the bottom 19.
  EXPECT_EQ(c.surface().takeDirty(), (RECT{4, 1, 16, 19}));
}

}  // namespace
