/*
 * Checks how the engine turns curves into line segments and lines into integer points. Some tests
 * flatten the path stored in the context and read it back through the fixture; others pass a
 * callback and a collector, which gathers the reported points through its void pointer. Flatness
 * sets the step along a curve, and the increment drops points too close to the last one kept, so
 * tests that count steps set the increment to 0 first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <cmath>
#include <string>
#include <vector>

#include "core/flatten.h"
#include "engine_fixture.h"

namespace engine_test {
namespace {

using vx::Point;

using Flattening = EngineTest;

// The number of linetos a single curve from (0, 0) becomes at the given flatness.
int LinetosOfOneCurve(int16_t ctx, double flatness) {
  VX_NEWPATH(ctx);
  VX_SETFLAT(ctx, flatness);
  VX_MOVETO(ctx, 0, 0);
  VX_CURVETO(ctx, 10, 40, 60, 40, 100, 0);
  VX_FLATTENPATH(ctx);
  int32_t end = VX_CURRENTGSTACKPTR(ctx);
  // Moveto and lineto each take 13 bytes, so after removing the moveto the rest divides into
  // linetos: an end at 65 means four.
  return (end - 13) / 13;
}

TEST_F(Flattening, DyadicFlatnessGivesExactStepCounts) {
  VX_SETINCREMENT(ctx_, 0);
  // The step is flatness / 100, so 12.5 gives 1/8 and eight linetos. These steps are powers of two
  // and add up to 1 without rounding.
  const std::pair<double, int> cases[] = {{100, 1}, {50, 2}, {25, 4}, {12.5, 8}, {6.25, 16}, {3.125, 32}, {0.78125, 128}};
  for (const auto& [flatness, linetos] : cases) EXPECT_EQ(LinetosOfOneCurve(ctx_, flatness), linetos) << flatness;
}

struct Reported {
  std::vector<Point> points;
  static void Add(int16_t, double x, double y, void* d) { static_cast<Reported*>(d)->points.push_back({x, y}); }
};

// Counts reported points, the start included. It uses the callback because 10000 linetos of 13
// bytes would never fit in a stored path.
int PointsOfOneCurve(int16_t ctx, double flatness) {
  VX_SETFLAT(ctx, flatness);
  Reported r;
  VX_FLATTENCURVE(ctx, 0, 0, 10, 40, 60, 40, 100, 0, Reported::Add, &r);
  return static_cast<int>(r.points.size());
}

TEST_F(Flattening, TheStepNeverFallsBelowOneTenThousandth) {
  VX_SETINCREMENT(ctx_, 0);
  const int atLimit = PointsOfOneCurve(ctx_, 0.01);
  // The range allows for rounding: 0.0001 has no exact binary form, so 10000 steps may not land
  // exactly on 1.
  EXPECT_GE(atLimit, 10000);
  EXPECT_LE(atLimit, 10002);
  EXPECT_EQ(PointsOfOneCurve(ctx_, 0.0000001), atLimit) << "a tiny flatness is bounded like 0.01";
}

TEST_F(Flattening, FlattenCurveReportsTheStartAndTheEmittedPoints) {
  VX_SETINCREMENT(ctx_, 0);
  VX_SCALE(ctx_, 5, 5, nullptr);  // not applied: the points are used as given
  Reported r;
  VX_FLATTENCURVE(ctx_, 0, 0, 0, 8, 8, 8, 8, 0, Reported::Add, &r);
  // The flatness a new context starts with gives eight steps here, and the start makes nine
  // points.
  ASSERT_EQ(r.points.size(), 9u);
  EXPECT_EQ(r.points[0], (Point{0, 0}));
  EXPECT_EQ(r.points[4], (Point{4, 6})) << "t = 0.5";
  EXPECT_EQ(r.points[8], (Point{8, 0}));
}

TEST_F(Flattening, IncrementAndEndToleranceDropPoints) {
  VX_SETINCREMENT(ctx_, 5);
  Reported near;
  // Worked in x: 4.75 at t = 0.5 is still within 5 and is dropped, 7.17 at 0.625 is kept, 10.41 at
  // 0.75 is only about 3.2 further and is dropped, and 14.63 at 0.875 is kept.
  VX_FLATTENCURVE(ctx_, 0, 0, 2, 3, 4, -3, 20, 0, Reported::Add, &near);
  // Of t = 0.125 … 0.875 only those more than 5 from the last kept point, then the end.
  EXPECT_EQ(near.points, (std::vector<Point>{{0, 0}, {7.16796875, -0.52734375}, {14.62890625, -0.73828125}, {20, 0}}));

  Reported tiny;
  VX_FLATTENCURVE(ctx_, 0, 0, 1, 1, 4, 4, 4.5, 4.5, Reported::Add, &tiny);
  EXPECT_EQ(tiny.points.size(), 2u) << "the control points lie within the increment: one lineto";

  VX_SETINCREMENT(ctx_, 1);
  Reported closed;
  VX_FLATTENCURVE(ctx_, 3, 3, 3.1, 3.2, 2.9, 3.1, 3, 3, Reported::Add, &closed);
  // The one point is the start, which is reported even when no segment follows.
  EXPECT_EQ(closed.points.size(), 1u) << "a closed curve with tiny handles emits nothing";
}

TEST_F(Flattening, FlattenPathReplacesCurvesAndKeepsTheRest) {
  VX_SETINCREMENT(ctx_, 0);
  // Flatness 25 makes four linetos of each curve; the fifth in the first subpath is the one drawn
  // explicitly.
  VX_SETFLAT(ctx_, 25);
  VX_MOVETO(ctx_, 0, 0);
  VX_LINETO(ctx_, 10, 0);
  VX_CURVETO(ctx_, 10, 10, 20, 10, 20, 0);
  VX_CLOSEPATH(ctx_);
  VX_MOVETO(ctx_, 50, 50);
  VX_CURVETO(ctx_, 50, 60, 60, 60, 60, 50);
  VX_FLATTENPATH(ctx_);
  EXPECT_EQ(kinds(), (std::vector<uint8_t>{vx::kMoveTo, vx::kLineTo, vx::kLineTo, vx::kLineTo, vx::kLineTo,
                                          vx::kLineTo, vx::kClosePath, vx::kMoveTo, vx::kLineTo, vx::kLineTo,
                                          vx::kLineTo, vx::kLineTo}));
  EXPECT_EQ(path().lastKind(), vx::kLineTo);
  EXPECT_EQ(path().currentPoint(), (Point{60, 50}));
  // Closing returns to the start of the subpath, so this shows that the rewritten path still knows
  // where its second moveto lies.
  VX_CLOSEPATH(ctx_);
  EXPECT_EQ(path().currentPoint(), (Point{50, 50})) << "the subpath start is kept";
}

TEST_F(Flattening, APathWithoutCurvesStaysByteForByte) {
  VX_MOVETO(ctx_, 1, 2);
  VX_LINETO(ctx_, 3, 4);
  VX_CLOSEPATH(ctx_);
  VX_MOVETO(ctx_, 5, 6);
  const std::vector<vx::PathElement> before = elements();
  const int32_t end = VX_CURRENTGSTACKPTR(ctx_);
  VX_FLATTENPATH(ctx_);
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), end);
  const std::vector<vx::PathElement> after = elements();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].kind, before[i].kind);
    EXPECT_EQ(after[i].points[0], before[i].points[0]);
  }
  EXPECT_EQ(path().lastKind(), vx::kMoveTo);
}

// A path whose flattened form (increment 0, flatness 12.5: 8 linetos a curve) ends at
// byte 32764 of level 1: 69 + 314 × 104 + 3 × 13.
void BuildPathFlatteningTo32764(int16_t ctx) {
  // The leading 69 bytes are a moveto of 13 and four pairs of lineto and closepath, 13 + 1 each.
  // The closepaths supply the odd single bytes needed to land on 32764 exactly.
  VX_MOVETO(ctx, 0, 0);
  for (int i = 0; i < 4; ++i) {
    VX_LINETO(ctx, i + 1, 1);
    VX_CLOSEPATH(ctx);
  }
  double x = 0;
  for (int i = 0; i < 314; ++i, x += 3) VX_CURVETO(ctx, x + 1, 10, x + 2, 10, x + 3, 0);
  for (int i = 0; i < 3; ++i) VX_LINETO(ctx, x + i + 1, 5);
}

TEST_F(Flattening, AFlattenedPathMustEndBefore32765) {
  VX_SETINCREMENT(ctx_, 0);
  BuildPathFlatteningTo32764(ctx_);
  VX_FLATTENPATH(ctx_);
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), 32764);

  VX_NEWPATH(ctx_);
  BuildPathFlatteningTo32764(ctx_);
  // One closepath adds one byte, which takes the flattened size from 32764 to 32765.
  VX_CLOSEPATH(ctx_);
  const int32_t end = VX_CURRENTGSTACKPTR(ctx_);
  VX_FLATTENPATH(ctx_);
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), end) << "32765 does not fit: the path is left as it was";
  EXPECT_EQ(path().lastKind(), vx::kClosePath);
  // Index 9 is the first curve, after the moveto and the four lineto and closepath pairs; finding
  // it intact shows that nothing was rewritten.
  EXPECT_EQ(elements()[9].kind, vx::kCurveTo);
}

struct IntPoints {
  std::vector<std::pair<int64_t, int64_t>> points;
  // Points are widened to 64 bits so that differences between neighbours cannot overflow near the
  // ends of the 32-bit range.
  static void Add(int16_t, int32_t x, int32_t y, void* d) { static_cast<IntPoints*>(d)->points.push_back({x, y}); }
};

using Pairs = std::vector<std::pair<int64_t, int64_t>>;

TEST_F(Flattening, FlattenLineFollowsItsSteps) {
  IntPoints a;
  VX_FLATTENLINE(ctx_, 0, 0, 3, 1, IntPoints::Add, &a);
  // Each step moves along one axis only, so a diagonal move takes two points, as from 1 0 through
  // 1 1 to 2 1.
  EXPECT_EQ(a.points, (Pairs{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}}));
  IntPoints same;
  VX_FLATTENLINE(ctx_, 5, 5, 5, 5, IntPoints::Add, &same);
  EXPECT_EQ(same.points, (Pairs{{5, 5}}));
  IntPoints down;
  VX_FLATTENLINE(ctx_, 0, 0, 0, -3, IntPoints::Add, &down);
  EXPECT_EQ(down.points, (Pairs{{0, 0}, {0, -1}, {0, -2}, {0, -3}}));
}

TEST_F(Flattening, FlattenLineIsAFourConnectedStaircaseToTheEnd) {
  const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // The last line touches both ends of the 32-bit range, where stepping beyond its end point would
  // overflow.
  const int32_t lines[][4] = {{0, 0, -7, 3}, {10, -4, -2, -9}, {0, 0, 25, 0}, {3, 3, 3, 40}, {hi - 1, lo, hi, lo + 2}};
  for (const auto& l : lines) {
    IntPoints r;
    VX_FLATTENLINE(ctx_, l[0], l[1], l[2], l[3], IntPoints::Add, &r);
    SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " to " << l[2] << "," << l[3]);
    const int64_t dx = std::abs(int64_t{l[2]} - l[0]), dy = std::abs(int64_t{l[3]} - l[1]);
    // Steps along one axis at a time make dx + dy moves plus the start: 0,0 to -7,3 gives 7 + 3 +
    // 1 = 11 points.
    ASSERT_EQ(r.points.size(), static_cast<size_t>(dx + dy + 1));
    EXPECT_EQ(r.points.front(), (std::pair<int64_t, int64_t>{l[0], l[1]}));
    EXPECT_EQ(r.points.back(), (std::pair<int64_t, int64_t>{l[2], l[3]}));
    for (size_t i = 1; i < r.points.size(); ++i)
      EXPECT_EQ(std::abs(r.points[i].first - r.points[i - 1].first) + std::abs(r.points[i].second - r.points[i - 1].second), 1);
  }
}

struct Plotted {
  std::string log;
  static void Add(int16_t, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                  int16_t kind, void* d) {
    std::string& log = static_cast<Plotted*>(d)->log;
    log += std::to_string(kind) + ":";
    // Rounding absorbs the small errors of converting coordinates to device space and back.
    for (double v : {x0, y0, x1, y1, x2, y2, x3, y3}) log += " " + std::to_string(static_cast<int>(std::lround(v)));
    log += ";";
  }
};

TEST_F(Flattening, PlotPathReportsEachElementWithThePreviousPoint) {
  Plotted none;
  VX_PLOTPATH(ctx_, Plotted::Add, &none);
  EXPECT_EQ(none.log, "");
  VX_SCALE(ctx_, 4, 4, nullptr);
  VX_MOVETO(ctx_, 1, 1);
  VX_LINETO(ctx_, 4, 5);
  VX_CURVETO(ctx_, 6, 7, 8, 9, 10, 11);
  VX_CLOSEPATH(ctx_);
  Plotted p;
  VX_PLOTPATH(ctx_, Plotted::Add, &p);
  // Coordinates come back unscaled despite the scale of 4, and unused ones are 0. The closepath
  // runs from the last point, 10 11, to the start of the subpath, 1 1.
  EXPECT_EQ(p.log,
            "0: 0 0 1 1 0 0 0 0;1: 1 1 4 5 0 0 0 0;2: 4 5 6 7 8 9 10 11;3: 10 11 1 1 0 0 0 0;");
}

TEST_F(Flattening, PathToPointsWalksTheStaircaseAndKeepsThePath) {
  VX_SCALE(ctx_, 10, 10, nullptr);
  VX_MOVETO(ctx_, 0, 0);
  VX_LINETO(ctx_, 3, 1);
  VX_CLOSEPATH(ctx_);
  VX_MOVETO(ctx_, 2.5, -2.5);
  const vx::GState before = context().current();
  IntPoints r;
  VX_PATHTOPOINTS(ctx_, IntPoints::Add, &r);
  // The points are in user units, not multiplied by 10. The corner 3 1 is reported once although
  // two segments share it, closing walks back by its own staircase, and 2.5 -2.5 rounds away from
  // zero to 3 -3.
  EXPECT_EQ(r.points, (Pairs{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}, {2, 1}, {2, 0}, {1, 0}, {0, 0}, {3, -3}}));
  EXPECT_EQ(std::memcmp(&before, &context().current(), sizeof(vx::GState)), 0);
  EXPECT_EQ(context().Level, 1);
}

TEST_F(Flattening, PathToPointsAtTheTopLevelLeavesTheStackAlone) {
  // A context starts at level 1, so 31 saves bring it to 32.
  for (int i = 0; i < 31; ++i) ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  VX_SETINCREMENT(ctx_, 0);
  VX_SETFLAT(ctx_, 50);
  VX_MOVETO(ctx_, 0, 0);
  VX_CURVETO(ctx_, 0, 4, 4, 4, 4, 0);
  IntPoints r;
  VX_PATHTOPOINTS(ctx_, IntPoints::Add, &r);
  // t = 0.5 gives (2, 3); the staircase runs (0,0) .. (2,3) .. (4,0).
  ASSERT_EQ(r.points.size(), 11u);
  // Two steps of 2 + 3 moves each make ten, plus the start; the middle point therefore has index
  // 5.
  EXPECT_EQ(r.points[5], (std::pair<int64_t, int64_t>{2, 3}));
  EXPECT_EQ(context().Level, 32);
  EXPECT_EQ(kinds(), (std::vector<uint8_t>{vx::kMoveTo, vx::kCurveTo})) << "the curve is not flattened in place";
}

}  // namespace
}  // namespace engine_test
