// Handles, sub-path analysis, direct selection and the hit tests on object points.
#include "document/selection.h"

#include <gtest/gtest.h>

#include "document_fixture.h"

namespace editor::testing {
namespace {

// Segment numbers start at 1. The count is raised before each write, so a new record has to start
// with a count of zero, and it ends as the number of the last segment filled.
ObjectRecord PathOf(std::initializer_list<PathSegment> segments) {
  ObjectRecord object;
  object.path.kind = kPlainPath;
  for (const PathSegment& s : segments) object.path.segment(++object.path.count) = s;
  return object;
}

// M a, C b c d, L e, Z, M f, L g, C h i j
ObjectRecord Mixed() {
  return PathOf({MakeSegment(kMoveTo, {0, 0}), MakeSegment(kCurveTo, {1, 1}, {2, 2}, {3, 0}), MakeSegment(kLineTo, {4, -1}),
                 MakeSegment(kClosePath), MakeSegment(kMoveTo, {10, 0}), MakeSegment(kLineTo, {11, 0}),
                 MakeSegment(kCurveTo, {12, 1}, {13, 1}, {14, 0})});
}

// segment and point are the selection to set, both counted from 1. handles lists the expected
// points in drawing order, and shown is the number of the segment they should belong to, which
// need not be the selected one.
struct HandleCase {
  const char* name;
  int32_t segment, point;
  std::vector<Point> handles;
  int32_t shown;
};

class Handles : public DocumentTest, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(Handles, FollowTheSelectedSegmentAndPoint) {
  Add(Mixed());
  doc.selection.segment = GetParam().segment;
  doc.selection.point = GetParam().point;
  ComputeHandles(doc);
  // Entries beyond handleCount are not part of the result, so just the used front is copied.
  // Comparing vectors then checks the number of handles as well as their places and order.
  const std::vector<Point> handles(doc.selection.handles.begin(),
                                   doc.selection.handles.begin() + doc.selection.handleCount);
  EXPECT_EQ(handles, GetParam().handles);
  EXPECT_EQ(doc.selection.shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Handles,
    ::testing::Values(
        HandleCase{"MoveToBeforeACurve", 1, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 0}}, 2},
        HandleCase{"CurveControlPoint", 2, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 0}}, 2},
        HandleCase{"CurveEndBeforeALine", 2, 3, {{3, 0}, {4, -1}}, 3},
        HandleCase{"LineBeforeAClosepath", 3, 1, {{4, -1}, {0, 0}}, 4},
        HandleCase{"MoveToBeforeALine", 5, 1, {{10, 0}, {11, 0}}, 6},
        HandleCase{"LineBeforeACurve", 6, 1, {{11, 0}, {12, 1}, {13, 1}, {14, 0}}, 7},
        HandleCase{"LastCurve", 7, 3, {{11, 0}, {12, 1}, {13, 1}, {14, 0}}, 7}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DocumentTest, HandlesOfALastLineAndOfASelectionOutsideThePath) {
  Add(LineObject(1, 2, 3, 4));
  doc.selection.segment = 2;
  ComputeHandles(doc);
  // The last line has no successor to show, so it shows itself, from the moveto's point to its own
  // end.
  EXPECT_EQ(doc.selection.handleCount, 2);
  EXPECT_EQ(doc.selection.handles[0], (Point{1, 2}));
  EXPECT_EQ(doc.selection.shown, 2);
  // A moveto draws nothing, so selecting it shows the line that starts there: segment 2 again.
  doc.selection.segment = 1;
  ComputeHandles(doc);
  EXPECT_EQ(doc.selection.shown, 2);
  doc.selection.segment = 3;  // beyond the count: absent
  ComputeHandles(doc);
  EXPECT_EQ(doc.selection.handleCount, 0);
  // The call also writes the selection back to "none", so a stale number beyond the path does not
  // stay behind in the document.
  EXPECT_EQ(doc.selection.segment, 0);
}

TEST_F(DocumentTest, AMoveToThatEndsThePathShowsOnlyItself) {
  ObjectRecord object = PathOf({MakeSegment(kMoveTo, {0, 0}), MakeSegment(kLineTo, {1, 0}), MakeSegment(kMoveTo, {5, 5})});
  Add(object);
  // A selected moveto normally shows the segment after it, as in the table above. Here that would
  // be segment 4 of a path of three.
  doc.selection.segment = 3;
  ComputeHandles(doc);
  EXPECT_EQ(doc.selection.handleCount, 1);
  EXPECT_EQ(doc.selection.shown, 3) << "no segment 4 to show";
}

TEST_F(DocumentTest, SubPathInfoOfAClosedAndAnOpenSubPath) {
  Add(Mixed());
  // Segment 3 lies inside the sub-path. The answer has to reach back to the moveto at 1 and
  // forward to the closepath at 4.
  const SubPathInfo closed = ComputeSubPathInfo(doc, 3);
  EXPECT_EQ(closed.first, 1);
  EXPECT_EQ(closed.last, 4);
  EXPECT_EQ(closed.count, 4);
  EXPECT_TRUE(closed.closed);
  EXPECT_FALSE(closed.final);
  EXPECT_FALSE(closed.mayClose);
  EXPECT_FALSE(closed.mayMoveToTop) << "the path does not end with a closepath";
  EXPECT_TRUE(closed.mayWeld);
  const SubPathInfo open = ComputeSubPathInfo(doc, 7);
  EXPECT_EQ(open.first, 5);
  EXPECT_EQ(open.last, 7);
  EXPECT_TRUE(open.final);
  EXPECT_TRUE(open.mayClose);
  EXPECT_TRUE(open.mayWeld);
  EXPECT_FALSE(open.endsMeet);
}

TEST_F(DocumentTest, SubPathInfoOfAMoveToAtTheEndStaysInsideThePath) {
  Add(PathOf({MakeSegment(kMoveTo, {0, 0}), MakeSegment(kLineTo, {1, 0}), MakeSegment(kClosePath), MakeSegment(kMoveTo, {5, 5})}));
  // This moveto is a whole sub-path by itself, so first and last are the same number and the count
  // is 1. There is no segment 5 to look at.
  const SubPathInfo info = ComputeSubPathInfo(doc, 4);
  EXPECT_EQ(info.first, 4);
  EXPECT_EQ(info.last, 4);
  EXPECT_EQ(info.count, 1);
  EXPECT_TRUE(info.final);
  EXPECT_FALSE(info.mayWeld);
  const SubPathInfo first = ComputeSubPathInfo(doc, 2);
  EXPECT_TRUE(first.mayMoveToTop == false && first.closed && first.count == 3);
  // Numbers outside 1 to the path's count give an empty result, which callers can tell by a count
  // of 0.
  EXPECT_EQ(ComputeSubPathInfo(doc, 5).count, 0) << "beyond the count";
  EXPECT_EQ(ComputeSubPathInfo(doc, 0).count, 0);
}

TEST_F(DocumentTest, EndsThatMeetCannotBeWelded) {
  // Segments 5 to 7 of Mixed() are also a moveto, a line and a curve, and may be welded. The
  // difference that matters here is that the last line returns to the moveto's point (0, 0)
  // without a closepath.
  Add(PathOf({MakeSegment(kMoveTo, {0, 0}), MakeSegment(kCurveTo, {1, 1}, {2, 2}, {3, 0}), MakeSegment(kLineTo, {0, 0})}));
  const SubPathInfo info = ComputeSubPathInfo(doc, 2);
  EXPECT_TRUE(info.endsMeet);
  EXPECT_FALSE(info.mayWeld);
}

TEST_F(DocumentTest, TriangleAndTwoLinesCannotBeWeldedButMayMoveToTop) {
  Add(PathOf({MakeSegment(kMoveTo, {0, 0}), MakeSegment(kLineTo, {1, 0}), MakeSegment(kLineTo, {1, 1}), MakeSegment(kMoveTo, {5, 5}),
              MakeSegment(kLineTo, {6, 5}), MakeSegment(kLineTo, {6, 6}), MakeSegment(kClosePath)}));
  // Segments 1 to 3 hold two lines and no curve, which is too little to weld. Moving to the top is
  // allowed because another sub-path follows and the path ends with a closepath.
  const SubPathInfo open = ComputeSubPathInfo(doc, 2);
  EXPECT_EQ(open.count, 3);
  EXPECT_FALSE(open.mayWeld);
  EXPECT_TRUE(open.mayMoveToTop);
  EXPECT_FALSE(ComputeSubPathInfo(doc, 6).mayWeld) << "line, line, closepath";
}

TEST_F(DocumentTest, SelectingAClosepathSelectsItsMoveToDirectly) {
  Add(Mixed());
  ObjectRecord above = LineObject(0, 0, 100, 100);  // a higher object with a point on (0, 0)
  Add(above);
  // Adding an object makes it current, so the test has to go back to object 1 before it selects
  // one of its segments.
  ASSERT_TRUE(SwitchToObject(doc, 1));
  SelectSegment(doc, 4);
  EXPECT_EQ(doc.current, 1u) << "no hit test steals the selection";
  EXPECT_EQ(doc.selection.segment, 1);
  EXPECT_EQ(doc.selection.point, 1);
  EXPECT_EQ(doc.selection.dragged.segment, 1);
  // Segment 1 comes before a curve, so the handles are the curve's four points. This shows that
  // they were computed again after the jump from the closepath.
  EXPECT_EQ(doc.selection.handleCount, 4);
}

TEST_F(DocumentTest, SelectingThePathEndTakesACurvesEndPoint) {
  Add(Mixed());
  SelectPathEnd(doc);
  EXPECT_EQ(doc.selection.segment, 7);
  EXPECT_EQ(doc.selection.point, 3);
  Add(SquareObject(0, 0, 10, 10));
  SelectPathEnd(doc);
  EXPECT_EQ(doc.selection.segment, 4) << "the segment before the closing closepath";
  EXPECT_EQ(doc.selection.point, 1);
}

TEST_F(DocumentTest, ResetSelectionSelectsTheFirstSegment) {
  Add(Mixed());
  doc.selection.segment = 6;
  ResetSelection(doc);
  EXPECT_EQ(doc.selection.segment, 1);
  EXPECT_EQ(doc.selection.point, 1);
  // The reset computes the handles too: segment 1 is a moveto, so the curve after it is shown.
  EXPECT_EQ(doc.selection.shown, 2);
}

// ---- Hit tests ---------------------------------------------------------------------

// Twice the page size, y downwards from a page 500 points high.
const ViewMapping kView{2, 0, 0, -2, 0, 1000};

TEST_F(DocumentTest, TheTopmostObjectWinsAndACurvesFirstControlPointFirst) {
  Add(PathOf({MakeSegment(kMoveTo, {50, 50}), MakeSegment(kLineTo, {60, 60})}));
  Add(PathOf({MakeSegment(kMoveTo, {0, 0}), MakeSegment(kCurveTo, {50, 50}, {50, 50}, {50, 50})}));
  Add(LineObject(200, 200, 300, 300));
  // Page point (50, 50) lands on device (2 * 50, 1000 - 2 * 50) = (100, 900), one pixel away each
  // way. Objects 1 and 2 both have a point there, and all three points of the curve in object 2
  // coincide, so the order of the search alone decides.
  ASSERT_TRUE(HitTestPoints(doc, kView, 101, 899));
  EXPECT_EQ(doc.current, 2u);
  EXPECT_EQ(doc.selection.segment, 2);
  EXPECT_EQ(doc.selection.point, 1);
  EXPECT_EQ(doc.selection.dragged.point, 1);
}

TEST_F(DocumentTest, AMissKeepsTheCurrentObjectAndItsUnsavedChanges) {
  Add(LineObject(10, 10, 20, 20));
  Add(LineObject(30, 30, 40, 40));
  doc.object.path.segment(2).p1 = {45, 45};  // changed in memory, not stored
  doc.selection.segment = 2;
  // Looking through the stack must not replace the object in memory: a miss that loaded another
  // one would lose the edit above.
  EXPECT_FALSE(HitTestPoints(doc, kView, 500, 500));
  EXPECT_EQ(doc.current, 2u);
  EXPECT_EQ(doc.object.path.segment(2).p1, (Point{45, 45}));
  EXPECT_EQ(doc.selection.segment, 2);
}

TEST_F(DocumentTest, TheCurrentObjectIsTestedAsItIsInMemory) {
  Add(LineObject(10, 10, 20, 20));
  Add(LineObject(30, 30, 40, 40));
  doc.object.path.segment(2).p1 = {100, 100};  // dragged there, not stored yet
  // The stored end (40, 40) maps to (80, 920), but the object in memory has left that place. Its
  // new end (100, 100) maps to (200, 800).
  EXPECT_FALSE(HitTestPoints(doc, kView, 80, 920)) << "the stored place of the point";
  ASSERT_TRUE(HitTestPoints(doc, kView, 200, 800));
  EXPECT_EQ(doc.current, 2u);
  EXPECT_EQ(doc.object.path.segment(2).p1, (Point{100, 100}));
}

TEST_F(DocumentTest, TheToleranceIsFourPixelsEachWayAfterRounding) {
  Add(LineObject(10.2, 10, 50, 50));  // device (20.4, 980) rounds to (20, 980)
  EXPECT_TRUE(HitTestPoints(doc, kView, 24, 984));
  // From the unrounded 20.4 this would be 4.4 pixels away and a miss. Measured from the rounded 20
  // it is exactly 4, and the limit itself still counts as a hit.
  EXPECT_TRUE(HitTestPoints(doc, kView, 16, 976));
  EXPECT_FALSE(HitTestPoints(doc, kView, 25, 980));
  EXPECT_FALSE(HitTestPoints(doc, kView, 20, 975));
}

TEST_F(DocumentTest, HitsUnderARotatedViewAreFound) {
  Add(LineObject(10, 10, 50, 50));
  Add(LineObject(300, 300, 310, 300));
  const ViewMapping rotated{0, 1, -1, 0, 400, 0};  // (x, y) -> (400 - y, x)
  // The end (50, 50) of object 1 maps to (400 - 50, 50) = (350, 50). Object 2 starts at (100, 300)
  // on the device, well away from the hit.
  ASSERT_TRUE(HitTestPoints(doc, rotated, 350, 50));
  EXPECT_EQ(doc.current, 1u);
  EXPECT_EQ(doc.selection.segment, 2);
}

TEST_F(DocumentTest, TheLastObjectTestLooksAtNothingElse) {
  Add(LineObject(10, 10, 20, 20));
  Add(LineObject(30, 30, 40, 40));
  EXPECT_FALSE(HitTestLastObject(doc, kView, 20, 980));
  // The same place is a hit for the full test, which makes object 1 current. The next call
  // therefore has to find the last object while it is not the current one.
  ASSERT_TRUE(HitTestPoints(doc, kView, 20, 980));
  ASSERT_TRUE(HitTestLastObject(doc, kView, 60, 940));
  EXPECT_EQ(doc.current, 2u);
}

TEST_F(DocumentTest, RunsOfObjectsThatMissAreSkippedYetEveryChangedObjectIsFound) {
  // Three runs of lines far from (300, 300); object 130 (the second run) moves there by
  // a store, object 2 (the first) by a move in the stacking order, the current one in
  // memory only.
  for (int i = 1; i <= 2 * static_cast<int>(kBoundsRun) + 10; ++i) Add(LineObject(10, 10, 20, 20));
  // This miss looks at the whole stack before anything changes, so the hits below have to come
  // from noticing each change. Page (300, 300) is device (600, 400).
  EXPECT_FALSE(HitTestPoints(doc, kView, 600, 400));
  ObjectRecord moved = LineObject(300, 300, 310, 310);
  // The object is written straight into the work storage, past the current object, which is still
  // the last one added.
  ASSERT_TRUE(WriteWorkObject(doc.work, kBoundsRun + 2, moved));
  ASSERT_TRUE(HitTestPoints(doc, kView, 600, 400));
  EXPECT_EQ(doc.current, kBoundsRun + 2) << "a stored change is seen";
  ASSERT_TRUE(MoveObject(doc, kBoundsRun + 2, 2));
  // The current object is tested from memory, so another one is made current first. Object 2 must
  // then be found through its stored record.
  ASSERT_TRUE(SwitchToObject(doc, 5));
  ASSERT_TRUE(HitTestPoints(doc, kView, 600, 400));
  EXPECT_EQ(doc.current, 2u) << "so is a move down the stack";
  ASSERT_TRUE(SwitchToObject(doc, 7));
  doc.object.path.segment(1).p1 = {400, 100};  // in memory only
  ASSERT_TRUE(HitTestPoints(doc, kView, 800, 800));
  EXPECT_EQ(doc.current, 7u) << "and the current object as it is in memory";
  ASSERT_TRUE(RemoveObject(doc, 2));
  EXPECT_FALSE(HitTestPoints(doc, kView, 600, 400)) << "a removed one is gone";
}

TEST_F(DocumentTest, HitTestsOfAnEmptyDocumentFindNothing) {
  EXPECT_FALSE(HitTestPoints(doc, kView, 0, 0));
  EXPECT_FALSE(HitTestLastObject(doc, kView, 0, 0));
}

}  // namespace
}  // namespace editor::testing
