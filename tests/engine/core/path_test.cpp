/*
 * Checks how the engine stores the current path and gives it back. Path calls append elements in
 * device space to a store with a fixed limit: 13 bytes for a moveto or lineto, 37 for a curve, 1
 * for a closepath, with VX_CURRENTGSTACKPTR telling the bytes in use. The tests compare that
 * count, the elements read back and the current point, which returns in user space. An element
 * that does not fit is dropped whole and the path before it stays usable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace engine_test {
namespace {

using vx::kClosePath;
using vx::kCurveTo;
using vx::kLineTo;
using vx::kMoveTo;
using Kinds = std::vector<uint8_t>;

using Paths = EngineTest;

// The -999 values survive when there is no current point, because VX_CURRENTPOINT then writes
// nothing.
vx::Point CurrentPoint(int16_t ctx) {
  vx::Point p{-999, -999};
  VX_CURRENTPOINT(ctx, &p.x, &p.y);
  return p;
}

TEST_F(Paths, ConsecutiveMovetosCollapseIntoTheLast) {
  VX_MOVETO(ctx_, 1, 1);
  VX_MOVETO(ctx_, 2, 2);
  VX_LINETO(ctx_, 4, 4);
  EXPECT_EQ(kinds(), (Kinds{kMoveTo, kLineTo}));
  EXPECT_EQ(elements()[0].points[0], (vx::Point{2, 2}));
  // Two elements of 13: the second moveto took the place of the first and used no more room.
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), 26);
}

// The comparisons are exact, so no coordinate may lose a bit on its way into the store. The
// curve's last point (5, 6) is stored as (10, 24).
TEST_F(Paths, PointsAreStoredInDeviceSpaceWithoutLoss) {
  VX_SCALE(ctx_, 2, 4, nullptr);
  VX_MOVETO(ctx_, 1.0 / 3, 0.1);
  VX_CURVETO(ctx_, 1, 2, 3, 4, 5, 6);
  const std::vector<vx::PathElement> path = elements();
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0].points[0], (vx::Point{2.0 / 3, 0.4}));
  EXPECT_EQ(path[1].points[1], (vx::Point{6, 16}));
  EXPECT_EQ(path[1].points[2], (vx::Point{10, 24}));
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), 13 + 37);
  EXPECT_EQ(CurrentPoint(ctx_), (vx::Point{5, 6})) << "back in user space";
}

// Random elements until well past the store limit: whatever was kept reads back
// exactly, so no two reals of the store ever share a place.
TEST_F(Paths, TheStoreKeepsEveryRealOfAMixedPathExactly) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> value(-1000, 1000);
  std::vector<vx::PathElement> expected;
  for (int i = 0; i < 5000; ++i) {
    vx::PathElement e;
    e.kind = static_cast<uint8_t>(rng() % 4);
    for (int k = 0; k < vx::PointCount(e.kind); ++k) e.points[k] = {value(rng), value(rng)};
    const int32_t before = VX_CURRENTGSTACKPTR(ctx_);
    // Noted before the call, because a moveto that replaces another does not move the pointer, and
    // growth alone could not show that it was taken.
    const bool replaces = e.kind == kMoveTo && path().lastKind() == kMoveTo;
    const vx::Point* p = e.points;
    switch (e.kind) {
      case kMoveTo: VX_MOVETO(ctx_, p[0].x, p[0].y); break;
      case kLineTo: VX_LINETO(ctx_, p[0].x, p[0].y); break;
      case kCurveTo: VX_CURVETO(ctx_, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
      default: VX_CLOSEPATH(ctx_); break;
    }
    // Three outcomes are told apart: a replaced moveto changes the last expected element, a grown
    // store means a new one, and anything else was refused and is not expected back.
    if (replaces && path().currentPoint() == p[0])
      expected.back() = e;
    else if (VX_CURRENTGSTACKPTR(ctx_) > before)
      expected.push_back(e);
  }
  // Shows that the run came close enough to the limit for elements to be refused.
  EXPECT_GT(VX_CURRENTGSTACKPTR(ctx_), 32700);
  const std::vector<vx::PathElement> kept = elements();
  ASSERT_EQ(kept.size(), expected.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    ASSERT_EQ(kept[i].kind, expected[i].kind) << i;
    for (int k = 0; k < vx::PointCount(kept[i].kind); ++k) ASSERT_EQ(kept[i].points[k], expected[i].points[k]) << i;
  }
}

// 2520 x 13 = 32760, and one more point element would end at 32773. The closepath needs a single
// byte and goes back to the last moveto, the one of i = 2518.
TEST_F(Paths, AnEmptyLevelAccepts2520PointElementsAndDropsThe2521st) {
  for (int i = 0; i < 2520; ++i) {
    if (i % 2 == 0)
      VX_MOVETO(ctx_, i, 0);
    else
      VX_LINETO(ctx_, i, 1);
  }
  ASSERT_EQ(VX_CURRENTGSTACKPTR(ctx_), 32760);
  VX_MOVETO(ctx_, -1, -1);
  VX_LINETO(ctx_, -1, -1);
  VX_CURVETO(ctx_, 0, 0, 0, 0, -1, -1);
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), 32760);
  EXPECT_EQ(elements().size(), 2520u);
  EXPECT_EQ(CurrentPoint(ctx_), (vx::Point{2519, 1}));
  VX_CLOSEPATH(ctx_);
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), 32761) << "a closepath still fits";
  EXPECT_EQ(CurrentPoint(ctx_), (vx::Point{2518, 0}));
}

// The end of an element decides, not its start: at 32758 there is room to begin a curve or a
// lineto but not to finish either.
TEST_F(Paths, ACurveNeedsThirtySevenBytesBeforeTheLimit) {
  VX_MOVETO(ctx_, 0, 0);
  for (int i = 0; i < 882; ++i) VX_CURVETO(ctx_, 1, 1, 2, 2, 3, i);  // 13 + 882 × 37 = 32647
  ASSERT_EQ(VX_CURRENTGSTACKPTR(ctx_), 32647);
  VX_CURVETO(ctx_, 1, 1, 2, 2, 3, 3);  // 32684
  VX_CURVETO(ctx_, 1, 1, 2, 2, 3, 3);  // 32721
  VX_CURVETO(ctx_, 1, 1, 2, 2, 3, 3);  // 32758
  VX_CURVETO(ctx_, 1, 1, 2, 2, 3, 3);  // would end at 32795
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), 32758);
  VX_LINETO(ctx_, 9, 9);  // 32771: refused as well
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), 32758);
}

TEST_F(Paths, NothingIsDrawnFromNoCurrentPoint) {
  VX_LINETO(ctx_, 1, 1);
  VX_RLINETO(ctx_, 1, 1);
  VX_CURVETO(ctx_, 1, 1, 2, 2, 3, 3);
  VX_RCURVETO(ctx_, 1, 1, 2, 2, 3, 3);
  VX_CLOSEPATH(ctx_);
  EXPECT_TRUE(elements().empty());
  EXPECT_EQ(CurrentPoint(ctx_), (vx::Point{-999, -999})) << "nothing written";
}

// Without a current point the offset is taken as a position. After the lineto to (10, 10) the same
// call adds to it.
TEST_F(Paths, RelativeMovesStartAbsoluteOnAnEmptyPath) {
  VX_RMOVETO(ctx_, 5, 5);
  EXPECT_EQ(CurrentPoint(ctx_), (vx::Point{5, 5}));
  VX_LINETO(ctx_, 10, 10);
  VX_RMOVETO(ctx_, 5, 5);
  EXPECT_EQ(CurrentPoint(ctx_), (vx::Point{15, 15}));
}

// The replaced moveto makes (4, 5) the start of the subpath, so the last move ends at (4, 15).
// Counted from the lineto's end it would be (6, 15).
TEST_F(Paths, ARelativeMoveAfterAMoveIsRelativeAndReplacesIt) {
  VX_MOVETO(ctx_, 3, 4);
  VX_RMOVETO(ctx_, 1, 1);
  EXPECT_EQ(CurrentPoint(ctx_), (vx::Point{4, 5}));
  EXPECT_EQ(kinds(), Kinds{kMoveTo});
  VX_LINETO(ctx_, 6, 5);
  VX_CLOSEPATH(ctx_);
  VX_RMOVETO(ctx_, 0, 10);
  EXPECT_EQ(CurrentPoint(ctx_), (vx::Point{4, 15})) << "from the subpath start after a closepath";
}

TEST_F(Paths, RelativeSegmentsAreOffsetsInUserSpace) {
  VX_ROTATE(ctx_, 90, nullptr);
  VX_MOVETO(ctx_, 1, 2);
  VX_RLINETO(ctx_, 3, 0);
  const vx::Point p = CurrentPoint(ctx_);
  EXPECT_NEAR(p.x, 4, 1e-12);
  EXPECT_NEAR(p.y, 2, 1e-12);
  // The three offsets all count from the current point, user (4, 2), not from one another. The end
  // is therefore user (4, 3), stored as (-3, 4) because the rotation takes (x, y) to (-y, x).
  VX_RCURVETO(ctx_, 1, 0, 1, 1, 0, 1);
  const std::vector<vx::PathElement> path = elements();
  ASSERT_EQ(path.size(), 3u);
  EXPECT_NEAR(path[2].points[0].x, -2, 1e-12) << "user (5, 2) through the rotation";
  EXPECT_NEAR(path[2].points[0].y, 5, 1e-12);
  EXPECT_NEAR(path[2].points[2].x, -3, 1e-12);
  EXPECT_NEAR(path[2].points[2].y, 4, 1e-12);
}

// The second closepath in a row adds nothing, and the current point after a closepath is the start
// of the latest subpath, here (5, 5).
TEST_F(Paths, AClosePathReturnsToTheSubpathStartOnce) {
  VX_MOVETO(ctx_, 0, 0);
  VX_LINETO(ctx_, 1, 0);
  VX_CLOSEPATH(ctx_);
  VX_CLOSEPATH(ctx_);
  VX_MOVETO(ctx_, 5, 5);
  VX_LINETO(ctx_, 6, 6);
  VX_CLOSEPATH(ctx_);
  EXPECT_EQ(kinds(), (Kinds{kMoveTo, kLineTo, kClosePath, kMoveTo, kLineTo, kClosePath}));
  EXPECT_EQ(CurrentPoint(ctx_), (vx::Point{5, 5}));
  VX_LINETO(ctx_, 7, 5);
  EXPECT_EQ(kinds().back(), kLineTo) << "a lineto continues from the subpath start";
  VX_NEWPATH(ctx_);
  EXPECT_TRUE(elements().empty());
  EXPECT_EQ(VX_CURRENTGSTACKPTR(ctx_), 0);
}

// Turns the callbacks into one line of text: a letter, then each value in rounded hundredths, so
// 1.5 reads 150 and tiny errors of the inverse transformation vanish.
struct Recorder {
  std::string log;
  // The data pointer handed to VX_PATHFORALL must be a Recorder, since this cast cannot check it.
  static Recorder& Of(void* data) { return *static_cast<Recorder*>(data); }
  void add(const char* name, std::initializer_list<double> values) {
    log += name;
    for (double v : values) log += " " + std::to_string(static_cast<int>(std::lround(v * 100)));
    log += ";";
  }
};

void OnMove(int16_t, double x, double y, void* d) { Recorder::Of(d).add("m", {x, y}); }
void OnLine(int16_t, double x, double y, void* d) { Recorder::Of(d).add("l", {x, y}); }
void OnCurve(int16_t, double x1, double y1, double x2, double y2, double x3, double y3, void* d) {
  Recorder::Of(d).add("c", {x1, y1, x2, y2, x3, y3});
}
void OnClose(int16_t, void* d) { Recorder::Of(d).add("h", {}); }

TEST_F(Paths, PathForAllReportsUserCoordinates) {
  // An empty path must call nothing back.
  Recorder empty;
  VX_PATHFORALL(ctx_, OnMove, OnLine, OnCurve, OnClose, &empty);
  EXPECT_EQ(empty.log, "");

  VX_TRANSLATE(ctx_, 100, 50, nullptr);
  VX_SCALE(ctx_, 3, -2, nullptr);
  VX_MOVETO(ctx_, 1.5, 2);
  VX_LINETO(ctx_, 4, 5);
  VX_CURVETO(ctx_, 6, 7, -8, 9, 0.25, -1);
  VX_CLOSEPATH(ctx_);
  Recorder r;
  VX_PATHFORALL(ctx_, OnMove, OnLine, OnCurve, OnClose, &r);
  // The stored points are device points, so each is taken back through the CTM: user (1.5, 2) is
  // kept as (104.5, 46) and reported as 150 200.
  EXPECT_EQ(r.log, "m 150 200;l 400 500;c 600 700 -800 900 25 -100;h;");
}

}  // namespace
}  // namespace engine_test
