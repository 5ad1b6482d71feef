// Path marks drawn and erased by inversion, and the geometric operations on paths.
#include <gtest/gtest.h>

#include <cmath>

#include "plat/gdi.h"
#include "document/document.h"
#include "render/marks.h"
#include "render/object_render.h"
#include "render/path_transforms.h"
#include "test_objects.h"
#include "vxcore.h"

namespace editor {
namespace {

using testing::Polyline;

// Gives each test an engine context of its own. VX_START fills ctx_ and returns 0 on success, and
// TearDown hands the same context back to VX_QUIT.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(VX_START(&ctx_), 0); }
  void TearDown() override { VX_QUIT(&ctx_); }
  int16_t ctx_ = 0;
};

class Marks : public EngineTest {
 protected:
  // The base SetUp comes first because SetUpPageDevice and RenderObject both need the started
  // ctx_. At 72 dpi one page point is one pixel, so the 80 by 60 bitmap is a page of 80 by 60
  // points and the tests can turn page positions into pixels by hand.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(bitmap_.ready());
    const Matrix view = SetUpPageDevice(ctx_, bitmap_.size(), 72);
    setup_.view = view;
    // Something under the marks, so that inverting it shows.
    RenderObject(RenderTarget{ctx_, bitmap_.dc()}, testing::Filled(testing::Circle({40, 30}, 20), 1, 0, 0, 2),
                 nullptr);
  }
  PageBitmap bitmap_{BitmapSize{80, 60}};
  MarkSetup setup_;
};

bool SamePixels(const plat::Surface& a, const plat::Surface& b) { return a.pixels == b.pixels; }

TEST_F(Marks, ErasingTwiceLeavesTheBitmapIdentical) {
  const RenderTarget target{ctx_, bitmap_.dc()};
  const PathBlock path = testing::Curve({5, 5}, {20, 70}, {60, -10}, {75, 55});
  const auto before = bitmap_.pixels();
  EraseDrawPathMarks(target, path, setup_);
  const auto marked = bitmap_.pixels();
  EraseDrawPathMarks(target, path, setup_);
  const auto after = bitmap_.pixels();
  EXPECT_FALSE(SamePixels(*before, *marked));
  EXPECT_TRUE(SamePixels(*before, *after));
  // R2_NOT inverts the destination pixels, so a second identical drawing cancels the first. This
  // pair must end on the same picture as the two EraseDrawPathMarks calls above.
  DrawPathMarks(target, path, setup_, plat::R2_NOT);
  DrawPathMarks(target, path, setup_, plat::R2_NOT);
  EXPECT_TRUE(SamePixels(*before, *bitmap_.pixels()));
}

TEST_F(Marks, AMarkIsAOnePixelRingAroundThePoint) {
  const auto before = bitmap_.pixels();
  // Page y grows upwards and bitmap rows grow downwards: 60 rows minus y 50 gives row 10.
  MarkPoint(RenderTarget{ctx_, bitmap_.dc()}, setup_, Point{10, 50});  // device (10, 10)
  const auto after = bitmap_.pixels();
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      // The larger of the two distances equals 2 just on the outline of a 5 by 5 square, which is
      // 16 pixels. The 3 by 3 inside it and the outer rim of the 7 by 7 window must keep their old
      // values.
      const bool ring = std::max(std::abs(dx), std::abs(dy)) == 2;
      EXPECT_EQ(before->at(10 + dx, 10 + dy) != after->at(10 + dx, 10 + dy), ring) << dx << "," << dy;
    }
}

TEST_F(Marks, HandleMarksInvertThreeByThreeAndCountTheHandles) {
  const auto before = bitmap_.pixels();
  const Point handles[] = {{10, 50}, {60, 20}};
  EXPECT_EQ(DrawHandleMarks(RenderTarget{ctx_, bitmap_.dc()}, setup_, handles), 2);
  const auto after = bitmap_.pixels();
  // (11, 11) is a corner of the 3 by 3 block around (10, 10), and (12, 10) is the first pixel
  // beyond its edge. The second handle at page (60, 20) lands on row 60 - 20 = 40.
  EXPECT_NE(before->at(11, 11), after->at(11, 11));
  EXPECT_EQ(before->at(12, 10), after->at(12, 10));
  EXPECT_NE(before->at(60, 40), after->at(60, 40));
  EXPECT_EQ(DrawHandleMarks(RenderTarget{ctx_, bitmap_.dc()}, setup_, {}), 0);
}

// A positive angle turns counterclockwise about the origin: (1, 0) goes to (0, 1) and (0, 1) goes
// to (-1, 0). The tolerance absorbs the cosine of 90 degrees not being exactly zero in floating
// point.
TEST(PathTransforms, RotationByNinetyMapsXOntoY) {
  PathBlock path = Polyline({{1, 0}, {0, 1}}, false);
  RotatePath(path, 90, WholePath(path));
  EXPECT_NEAR(path.segment(1).p1.x, 0, 1e-12);
  EXPECT_NEAR(path.segment(1).p1.y, 1, 1e-12);
  EXPECT_NEAR(path.segment(2).p1.x, -1, 1e-12);
  EXPECT_NEAR(path.segment(2).p1.y, 0, 1e-12);
}

TEST(PathTransforms, PointWiseOperationsOnEveryStoredPointOfTheScope) {
  struct Case {
    const char* name;
    void (*apply)(PathBlock&, PathScope);
    Point from, to;
  };
  // Expected values by hand: translate gives (1 + 3, 2 - 2), scale gives (1 * 2, 2 * -3), skew x
  // adds y * tan 45 to x, so 1 + 2 = 3, and skew y adds x * tan 45 to y, so 1 + 2 = 3.
  const Case cases[] = {
      {"translate", [](PathBlock& p, PathScope s) { TranslatePath(p, 3, -2, s); }, {1, 2}, {4, 0}},
      {"scale", [](PathBlock& p, PathScope s) { ScalePath(p, 2, -3, s); }, {1, 2}, {2, -6}},
      {"skew x", [](PathBlock& p, PathScope s) { SkewPathX(p, 45, s); }, {1, 2}, {3, 2}},
      {"skew y", [](PathBlock& p, PathScope s) { SkewPathY(p, 45, s); }, {2, 1}, {2, 3}},
  };
  for (const Case& c : cases) {
    // The four points of the curve coincide, so one expected value serves for the moveto, both
    // control points and the end point.
    PathBlock path = testing::Curve(c.from, c.from, c.from, c.from);
    c.apply(path, WholePath(path));
    for (const Point& p : {path.segment(2).p1, path.segment(2).p2, path.segment(2).p3, path.segment(1).p1}) {
      EXPECT_NEAR(p.x, c.to.x, 1e-12) << c.name;
      EXPECT_NEAR(p.y, c.to.y, 1e-12) << c.name;
    }
  }
}

TEST(PathTransforms, ASubPathScopeLeavesTheOtherSubPathsAlone) {
  ObjectRecord object;
  object.path = Polyline({{0, 0}, {1, 0}, {1, 1}}, true);  // segments 1..4
  object.path.segment(5) = {{5, 5}, {}, {}, kMoveTo};
  object.path.segment(6) = {{6, 5}, {}, {}, kLineTo};
  // Writing through segment() does not raise the count, so it is set by hand to take in the second
  // sub-path.
  object.path.count = 6;
  DocumentState doc;
  ASSERT_TRUE(StartDocument(doc));
  ASSERT_TRUE(AddObject(doc, object));
  // Any segment of a sub-path leads to its whole range: 2 lies in 1..4, whose last entry is the
  // closepath, and 6 lies in 5..6.
  const PathScope first = SubPathScope(ComputeSubPathInfo(doc, 2)), second = SubPathScope(ComputeSubPathInfo(doc, 6));
  EXPECT_EQ(first.first, 1);
  EXPECT_EQ(first.last, 4);
  EXPECT_EQ(second.first, 5);
  EXPECT_EQ(second.last, 6);
  EndDocument(doc);
  PathBlock& path = object.path;
  TranslatePath(path, 10, 0, second);
  EXPECT_EQ(path.segment(2).p1.x, 1);
  EXPECT_EQ(path.segment(5).p1.x, 15);
  EXPECT_EQ(path.segment(6).p1.x, 16);
  RotatePath(path, 180, SubPathScope(SubPathInfo{}));  // no sub-path: nothing moves
  EXPECT_EQ(path.segment(6).p1.x, 16);
}

TEST(PathTransforms, PointBoundsIncludeControlPoints) {
  const PathBlock path = testing::Curve({0, 0}, {-5, 10}, {20, -7}, {10, 3});
  // The control points set all four limits here: -5 and 10 come from the first, 20 and -7 from the
  // second. The curve itself does not reach that far.
  const PointBounds b = PathPointBounds(path, WholePath(path));
  EXPECT_EQ(b.minX, -5);
  EXPECT_EQ(b.minY, -7);
  EXPECT_EQ(b.maxX, 20);
  EXPECT_EQ(b.maxY, 10);
  EXPECT_TRUE(PathPointBounds(path, PathScope{}).empty);
}

using BoxFrameTest = EngineTest;

TEST_F(BoxFrameTest, CornersAreLaidOutInPageSpaceWhateverTheCurrentMatrix) {
  PathBlock square = testing::Square({0, 0}, 1, 1, 0);
  square.frame.width = 10, square.frame.height = 5;
  VX_SCALE(ctx_, 3, -7, nullptr);  // an export's or a preview's matrix, not the view
  VX_ROTATE(ctx_, 33, nullptr);
  // The 10 by 5 frame scaled by 2 and 3 becomes 20 by 15. Turned by 90 degrees, (x, y) goes to
  // (-y, x): B from (0, 15) to (-15, 0), C from (20, 15) to (-15, 20), D from (20, 0) to (0, 20),
  // each then added to (100, 50).
  ApplyBoxFrame(ctx_, square, 100, 50, 2, 3, 0, 0, 90);
  const Point expected[] = {{100, 50}, {85, 50}, {85, 70}, {100, 70}};  // A, B, C, D
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(square.segment(i + 1).p1.x, expected[i].x, 1e-9) << i;
    EXPECT_NEAR(square.segment(i + 1).p1.y, expected[i].y, 1e-9) << i;
  }
  EXPECT_EQ(square.frame.origin, (Point{100, 50}));
  EXPECT_EQ(square.frame.width, 20);
  EXPECT_EQ(square.frame.height, 15);
  EXPECT_EQ(square.frame.rotation, 90);
  EXPECT_EQ(square.segment(5).kind, kClosePath);
}

TEST_F(BoxFrameTest, SkewsFollowTheFrameOrder) {
  PathBlock square = testing::Square({0, 0}, 1, 1, 0);
  // Scaling comes before the skew. In the other order (1, 1) would go to (2, 1) and then to (8,
  // 2), so x = 6 tells the two apart.
  ApplyBoxFrame(ctx_, square, 0, 0, 4, 2, 45, 0, 0);
  EXPECT_NEAR(square.segment(3).p1.x, 6, 1e-9);  // (1, 1) -> (4 + 2, 2)
  EXPECT_NEAR(square.segment(3).p1.y, 2, 1e-9);
  EXPECT_EQ(square.frame.skewX, 45);
}

TEST_F(BoxFrameTest, APathWithoutAFrameIsLeftAlone) {
  PathBlock path = Polyline({{1, 1}, {2, 2}}, false);
  const PathBlock before = path;
  ApplyBoxFrame(ctx_, path, 5, 5, 2, 2, 0, 0, 0);
  EXPECT_TRUE(SamePath(path, before));
}

}  // namespace
}  // namespace editor
