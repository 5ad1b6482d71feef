// Wide lines filled as the union of their pieces against the winding-rule filler: the
// same spans row by row for every stroke and clip, the same answer where the pieces are
// not all convex and turning the same way, and the same pixels through a DC on every
// depth, clip, origin and raster operation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "canvas.h"
#include "winding_stroke.h"

using namespace plat;
using gdi::FixedPoint;

namespace {

// Each row's spans; the rows of a run of several apart.
using RowSpans = std::map<int32_t, std::vector<int32_t>>;

// The sink both fillers write to, with context pointing at the RowSpans to fill. xs holds two
// values for each span, and a run of rows shares them: y 5, rows 3 and spans 2 store the same four
// values under rows 5, 6 and 7. Indexing the map creates the row, so even a call without spans
// leaves an entry that counts in the comparison.
void Collect(void* context, int32_t y, int32_t rows, const int32_t* xs, int32_t spans) {
  auto& out = *static_cast<RowSpans*>(context);
  for (int32_t r = 0; r < rows; ++r) {
    std::vector<int32_t>& row = out[y + r];
    EXPECT_TRUE(row.empty()) << "row " << y + r << " emitted twice";
    row.insert(row.end(), xs, xs + 2 * spans);
  }
}

// All the corners in one list, with counts cutting it into polygons: counts {4, 3} means points 0
// to 3 and then 4 to 6. The counts must add up to the number of points, as the fillers get no
// other length.
struct Polygons {
  std::vector<FixedPoint> points;
  std::vector<int> counts;
};

// The sink keeps a pointer to the local map, which holds because the filler has finished with it
// by the time the map is returned.
RowSpans UnionSpans(const Polygons& p, const RECT& clip) {
  RowSpans out;
  gdi::FillUnionOfConvex(p.points.data(), p.counts.data(), static_cast<int>(p.counts.size()), clip,
                         gdi::SpanSink{&Collect, &out});
  return out;
}

RowSpans WindingSpans(const Polygons& p, const RECT& clip) {
  RowSpans out;
  gdi::FillPolygons(p.points.data(), p.counts.data(), static_cast<int>(p.counts.size()), gdi::FillRule::Winding, clip,
                    gdi::SpanSink{&Collect, &out});
  return out;
}

struct Stroke {
  std::string name;
  std::vector<POINT> points;
  bool closed;
};

// lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
POINT Rounded(double x, double y) {
  return POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
}

// A flattened cubic with a loop, turned by `degrees`, scaled, its start at (x0, y0).
std::vector<POINT> Curve(double degrees, double scale, int segments, double x0 = 60, double y0 = 40) {
  const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  // The middle control points lie beyond the ends in x, 90 and -30 against 0 and 60, which makes
  // the curve cross itself.
  const double px[4] = {0, 90, -30, 60}, py[4] = {0, 70, 70, 0};
  std::vector<POINT> out;
  // Runs up to and including segments, so 24 segments give 25 points and both ends are on the
  // curve.
  for (int i = 0; i <= segments; ++i) {
    const double t = static_cast<double>(i) / segments, u = 1 - t;
    // The cubic Bernstein weights, which add up to 1. At t 0 only the first counts, and its
    // control point is the origin, so the curve starts at (x0, y0) whatever the turn. At t 0.5
    // they are 0.125, 0.375, 0.375 and 0.125, giving (30, 52.5) before turning and scaling.
    const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
    double x = 0, y = 0;
    for (int k = 0; k < 4; ++k) x += w[k] * px[k], y += w[k] * py[k];
    out.push_back(Rounded(x0 + scale * (x * c - y * s), y0 + scale * (x * s + y * c)));
  }
  return out;
}

std::vector<POINT> Circle(double cx, double cy, double r, int segments) {
  std::vector<POINT> out;
  // The first point is not repeated at the end; the strokes made from this are marked closed
  // instead.
  for (int i = 0; i < segments; ++i) {
    const double a = 2 * std::numbers::pi * i / segments;
    out.push_back(Rounded(cx + r * std::cos(a), cy + r * std::sin(a)));
  }
  return out;
}

std::vector<Stroke> Strokes() {
  std::vector<Stroke> s = {
      {"dot", {{10, 10}}, false},
      {"horizontal", {{3, 9}, {40, 9}}, false},
      {"vertical", {{12, -4}, {12, 30}}, false},
      {"one pixel long", {{7, 7}, {8, 7}}, false},
      {"diagonal", {{2, 3}, {31, 29}}, false},
      {"turning back", {{10, 10}, {40, 10}, {12, 10}}, false},
      {"turning back slanted", {{10, 10}, {40, 30}, {10, 10}}, false},
      {"straight on through", {{0, 0}, {10, 5}, {20, 10}, {30, 15}}, false},
      {"repeated points", {{5, 5}, {5, 5}, {20, 9}, {20, 9}, {5, 30}, {5, 5}}, false},
      {"sharp zig-zag", {{0, 0}, {30, 2}, {0, 4}, {30, 6}, {0, 8}, {30, 10}}, false},
      {"closed triangle", {{5, 5}, {35, 10}, {12, 34}}, true},
      {"closed back to the start", {{5, 5}, {35, 10}, {12, 34}, {5, 5}}, true},
      {"pentagram", {{20, 0}, {26, 19}, {10, 7}, {30, 7}, {14, 19}}, true},
      {"figure eight", {{0, 0}, {30, 30}, {30, 0}, {0, 30}}, true},
      {"circle of short chords", Circle(40, 30, 25, 96), true},
      {"small circle", Circle(10, 10, 3, 12), true},
      {"dash", {{3, 4}, {9, 6}}, false},
      {"steep dash", {{30, 4}, {31, 14}}, false},
      // Taller than the filler's 32-bit steps allow.
      {"very tall", {{0, -30000}, {50, 30000}, {-20, 29000}}, false},
      // Across most of the coordinate range.
      {"very long", {{-1000000, 5}, {1000000, 9}}, false},
  };
  for (const double degrees : {0.0, 5.0, 30.0, 45.0, 90.0, 137.0, 250.0})
    for (const double scale : {0.3, 1.0, 2.5})
      s.push_back({"curve turned " + std::to_string(degrees) + " scaled " + std::to_string(scale),
                   Curve(degrees, scale, 24), false});
  // A fixed seed, so that a failing stroke comes back under the same name on the next run.
  std::mt19937 rng(20);
  std::uniform_int_distribution<int> coord(-20, 120), count(2, 12);
  for (int i = 0; i < 40; ++i) {
    // Every third random stroke is closed. The coordinates start at -20, so pieces also lie left
    // of and above the origin.
    Stroke random{"random " + std::to_string(i), {}, i % 3 == 0};
    const int n = count(rng);
    for (int k = 0; k < n; ++k) random.points.push_back({coord(rng), coord(rng)});
    s.push_back(random);
  }
  return s;
}

// The first entry must stay the one that clips nothing, because the first test finds it by its
// address. It reaches 2097152 each way, beyond the million of the longest stroke. Right and bottom
// are exclusive: 12 to 14 is two rows.
const RECT kClips[] = {
    {-(1 << 21), -(1 << 21), 1 << 21, 1 << 21},  // nothing clipped
    {7, 3, 41, 29},                                // a window through the strokes
    {-500, 12, 500, 14},                           // two rows
    {15, -500, 16, 500},                           // one column
    {0, 0, 0, 0},                                  // empty
};

TEST(WideLineUnion, EveryStrokeHasTheWindingFillersSpans) {
  for (const Stroke& stroke : Strokes()) {
    for (const int width : {2, 3, 4, 5, 7, 10, 16, 33, 100, 257}) {
      Polygons outline;
      // The outline is made once and handed to both fillers, so a difference can only come from
      // the filling.
      gdi::OutlineWideLine(stroke.points.data(), static_cast<int>(stroke.points.size()), stroke.closed, width,
                           outline.points, outline.counts);
      for (const RECT& clip : kClips) {
        SCOPED_TRACE(stroke.name + ", width " + std::to_string(width) + ", clip " + std::to_string(clip.left) + "," +
                     std::to_string(clip.top) + "," + std::to_string(clip.right) + "," + std::to_string(clip.bottom));
        const RowSpans expected = WindingSpans(outline, clip);
        EXPECT_EQ(UnionSpans(outline, clip), expected);
        // Two empty results would agree as well, so the clip that cuts nothing must yield spans.
        // Under the other clips a stroke may rightly have none.
        if (&clip == &kClips[0]) {
          EXPECT_FALSE(expected.empty());
        }
      }
    }
  }
}

// Turns pixels into fixed-point units of 1 / kFixOne, with halves going away from zero, unlike
// NearestFixed, which takes them up.
FixedPoint Fix(double x, double y) {
  return FixedPoint{static_cast<int32_t>(std::lround(x * gdi::kFixOne)),
                    static_cast<int32_t>(std::lround(y * gdi::kFixOne))};
}

Polygons Pieces(const std::vector<std::vector<std::pair<double, double>>>& polygons) {
  Polygons p;
  for (const auto& polygon : polygons) {
    for (const auto& [x, y] : polygon) p.points.push_back(Fix(x, y));
    p.counts.push_back(static_cast<int>(polygon.size()));
  }
  return p;
}

// Polygons whose union is not what the winding rule fills, or that are not one span a
// row, with pieces that are; the filler must still answer as the winding rule does.
TEST(WideLineUnion, PolygonsThatAreNotConvexOrTurnBothWaysGetTheWindingRule) {
  using Ring = std::vector<std::pair<double, double>>;
  // The square and forwards both go down first and then right; backwards goes right first. In the
  // overlap, x 10.1 to 20.4 and y 8.7 to 20.6, square and backwards wind to +1 - 1 = 0. The
  // winding rule leaves a hole there that a plain union would fill.
  const Ring square{{2.3, 2.2}, {2.3, 20.6}, {20.4, 20.6}, {20.4, 2.2}};
  const Ring backwards{{10.1, 8.7}, {30.2, 8.7}, {30.2, 28.9}, {10.1, 28.9}};
  const Ring forwards{{10.1, 8.7}, {10.1, 28.9}, {30.2, 28.9}, {30.2, 8.7}};
  const Ring triangle{{3, 30}, {25.5, 33}, {9, 4}};
  // The same corners in reverse order, so the two windings cancel everywhere.
  const Ring reversedTriangle{{9, 4}, {25.5, 33}, {3, 30}};
  // The edges cross at (10, 7.75), and the halves on either side turn opposite ways. Both have a
  // winding other than 0, so both are filled.
  const Ring bowtie{{0, 0}, {20, 15.5}, {20, 0}, {0, 15.5}};
  // Not convex at (10, 20), yet each row still has a single span: 0 to 10 above that corner and 0
  // to 30 below it.
  const Ring lShape{{0, 0}, {0, 30}, {30, 30}, {30, 20}, {10, 20}, {10, 0}};
  // Above y 12.5 a row has two spans, 0 to 8 and 22 to 30. One leftmost and one rightmost edge
  // would wrongly fill the gap between them.
  const Ring cup{{0, 0}, {0, 20}, {30, 20}, {30, 0}, {22, 0}, {22, 12.5}, {8, 12.5}, {8, 0}};
  // The same ring as the cup, started at its fifth corner, so the answer must not depend on where
  // the list begins.
  const Ring cupBegunInside{{22, 0}, {22, 12.5}, {8, 12.5}, {8, 0}, {0, 0}, {0, 20}, {30, 20}, {30, 0}};
  const Ring cap{{0, 30}, {0, 10}, {30, 10}, {30, 30}, {22, 30}, {22, 17.5}, {8, 17.5}, {8, 30}};
  // The number of spans changes down the shape: at y 1 there are two, at y 7 three (0 to 14, 20 to
  // 27 and 33 to 40), and at y 10 two again.
  const Ring comb{{0, 0}, {0, 20}, {40, 20}, {40, 0}, {33, 0}, {33, 9}, {27, 9}, {27, 3}, {20, 3},
                  {20, 11}, {14, 11}, {14, 5}, {6, 5}, {6, 0}};
  // (1, 9) lies in the middle of a straight side and (14, 17.5) comes twice, which gives a corner
  // without a turn and an edge without length.
  const Ring withStraightCorner{{1, 1}, {1, 9}, {1, 17.5}, {14, 17.5}, {14, 17.5}, {14, 1}};
  const struct {
    const char* name;
    Polygons polygons;
  } cases[] = {
      {"overlapping squares turning both ways", Pieces({square, backwards})},
      {"overlapping squares turning one way", Pieces({square, forwards})},
      {"a triangle and its reverse", Pieces({triangle, reversedTriangle})},
      {"a square inside another", Pieces({square, {{5, 5}, {5, 9}, {9, 9}, {9, 5}}})},
      {"a bowtie", Pieces({bowtie})},
      {"an L", Pieces({lShape})},
      {"an L among convex pieces", Pieces({square, lShape, triangle})},
      {"a cup, two spans a row", Pieces({cup})},
      {"a cup among convex pieces", Pieces({triangle, cup, square})},
      {"a cup begun inside", Pieces({cupBegunInside})},
      {"a cap", Pieces({cap})},
      {"a comb", Pieces({comb})},
      {"a comb among convex pieces", Pieces({square, comb})},
      {"repeated and straight corners", Pieces({withStraightCorner, square})},
      {"a sliver", Pieces({{{0, 0}, {40, 1.01}, {0, 0.99}}})},
  };
  for (const auto& c : cases)
    for (const RECT& clip : kClips) {
      SCOPED_TRACE(std::string(c.name) + ", clip " + std::to_string(clip.left) + "," + std::to_string(clip.top));
      EXPECT_EQ(UnionSpans(c.polygons, clip), WindingSpans(c.polygons, clip));
    }
}

TEST(WideLineOutline, PointsRoundToTheNearestFixedValueWithHalvesUp) {
  std::vector<double> values = {0,       0.5 / 256, -0.5 / 256, 1.5 / 256, -1.5 / 256, 0.49999999999999994 / 256,
                                1e-300,  -1e-300,   123.5,      -123.5,    1048576.7, -1048576.7,
                                4194303.998046875, -4194303.998046875, 4194304.0, -4194304.0, 4194304.5 / 1,
                                -4194304.001953125, 8388607.99, -8388607.99};
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> any(-8388607.0, 8388607.0);
  // Staying within 2^30 units keeps every rounded value inside an int32_t.
  std::uniform_int_distribution<int> fixed(-(1 << 30), 1 << 30);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(any(rng));
    values.push_back((fixed(rng) + 0.5) / gdi::kFixOne);  // exact halves
    // The double next to a half on the side of zero, where a rounding that is off by the smallest
    // amount shows.
    values.push_back(std::nextafter((fixed(rng) + 0.5) / gdi::kFixOne, 0.0));
  }
  for (const double v : values)
    ASSERT_EQ(gdi::NearestFixed(v), static_cast<int32_t>(std::floor(v * gdi::kFixOne + 0.5))) << v;
}

TEST(WideLineOutline, TurnsTakenAsOneArcStepNeedNoMore) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // The angle at which 1.5 * (1 - cos) reaches 0.1, about 0.367 radians.
  const double limit = std::acos(1 - 0.1 / 1.5);
  for (const double step : {2 * std::numbers::pi / 256, 0.05, 0.1, limit, 0.3, 2 * std::numbers::pi / 16}) {
    const double slope = gdi::OneStepSlope(step);
    std::vector<double> turns = {1e-300, 1e-9, step / 2, step * (1 - 1e-6), step * (1 - 2e-6), step, step * 2};
    // 6001 turns within three millionths of the step on both sides, where the slope test has to
    // decide.
    for (int k = -3000; k <= 3000; ++k) turns.push_back(step * (1 + k * 1e-9));
    for (int k = 0; k < 3000; ++k) turns.push_back(2 * step * unit(rng));
    int within = 0;
    for (const double turn : turns)
      for (const double length : {1e-3, 1.0, 37.5, 1e6})
        for (const double side : {1.0, -1.0}) {
          const double cross = side * std::sin(turn) * length, dot = std::cos(turn) * length;
          // A refusal is not checked here, because only a wrong yes would skip needed arc steps.
          // The expectations after the loops make sure that the answer is not simply always no.
          if (!gdi::WithinOneStep(cross, dot, slope)) continue;
          ++within;
          // The exact count of arc steps from the angle itself. Length and side change cross and
          // dot but not the size of the angle, so they must not change the verdict either.
          ASSERT_LE(std::ceil(std::abs(std::atan2(cross, dot)) / step), 1.0) << "step " << step << ", turn " << turn;
        }
    EXPECT_TRUE(gdi::WithinOneStep(std::sin(step / 2), std::cos(step / 2), slope)) << step;
    EXPECT_TRUE(gdi::WithinOneStep(-std::sin(step * (1 - 1e-5)), std::cos(step * (1 - 1e-5)), slope)) << step;
    EXPECT_GT(within, 3000);
  }
  // The ratio of cross to dot is tiny here, but the negative dot means nearly a half turn, so the
  // sign of dot has to count.
  EXPECT_FALSE(gdi::WithinOneStep(0.01, -1, gdi::OneStepSlope(0.3))) << "a turn back";
}

// How the DC is set before drawing.
struct DcSetting {
  const char* name;
  std::function<void(HDC)> apply;
};

// Under exclusive or and inverting, a pixel painted twice returns to its former colour, so any
// overlap of pieces that is painted more than once shows.
const DcSetting kSettings[] = {
    {"plain", [](HDC) {}},
    {"exclusive or", [](HDC dc) { SetROP2(dc, R2_XORPEN); }},
    {"inverting", [](HDC dc) { SetROP2(dc, R2_NOT); }},
    {"clipped", [](HDC dc) { gdi::SetDCClip(dc, RECT{6, 4, 51, 37}); }},
    {"origin moved", [](HDC dc) { gdi::SetDCOrigin(dc, POINT{-5, 3}); }},
    {"clip region selected",
     [](HDC dc) {
       const POINT diamond[] = {{32, 0}, {63, 24}, {32, 47}, {0, 24}};
       const HRGN region = CreatePolygonRgn(diamond, 4, ALTERNATE);
       SelectClipRgn(dc, region);
       // The DC keeps its own copy of the region, so the handle can go at once.
       DeleteObject(region);
     }},
};

constexpr int kWidth = 64, kHeight = 48;
constexpr COLORREF kPen = RGB(230, 200, 60);  // white on one bit, so that an exclusive or shows

void Ground(Canvas& c) {
  Selected ground(c.dc, CreateSolidBrush(RGB(40, 160, 90)));
  // Rows 14 to 29, so that strokes cross two background colours and the raster operations that
  // read the destination meet both.
  const RECT band{0, 14, kWidth, 30};
  FillRect(c.dc, &band, HBRUSH(ground.object));
}

TEST(WideLineUnion, PolylineAndPolygonPaintWhatTheWindingFillerPaints) {
  const std::vector<Stroke> strokes = {
      {"curve", Curve(30, 0.5, 16, 30, 6), false},
      {"pentagram", {{30, 2}, {40, 40}, {8, 14}, {52, 14}, {18, 40}}, true},
      {"zig-zag", {{2, 2}, {60, 6}, {3, 12}, {61, 20}, {2, 44}}, false},
  };
  for (const int depth : {1, 4, 8, 24})
    for (const DcSetting& setting : kSettings)
      for (const Stroke& stroke : strokes)
        for (const int width : {2, 3, 6, 11}) {
          SCOPED_TRACE(stroke.name + ", " + setting.name + ", depth " + std::to_string(depth) + ", width " +
                       std::to_string(width));
          Canvas expected(kWidth, kHeight, depth), painted(kWidth, kHeight, depth);
          for (Canvas* c : {&expected, &painted}) {
            // The ground comes first: after the setting, a moved origin or a clip would change the
            // background as well.
            Ground(*c);
            setting.apply(c->dc);
          }
          ASSERT_TRUE(wide_line_test::WindingStroke(expected.dc, stroke.points, stroke.closed, width, kPen));
          Selected pen(painted.dc, CreatePen(PS_SOLID, width, kPen));
          // WindingStroke paints only the outline, so Polygon must not fill its inside.
          Selected brush(painted.dc, GetStockObject(NULL_BRUSH));
          const int n = static_cast<int>(stroke.points.size());
          ASSERT_TRUE(stroke.closed ? Polygon(painted.dc, stroke.points.data(), n)
                                    : Polyline(painted.dc, stroke.points.data(), n));
          // Compared as a plain truth value, so that a failure does not print whole pixel buffers.
          EXPECT_TRUE(expected.surface().pixels == painted.surface().pixels);
          Canvas ground(kWidth, kHeight, depth);
          Ground(ground);
          // Guards against both canvases agreeing only because neither stroke painted anything.
          EXPECT_FALSE(ground.surface().pixels == painted.surface().pixels) << "something is painted";
        }
}

}  // namespace
