// Path measurement and the walk along the current path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/engine_fixture.h"

namespace engine_test {
namespace {

// Slack for lengths and coordinates that go through matrix arithmetic. Counts, levels and raw path
// bytes are compared exactly instead.
constexpr double kExact = 1e-9;

using PathDistance = EngineTest;
using PathWalk = EngineTest;

// Starts from -1, which no path can measure, so an output left unwritten cannot pass for the 0
// that AnEmptyPathMeasuresZero expects.
double Distance(int16_t ctx) {
  double length = -1;
  VX_PATHDISTANCE(ctx, &length);
  return length;
}

// Draws three sides only and stays open, so it measures 3 * side until the caller's VX_CLOSEPATH
// adds the fourth.
void Square(int16_t ctx, double x, double y, double side) {
  VX_MOVETO(ctx, x, y);
  VX_LINETO(ctx, x + side, y);
  VX_LINETO(ctx, x + side, y + side);
  VX_LINETO(ctx, x, y + side);
}

TEST_F(PathDistance, ClosesCountAndGapsBetweenSubpathsDoNot) {
  Square(ctx_, 0, 0, 10);
  EXPECT_NEAR(Distance(ctx_), 30, kExact) << "open square";
  VX_CLOSEPATH(ctx_);
  EXPECT_NEAR(Distance(ctx_), 40, kExact) << "closed square";
  VX_MOVETO(ctx_, 100, 100);
  // The steps of 3 and 4 make a segment of exactly 5, so the total must be 40 + 5.
  VX_LINETO(ctx_, 103, 104);
  EXPECT_NEAR(Distance(ctx_), 45, kExact) << "a second subpath 100 units away adds its own 5";
}

TEST_F(PathDistance, AnEmptyPathMeasuresZero) {
  EXPECT_EQ(Distance(ctx_), 0);
  VX_MOVETO(ctx_, 5, 5);
  EXPECT_EQ(Distance(ctx_), 0) << "a lone moveto";
  VX_LINETO(ctx_, 5, 5);
  EXPECT_EQ(Distance(ctx_), 0) << "a segment of no length adds nothing";
}

TEST_F(PathDistance, LengthsAreInTheCurrentUserSpace) {
  // At scale 4 the closed square is 160 device units round, which reads as 160 / 4 = 40. The
  // second scale makes one user unit 8 device units, so the untouched path reads 160 / 8 = 20.
  VX_SCALE(ctx_, 4, 4, nullptr);
  Square(ctx_, 0, 0, 10);
  VX_CLOSEPATH(ctx_);
  EXPECT_NEAR(Distance(ctx_), 40, kExact);
  VX_SCALE(ctx_, 2, 2, nullptr);
  EXPECT_NEAR(Distance(ctx_), 20, kExact) << "the same device path measured in a space twice as coarse";
}

TEST_F(PathDistance, CurvesAreMeasuredAsTheyAreFlattened) {
  VX_SETFLAT(ctx_, 0.5);
  // The arc begins at (150, 100) too, so any line joining this point to it has no length and
  // cannot disturb the sum.
  VX_MOVETO(ctx_, 150, 100);
  VX_ARC(ctx_, 100, 100, 50, 0, 180);
  const double curved = Distance(ctx_);
  // The tolerance covers the difference between the chords and the true half circle, about 157.08
  // long.
  EXPECT_NEAR(curved, 50 * M_PI, 0.05) << "a half circle of radius 50";
  VX_FLATTENPATH(ctx_);
  // Far tighter than the check against the true arc: after flattening, the same chords must be
  // summed again, so only the last few bits may differ.
  EXPECT_DOUBLE_EQ(Distance(ctx_), curved) << "flattening and measuring share one subdivision";
}

TEST_F(PathDistance, ThePathIsLeftAsItWas) {
  VX_MOVETO(ctx_, 0, 0);
  VX_CURVETO(ctx_, 10, 40, 60, 40, 100, 0);
  VX_CLOSEPATH(ctx_);
  const auto before = elements();
  const uint8_t level = context().Level;
  Distance(ctx_);
  const auto after = elements();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].kind, before[i].kind);
    // Comparing bytes catches even a point that was converted to user space and back and returned
    // with a rounding error.
    EXPECT_EQ(std::memcmp(after[i].points, before[i].points, sizeof before[i].points), 0);
  }
  // A save made for measuring must have been undone by the time the call returns.
  EXPECT_EQ(context().Level, level);
}

// What the walk's client saw at one call.
struct Call {
  double distance, angle, x, y;
  vx::Point origin, xAxis;  // device images of the client's (0, 0) and (1, 0)
  uint8_t level;
  bool hasCurrentPoint;
};

// A client that records each call and raises the distance by step, until it has
// been called limit times.
struct Recorder {
  double step = 5;
  // High enough never to be reached here, so by default a walk ends because the target runs past
  // the path.
  int limit = 1 << 30;
  std::vector<Call> calls;

  // Static because the walk takes a plain function pointer; walk() passes the Recorder's address
  // through data, so the object must outlive the call.
  static void Walk(int16_t ctx, double* distance, int16_t* goOn, double angle, double x, double y, intptr_t data) {
    auto& self = *reinterpret_cast<Recorder*>(data);
    // The distance is copied before it is raised below, so distances() lists the targets as they
    // were served.
    Call call{*distance, angle, x, y, {}, {}, 0, false};
    // Both points go through the matrix in force during the callback. Their difference shows the
    // direction and the scale of the client's x axis, which the angle argument alone would not
    // prove.
    VX_TRANSFORM(ctx, 0, 0, &call.origin.x, &call.origin.y, nullptr);
    VX_TRANSFORM(ctx, 1, 0, &call.xAxis.x, &call.xAxis.y, nullptr);
    const auto* c = static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx));
    call.level = c->Level;
    call.hasCurrentPoint = c->current().hasCurrentPoint();
    self.calls.push_back(call);
    *distance += self.step;
    // The current call is already recorded, so limit counts it: with limit 1 the first call is
    // also the last. goOn is otherwise left as it came in.
    if (static_cast<int>(self.calls.size()) >= self.limit) *goOn = 0;
  }

  void walk(int16_t ctx, double from, int16_t transform = 1) {
    VX_TANGENTATPTINPATH(ctx, from, transform, Walk, reinterpret_cast<intptr_t>(this));
  }
  std::vector<double> distances() const {
    std::vector<double> out;
    for (const Call& c : calls) out.push_back(c.distance);
    return out;
  }
};

TEST_F(PathWalk, ARaiseOfFiveAlongTwelveUnitsServesZeroFiveAndTen) {
  VX_MOVETO(ctx_, 10, 20);
  VX_LINETO(ctx_, 22, 20);
  Recorder r;
  r.walk(ctx_, 0);
  // The next target, 15, lies beyond the 12 units and ends the walk without a call.
  EXPECT_EQ(r.distances(), (std::vector<double>{0, 5, 10}));
  ASSERT_EQ(r.calls.size(), 3u);
  EXPECT_NEAR(r.calls[0].x, 10, kExact) << "distance 0 is the path's start";
  EXPECT_NEAR(r.calls[0].y, 20, kExact);
  EXPECT_NEAR(r.calls[2].x, 20, kExact);
}

TEST_F(PathWalk, AnglesFollowTheSegmentsDirection) {
  struct Case {
    double dx, dy, angle;
  };
  // Angles are expected in 0 to 360, so straight down is 270 and not the -90 that atan2 gives. The
  // last case rises by 10 times the square root of 3 over 10, which is 60 degrees.
  const Case cases[] = {{10, 0, 0},      {0, 10, 90},      {-10, 0, 180},    {0, -10, 270},
                        {10, 10, 45},    {-10, 10, 135},   {-10, -10, 225},  {10, -10, 315},
                        {10, 17.32050807568877, 60}};
  for (const Case& c : cases) {
    VX_NEWPATH(ctx_);
    VX_MOVETO(ctx_, 50, 50);
    VX_RLINETO(ctx_, c.dx, c.dy);
    Recorder r;
    // One call at the start is enough, since each path has a single segment and so a single
    // direction.
    r.limit = 1;
    r.walk(ctx_, 0);
    ASSERT_EQ(r.calls.size(), 1u) << c.dx << " " << c.dy;
    EXPECT_NEAR(r.calls[0].angle, c.angle, 1e-9) << c.dx << " " << c.dy;
  }
}

TEST_F(PathWalk, TheClientDrawsAtThePathPointWithItsXAxisAlongThePath) {
  // Translating before scaling leaves the offset unscaled: a user point (x, y) lands on (100 + 2x,
  // 50 + 2y), so (0, 7) becomes (100, 64).
  VX_TRANSLATE(ctx_, 100, 50, nullptr);
  VX_SCALE(ctx_, 2, 2, nullptr);
  VX_MOVETO(ctx_, 0, 0);
  VX_LINETO(ctx_, 0, 10);
  VX_LINETO(ctx_, -10, 10);
  Recorder r;
  // Over 20 units this serves 0, 7 and 14: one call at the start, one inside the first segment and
  // one past the corner.
  r.step = 7;
  r.walk(ctx_, 0);
  ASSERT_EQ(r.calls.size(), 3u);
  const Call& up = r.calls[1];  // 7 along the upward segment
  EXPECT_NEAR(up.x, 0, kExact);
  EXPECT_NEAR(up.y, 7, kExact);
  EXPECT_NEAR(up.angle, 90, kExact);
  EXPECT_NEAR(up.origin.x, 100, kExact) << "the point in device space";
  EXPECT_NEAR(up.origin.y, 64, kExact);
  EXPECT_NEAR(up.xAxis.x - up.origin.x, 0, kExact) << "x axis turned up the path, caller's scale kept";
  EXPECT_NEAR(up.xAxis.y - up.origin.y, 2, kExact);
  const Call& left = r.calls[2];  // 14: 4 along the leftward segment
  EXPECT_NEAR(left.x, -4, kExact);
  EXPECT_NEAR(left.y, 10, kExact);
  EXPECT_NEAR(left.xAxis.x - left.origin.x, -2, kExact);
}

TEST_F(PathWalk, WithoutTransformTheClientGetsTheCallersMatrix) {
  VX_SCALE(ctx_, 3, 3, nullptr);
  VX_MOVETO(ctx_, 0, 0);
  VX_LINETO(ctx_, 0, 10);
  Recorder r;
  r.limit = 2;
  // Starts at 2 and steps by 5, so the second call is at 7. The point still arrives as arguments,
  // but the origin stays at the caller's (0, 0) and the x axis keeps the length 3.
  r.walk(ctx_, 2, 0);
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_NEAR(r.calls[1].y, 7, kExact);
  EXPECT_NEAR(r.calls[1].origin.x, 0, kExact);
  EXPECT_NEAR(r.calls[1].origin.y, 0, kExact);
  EXPECT_NEAR(r.calls[1].xAxis.x, 3, kExact);
}

TEST_F(PathWalk, TheClientRunsOneLevelUpWithAnEmptyPath) {
  // Raises the caller to level 2, so the client's 3 is shown to be relative to the caller and not
  // a fixed number.
  ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  Square(ctx_, 0, 0, 10);
  Recorder r;
  r.walk(ctx_, 0);
  ASSERT_FALSE(r.calls.empty());
  for (const Call& c : r.calls) {
    EXPECT_EQ(c.level, 3);
    EXPECT_FALSE(c.hasCurrentPoint);
  }
  EXPECT_EQ(context().Level, 2);
}

// From the origin along the x axis.
void AlongX(int16_t ctx, double length) {
  VX_MOVETO(ctx, 0, 0);
  VX_LINETO(ctx, length, 0);
}

// Along the x axis, then up.
void Corner(int16_t ctx, double side) {
  AlongX(ctx, side);
  VX_LINETO(ctx, side, side);
}

TEST_F(PathWalk, TargetsAtSegmentEndsAndAtThePathsEnd) {
  Corner(ctx_, 10);
  Recorder r;
  r.step = 10;
  // The first target, 10, is both the end of the first segment and the start of the second. The
  // next one, 20, equals the whole length.
  r.walk(ctx_, 10);
  ASSERT_EQ(r.calls.size(), 1u) << "20, the very end of the path, is not served";
  EXPECT_NEAR(r.calls[0].x, 10, kExact);
  EXPECT_NEAR(r.calls[0].y, 0, kExact);
  EXPECT_EQ(r.calls[0].angle, 90) << "the end of a segment is served at the start of the next";
}

TEST_F(PathWalk, SubpathGapsAndClosesAreWalkedAsTheyAreMeasured) {
  AlongX(ctx_, 10);
  Square(ctx_, 100, 100, 10);
  VX_CLOSEPATH(ctx_);
  Recorder r;
  r.step = 30;
  // The line takes 10 units and the square 40. Target 45 therefore lies 35 into the square: three
  // sides of 10, then 5 down the side that only VX_CLOSEPATH drew. The next target, 75, is past
  // the total of 50.
  r.walk(ctx_, 15);
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_NEAR(r.calls[0].x, 105, kExact) << "15: 5 into the square, the gap adds nothing";
  EXPECT_NEAR(r.calls[0].y, 100, kExact);
  EXPECT_NEAR(r.calls[1].x, 100, kExact) << "45: 5 down the closing side";
  EXPECT_NEAR(r.calls[1].y, 105, kExact);
  EXPECT_EQ(r.calls[1].angle, 270);
}

TEST_F(PathWalk, AZeroLengthSegmentIsServedWithDirectionZero) {
  VX_MOVETO(ctx_, 5, 5);
  VX_LINETO(ctx_, 5, 5);
  Recorder r;
  // Here 0 is the path's start and its end at once, yet it is served, unlike the end of a path
  // that has length.
  r.walk(ctx_, 0);
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0].angle, 0);
  EXPECT_EQ(r.calls[0].x, 5);
  EXPECT_EQ(r.calls[0].y, 5);
}

TEST_F(PathWalk, NothingIsCalledWithoutACurrentPoint) {
  Recorder r;
  r.walk(ctx_, 0);
  EXPECT_TRUE(r.calls.empty());
}

TEST_F(PathWalk, ClearingGoOnEndsTheWalk) {
  Corner(ctx_, 100);
  Recorder r;
  r.step = 1;
  r.limit = 3;
  // The path is 200 long, so without the cleared flag a step of 1 would give 200 calls.
  r.walk(ctx_, 0);
  EXPECT_EQ(r.calls.size(), 3u);
}

TEST_F(PathWalk, TheCallersPathMatrixAndLevelAreKept) {
  // A turn of 30 degrees fills the matrix with inexact values, so undoing the walk's changes by
  // arithmetic instead of restoring the saved matrix would probably show in the memcmp below.
  VX_ROTATE(ctx_, 30, nullptr);
  VX_MOVETO(ctx_, 0, 0);
  VX_CURVETO(ctx_, 10, 40, 60, 40, 100, 0);
  VX_CLOSEPATH(ctx_);
  const auto before = elements();
  // A copy, not a reference: it has to hold the state from before the walk, while g below reads
  // the live one.
  const vx::GState saved = gstate();
  const vx::PathMark mark = path().mark();
  Recorder r;
  r.walk(ctx_, 0);
  // The curve is longer than its chord of 100 and the closing line adds 100 more, so at steps of 5
  // the targets 0 to 200 alone make 41 calls.
  EXPECT_GT(r.calls.size(), 40u);
  const auto after = elements();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].kind, before[i].kind);
    EXPECT_EQ(std::memcmp(after[i].points, before[i].points, sizeof before[i].points), 0);
  }
  const vx::GState& g = gstate();
  EXPECT_EQ(context().Level, 1);
  EXPECT_EQ(path().mark(), mark);
  EXPECT_EQ(std::memcmp(&g.CTM, &saved.CTM, sizeof g.CTM), 0);
}

// A client that does not move the target on: the walk ends on its own.
void Stuck(int16_t, double* distance, int16_t*, double, double, double, intptr_t data) {
  // Counts the call, then lowers the target a little, so it would never reach the end of the path
  // and goOn is never cleared.
  ++*reinterpret_cast<int*>(data);
  *distance -= 1e-9;
}

TEST_F(PathWalk, AClientThatMakesNoProgressCannotHoldTheWalk) {
  AlongX(ctx_, 100);
  int calls = 0;
  VX_TANGENTATPTINPATH(ctx_, 50, 1, Stuck, reinterpret_cast<intptr_t>(&calls));
  // The walk gives up after 1000 calls without progress and must still restore the level it
  // raised.
  EXPECT_EQ(calls, 1000);
  EXPECT_EQ(context().Level, 1);
}

// Serves several characters at one point (zero widths) before it moves on.
void ZeroWidthsFirst(int16_t, double* distance, int16_t* goOn, double, double, double, intptr_t data) {
  auto& points = *reinterpret_cast<std::vector<double>*>(data);
  points.push_back(*distance);
  // Three calls of every four leave the target where it is, so a single call without progress must
  // not end the walk.
  if (points.size() % 4 == 0) *distance += 10;
  if (points.size() == 12) *goOn = 0;
}

TEST_F(PathWalk, CallsWithoutProgressAmongOthersAreServed) {
  AlongX(ctx_, 100);
  std::vector<double> points;
  VX_TANGENTATPTINPATH(ctx_, 0, 1, ZeroWidthsFirst, reinterpret_cast<intptr_t>(&points));
  EXPECT_EQ(points, (std::vector<double>{0, 0, 0, 0, 10, 10, 10, 10, 20, 20, 20, 20}));
}

// Builds a box on levels of its own at every call and leaves one of them unrestored.
void Drawer(int16_t ctx, double* distance, int16_t*, double, double, double, intptr_t data) {
  ++*reinterpret_cast<int*>(data);
  // A failed save returns from here before the distance is raised. Levels that piled up from call
  // to call would soon hit the limit, so the walk has to drop the one left over each time.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(VX_GSAVE(ctx), VX_OK);
  Square(ctx, -2, -2, 4);
  VX_CLOSEPATH(ctx);
  VX_GRESTORE(ctx);
  VX_GRESTORE(ctx);
  *distance += 1;
}

TEST_F(PathWalk, LongPathsAndClientsThatSaveAreWalkedToTheEnd) {
  // 2,000 linetos fill more than half the path store: a plain save of this path fails.
  VX_MOVETO(ctx_, 0, 0);
  for (int i = 1; i <= 2000; ++i) VX_LINETO(ctx_, i, 0);
  ASSERT_GT(VX_CURRENTGSTACKPTR(ctx_), vx::kStoreBytes / 2);
  ASSERT_EQ(VX_GSAVE(ctx_), VX_ERR_LIMIT);
  const int32_t end = VX_CURRENTGSTACKPTR(ctx_);
  int calls = 0;
  // Targets run from 0.5 to 1999.5, which makes 2000 calls. They still get a level of their own
  // although the VX_GSAVE above failed, so the walk cannot depend on copying this path.
  VX_TANGENTATPTINPATH(ctx_, 0.5, 1, Drawer, reinterpret_cast<intptr_t>(&calls));
  EXPECT_EQ(calls, 2000);
  EXPECT_EQ(context().Level, 1);
  // The store must end where it did before, with nothing left behind by the walk or by its client.
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), end);
  EXPECT_NEAR(Distance(ctx_), 2000, 1e-6);
}

TEST_F(PathWalk, ThousandsOfFlattenedSegmentsAreWalked) {
  // 600 curves at flatness 0.5 become 120,000 segments.
  VX_SETFLAT(ctx_, 0.5);
  VX_SETINCREMENT(ctx_, 0);
  VX_MOVETO(ctx_, 0, 0);
  for (int i = 0; i < 600; ++i) VX_RCURVETO(ctx_, 0, 10, 10, 10, 10, 0);
  const double length = Distance(ctx_);
  int calls = 0;
  VX_TANGENTATPTINPATH(ctx_, 0.5, 1, Drawer, reinterpret_cast<intptr_t>(&calls));
  // Counts the targets 0.5, 1.5 and so on that lie before the end. A length of 2000 would give
  // ceil(1999.5) = 2000, as in the test above.
  EXPECT_EQ(calls, static_cast<int>(std::ceil(length - 0.5)));
  EXPECT_EQ(context().Level, 1);
}

TEST_F(PathWalk, NoClientIsCalledWhenNoLevelIsLeft) {
  while (context().Level < vx::kMaxLevels) ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  // Built after the saves, at the top level, so the walk has a path to follow and only the level
  // for its client is lacking.
  AlongX(ctx_, 10);
  Recorder r;
  r.walk(ctx_, 0);
  EXPECT_TRUE(r.calls.empty());
  EXPECT_EQ(context().Level, vx::kMaxLevels);
  EXPECT_NEAR(Distance(ctx_), 10, kExact) << "the path is back";
}

void Quitter(int16_t ctx, double* distance, int16_t*, double, double, double, intptr_t data) {
  // VX_QUIT gets a local copy of the handle, so the test's ctx_ keeps its value and can be looked
  // up afterwards. The distance is still raised, so a walk that missed the quit would go on to 1.
  int16_t handle = ctx;
  VX_QUIT(&handle);
  *reinterpret_cast<int*>(data) += 1;
  *distance += 1;
}

TEST_F(PathWalk, AClientThatQuitsTheContextEndsTheWalk) {
  AlongX(ctx_, 10);
  int calls = 0;
  VX_TANGENTATPTINPATH(ctx_, 0, 1, Quitter, reinterpret_cast<intptr_t>(&calls));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(VX_GETBACKDOOR(ctx_), nullptr);
  // The handle no longer names a context, so it must not be used again.
  ctx_ = 0;
}

}  // namespace
}  // namespace engine_test
