/*
 * Checks how arcs turn into path elements, by reading back the path, the current point and the
 * store pointer after each call. The first half covers arcs given by angles: their split into
 * quarter curves, their end points, and what happens when the angles or the store run out of
 * range. The second half covers arcs that round a corner, where the tangent points and the result
 * code are tested together with the path. The last test compares those tangent points with
 * Ghostscript's, when it is available.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "support/ghostscript.h"

namespace engine_test {
namespace {

using vx::Point;

// The handle length for a quarter of the unit circle that puts the curve's midpoint on the circle.
// It scales with the radius, as in 2 * kKappa below.
constexpr double kKappa = 0.55228474983079;  // (8 cos 45° − 4) / 3

int CurveCount(const std::vector<vx::PathElement>& path) {
  int n = 0;
  for (const vx::PathElement& e : path) n += e.kind == vx::kCurveTo;
  return n;
}

void ExpectPointNear(Point a, Point b, double eps = 1e-9) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

// Angles run counterclockwise from the positive x axis, with y pointing up.
Point OnCircle(Point centre, double r, double degrees) {
  const double a = degrees * vx::kRadiansPerDegree;
  return {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
}

using Arcs = EngineTest;

// With no current point the arc opens with a moveto, so a quarter circle is two elements and not
// three.
TEST_F(Arcs, AQuarterIsOneCurveWithTheKnownHandles) {
  VX_ARC(ctx_, 0, 0, 1, 0, 90);
  const std::vector<vx::PathElement> path = elements();
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0].kind, vx::kMoveTo);
  ExpectPointNear(path[0].points[0], {1, 0});
  ASSERT_EQ(path[1].kind, vx::kCurveTo);
  ExpectPointNear(path[1].points[0], {1, kKappa});
  ExpectPointNear(path[1].points[1], {kKappa, 1});
  ExpectPointNear(path[1].points[2], {0, 1});
  EXPECT_NEAR(path[1].points[0].y, 0.5523, 0.00005);
}

// curves is the number of curve segments expected, and endAngle tells where on the circle the
// current point must be left.
struct SweepCase {
  const char* name;
  bool clockwise;
  double angle1, angle2;
  int curves;
  double endAngle;
};

class ArcSweeps : public EngineTest, public ::testing::WithParamInterface<SweepCase> {};

// The checks use only the geometry of a circle, so they hold for any sweep. A sweep of zero leaves
// just the moveto, and the loop over the curves does not run.
TEST_P(ArcSweeps, SplitIntoQuartersAndEndWhereTheyShould) {
  const SweepCase& c = GetParam();
  const Point centre{3, -2};
  const double r = 5;
  (c.clockwise ? VX_ARCN : VX_ARC)(ctx_, centre.x, centre.y, r, c.angle1, c.angle2);
  const std::vector<vx::PathElement> path = elements();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[0].kind, vx::kMoveTo);
  ExpectPointNear(path[0].points[0], OnCircle(centre, r, c.angle1));
  EXPECT_EQ(CurveCount(path), c.curves);
  EXPECT_EQ(path.size(), static_cast<size_t>(c.curves) + 1);
  Point end{};
  VX_CURRENTPOINT(ctx_, &end.x, &end.y);
  ExpectPointNear(end, OnCircle(centre, r, c.endAngle));
  // Every segment passes through its arc's midpoint and leaves and meets the circle
  // along the tangent.
  Point start = path[0].points[0];
  for (size_t i = 1; i < path.size(); ++i) {
    const Point* p = path[i].points;
    // A cubic curve at its halfway parameter is (P0 + 3 P1 + 3 P2 + P3) / 8.
    const Point mid{(start.x + 3 * p[0].x + 3 * p[1].x + p[2].x) / 8, (start.y + 3 * p[0].y + 3 * p[1].y + p[2].y) / 8};
    EXPECT_NEAR(std::hypot(mid.x - centre.x, mid.y - centre.y), r, 1e-9);
    // A dot product of zero means that the handle stands at a right angle to the radius, so the
    // curve joins its neighbour without a kink.
    EXPECT_NEAR((p[0].x - start.x) * (start.x - centre.x) + (p[0].y - start.y) * (start.y - centre.y), 0, 1e-9);
    EXPECT_NEAR((p[2].x - p[1].x) * (p[2].x - centre.x) + (p[2].y - p[1].y) * (p[2].y - centre.y), 0, 1e-9);
    start = p[2];
  }
}

// An end angle on the wrong side of the start is moved by whole turns: 350 to 10 becomes 350 to
// 370, a single curve of 20 degrees, and 90 to 0 becomes 90 to 360, three quarters. By that rule
// 180 to -180 would shrink to nothing, yet counterclockwise it is drawn as a full circle.
// Clockwise 0 to 360 gets no such treatment and ends as a point.
INSTANTIATE_TEST_SUITE_P(
    Table, ArcSweeps,
    ::testing::Values(SweepCase{"Full", false, 0, 360, 4, 0}, SweepCase{"FullFrom180", false, 180, -180, 4, 180},
                      SweepCase{"FullFromMinus180", false, -180, 180, 4, 180},
                      SweepCase{"Point", false, 30, 30, 0, 30}, SweepCase{"Twice", false, 0, 720, 8, 0},
                      SweepCase{"AcrossZero", false, 350, 10, 1, 10}, SweepCase{"Negative", false, -90, 0, 1, 0},
                      SweepCase{"BothNegative", false, -400, -300, 2, -300},
                      SweepCase{"JustOverAQuarter", false, 0, 90.5, 2, 90.5},
                      SweepCase{"Backwards", false, 90, 0, 3, 0},
                      SweepCase{"ClockwiseAcrossZero", true, 10, 350, 1, 350},
                      SweepCase{"ClockwiseHalf", true, 90, -90, 2, -90},
                      SweepCase{"ClockwiseFrom180", true, 180, -180, 4, 180},
                      SweepCase{"ClockwiseNoFullCircleCase", true, 0, 360, 0, 0}),
    [](const ::testing::TestParamInfo<SweepCase>& p) { return std::string(p.param.name); });

TEST_F(Arcs, AnArcIsJoinedToTheCurrentPointByALineto) {
  VX_MOVETO(ctx_, -5, 0);
  VX_ARC(ctx_, 0, 0, 1, 0, 90);
  EXPECT_EQ(kinds(), (std::vector<uint8_t>{vx::kMoveTo, vx::kLineTo, vx::kCurveTo}));
  ExpectPointNear(elements()[1].points[0], {1, 0});
}

// A million degrees would need over 11,000 quarters. The moveto takes 13 units of the store and
// each curve 37, so 885 curves end at 32758; one more would need 32795, past the top of a signed
// 16 bit integer. The arc is cut there, with only whole curves kept.
TEST_F(Arcs, ALongWindingStopsAtTheStoreLimit) {
  VX_ARC(ctx_, 0, 0, 10, 0, 1e6);
  const int32_t end = VX_CURRENTGSTACKPTR(ctx_);
  EXPECT_EQ(end, 13 + 885 * 37);
  EXPECT_EQ(CurveCount(elements()), 885);
}

// Steps of 90 or 360 vanish when added to 1e300, so a loop that waits for the angle to change
// would not end. The calls must return, and the path may hold only finite points.
TEST_F(Arcs, HugeAndNonFiniteAnglesEndAtOnce) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double a : {std::nan(""), inf, -inf}) {
    VX_ARC(ctx_, 0, 0, 1, a, 90);
    VX_ARCN(ctx_, 0, 0, 1, 0, a);
  }
  EXPECT_TRUE(elements().empty()) << "refused";
  VX_ARC(ctx_, 0, 0, 0, 0, 1e300);  // radius 0: no curve ever fills the store
  VX_ARC(ctx_, 0, 0, 1, -1e300, 1e300);
  VX_ARCN(ctx_, 0, 0, 1e-9, 1e300, -1e300);
  // The difference of these two angles overflows to infinity although each is finite.
  VX_ARC(ctx_, 0, 0, 1, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  EXPECT_FALSE(elements().empty());
  for (const vx::PathElement& e : elements())
    for (int i = 0; i < vx::PointCount(e.kind); ++i)
      EXPECT_TRUE(std::isfinite(e.points[i].x) && std::isfinite(e.points[i].y));
}

// The outputs start at -12345, so a caller can tell tangent points that were written from ones
// left alone.
std::vector<double> TangentPoints(int16_t ctx, double x1, double y1, double x2, double y2, double r, int16_t* result) {
  std::vector<double> t(4, -12345);
  *result = VX_ARCTO(ctx, x1, y1, x2, y2, r, &t[0], &t[1], &t[2], &t[3]);
  return t;
}

// At a right angle the tangent points lie one radius from the corner: (10, 0) with radius 2 gives
// (8, 0) and (10, 2).
TEST_F(Arcs, ArcToRoundsARightCorner) {
  VX_MOVETO(ctx_, 0, 0);
  int16_t result = 1;
  EXPECT_EQ(TangentPoints(ctx_, 10, 0, 10, 10, 2, &result), (std::vector<double>{8, 0, 10, 2}));
  EXPECT_EQ(result, VX_OK);
  const std::vector<vx::PathElement> path = elements();
  ASSERT_EQ(path.size(), 4u);
  EXPECT_EQ(path[1].kind, vx::kLineTo);
  EXPECT_EQ(path[1].points[0], (Point{8, 0}));
  EXPECT_EQ(path[2].kind, vx::kLineTo) << "the arc's own lineto to its start";
  ExpectPointNear(path[2].points[0], {8, 0});
  ASSERT_EQ(path[3].kind, vx::kCurveTo);
  ExpectPointNear(path[3].points[0], {8 + 2 * kKappa, 0});
  ExpectPointNear(path[3].points[1], {10, 2 - 2 * kKappa});
  ExpectPointNear(path[3].points[2], {10, 2});
}

// Points on one line leave no corner to round, so both tangent points are the corner itself and a
// plain line is drawn to it. The vertical case is tested apart because a vertical line has no
// finite slope.
TEST_F(Arcs, ArcToOnOneLineDrawsToTheCorner) {
  VX_MOVETO(ctx_, 0, 0);
  int16_t result = 1;
  EXPECT_EQ(TangentPoints(ctx_, 5, 5, 9, 9, 1, &result), (std::vector<double>{5, 5, 5, 5}));
  EXPECT_EQ(result, VX_OK);
  EXPECT_EQ(kinds(), (std::vector<uint8_t>{vx::kMoveTo, vx::kLineTo}));
  VX_MOVETO(ctx_, 0, 0);
  EXPECT_EQ(TangentPoints(ctx_, 0, 5, 0, -3, 1, &result), (std::vector<double>{0, 5, 0, 5}));
  EXPECT_EQ(result, VX_OK) << "both vertical, on one line";
}

// On both errors the outputs keep -12345, and after the second the path still holds only its
// moveto.
TEST_F(Arcs, ArcToRefusesParallelLinesAndAMissingPoint) {
  int16_t result = 1;
  EXPECT_EQ(TangentPoints(ctx_, 10, 0, 10, 10, 2, &result), std::vector<double>(4, -12345));
  EXPECT_EQ(result, VX_ERR_NOCURRENTPOINT);
  // Slopes 1 and 1 + 4e-8 through (1e6, 1e6): parallel within the tolerance, with
  // intercepts 0.04 apart.
  VX_MOVETO(ctx_, 0, 0);
  EXPECT_EQ(TangentPoints(ctx_, 1e6, 1e6, 2e6, 2e6 + 0.04, 1, &result), std::vector<double>(4, -12345));
  EXPECT_EQ(result, VX_ERR_PARALLEL);
  EXPECT_EQ(kinds(), std::vector<uint8_t>{vx::kMoveTo});
}

TEST_F(Arcs, ArcToReportsAFullStore) {
  VX_MOVETO(ctx_, 0, 0);
  // 2,520 elements of 13 units fill the store to 32760; another would need 32773.
  for (int i = 1; i < 2520; ++i) VX_LINETO(ctx_, i, 0);
  ASSERT_EQ(VX_CURRENTGSTACKPTR(ctx_), 32760);
  int16_t result = 1;
  // The tangent points are worked out and returned even though the path cannot grow, so the result
  // code is what tells of the failure.
  EXPECT_EQ(TangentPoints(ctx_, 3000, 0, 3000, 10, 2, &result), (std::vector<double>{2998, 0, 3000, 2}));
  EXPECT_EQ(result, VX_ERR_LIMIT);
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), 32760);
}

// The current point, the corner, the point that gives the second direction, and the radius.
struct Corner {
  double x0, y0, x1, y1, x2, y2, r;
};

TEST_F(Arcs, ArcToTangentPointsAgreeWithGhostscript) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  const Corner corners[] = {{0, 0, 10, 0, 10, 10, 2},    {0, 0, 10, 5, -3, 12, 1.5}, {5, 5, -10, 3, -4, -20, 3},
                            {0, 0, 0, 10, 10, 10, 2},    {1, 1, 4, 9, 4, -3, 1},     {-2, 7, 3, 3, 9, 8, 0.75},
                            {100, 0, 0, 0, 100, 60, 25}};
  std::string program;
  for (const Corner& c : corners) {
    // arcto leaves four numbers on the stack and the loop prints them in order. currentpoint
    // pushes x and then y, so exch is needed to print x first. That makes six numbers for each
    // corner.
    program += "newpath " + std::to_string(c.x0) + " " + std::to_string(c.y0) + " moveto " + std::to_string(c.x1) +
               " " + std::to_string(c.y1) + " " + std::to_string(c.x2) + " " + std::to_string(c.y2) + " " +
               std::to_string(c.r) + " arcto 4 array astore { = } forall currentpoint exch = =\n";
  }
  const auto gs = testing_support::RunGhostscript(program);
  ASSERT_TRUE(gs.has_value()) << "gs failed";
  ASSERT_EQ(gs->size(), std::size(corners) * 6);
  for (size_t i = 0; i < std::size(corners); ++i) {
    const Corner& c = corners[i];
    SCOPED_TRACE(i);
    // Starts each corner with an empty path, so a store filled by earlier ones cannot affect it.
    VX_NEWPATH(ctx_);
    VX_MOVETO(ctx_, c.x0, c.y0);
    int16_t result = 1;
    const std::vector<double> ours = TangentPoints(ctx_, c.x1, c.y1, c.x2, c.y2, c.r, &result);
    ASSERT_EQ(result, VX_OK);
    Point end{};
    VX_CURRENTPOINT(ctx_, &end.x, &end.y);
    const double expected[] = {ours[0], ours[1], ours[2], ours[3], end.x, end.y};
    // Ghostscript computes in single precision, prints six digits and keeps its current
    // point on a grid of 1/256 device pixel.
    for (int k = 0; k < 6; ++k) {
      // The tangent points get a relative tolerance with a floor: 0.005 for a value of 100, but
      // 5e-5 for anything up to 1.
      const double tolerance = k < 4 ? 5e-5 * std::max(1.0, std::fabs(expected[k])) : 1.0 / 256;
      EXPECT_NEAR(expected[k], (*gs)[i * 6 + k], tolerance) << "number " << k;
    }
  }
}

}  // namespace
}  // namespace engine_test
