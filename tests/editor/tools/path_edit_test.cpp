// The Modify menu's path commands: each command on a path and a selection, with the
// path and selection it leaves, and properties over random curves.
#include "tools/path_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "document_fixture.h"
#include "path_text.h"
#include "plat/record.h"
#include "tools/path_edit_commands.h"

namespace editor::testing {
namespace {

// RunCommand catches these two numbers before its cast to PathCommand, so they must differ from
// the value of every PathCommand in the table, or that row would run the wrong edit.
constexpr int kDeleteSubPath = 25;
constexpr int kDuplicateSubPath = 32;
constexpr int kLineTool = 1;

using C = PathCommand;

// Lets one table cover both kinds of edit: the two whole sub path edits are plain functions that
// take no tool, so a row's tool has no effect on them, while the others go through RunPathCommand
// with a default view mapping.
bool RunCommand(DocumentState& doc, int command, int tool) {
  if (command == kDeleteSubPath) return DeleteSelectedSubPath(doc);
  if (command == kDuplicateSubPath) return DuplicateSelectedSubPath(doc);
  return RunPathCommand(doc, static_cast<PathCommand>(command), PathEditContext{tool, ViewMapping{}});
}

struct Sel {
  // In the rows that leave a path, shown is the next segment when the anchor is a moveto or a line
  // with one after it, and the anchor itself when it is a curve or the last segment: {3, 1, 4} on
  // a closed triangle, {3, 1, 3} once its closepath is gone.
  int32_t segment, point, shown;
};

struct EditCase {
  const char* name;
  const char* path;
  int32_t segment, point;  // selected before; the shown segment follows from them
  int command;
  int tool;
  const char* result;  // null: refused, nothing changes
  Sel after;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure;
// without it the message would dump the struct's raw bytes.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class PathCommands : public DocumentTest, public ::testing::WithParamInterface<EditCase> {};

// Sets up the row's path and selection by hand, runs one command, then takes one of two branches:
// a null result demands that path and selection stay as they were, any other result is compared
// with both.
TEST_P(PathCommands, LeaveThePathAndSelection) {
  const EditCase& c = GetParam();
  ObjectRecord object;
  object.path = ParsePath(c.path);
  Add(object);
  doc.selection.segment = c.segment;
  doc.selection.point = c.point;
  doc.selection.dragged = {c.segment, c.point};
  ComputeHandles(doc);
  // Taken after ComputeHandles, so that it holds the shown segment derived from the row's
  // selection; the refusal branch compares with it.
  const Selection before = doc.selection;
  const bool done = RunCommand(doc, static_cast<int>(c.command), c.tool);
  if (!c.result) {
    EXPECT_FALSE(done);
    // Both sides go through Describe because a row's text need not be in its output form: a row
    // starting with "square" is described as "square flip" and two factors.
    EXPECT_EQ(Describe(doc.object.path), Describe(ParsePath(c.path)));
    EXPECT_EQ(doc.selection.segment, before.segment);
    EXPECT_EQ(doc.selection.shown, before.shown);
    return;
  }
  ASSERT_TRUE(done);
  // The result column must be written just as Describe prints it, with "" for an emptied path.
  // Rows can be worked by hand: halving C 0 8 8 8 8 0 from the origin puts the joint at x = (0 +
  // 3*0 + 3*8 + 8) / 8 = 4 and y = (0 + 3*8 + 3*8 + 0) / 8 = 6.
  EXPECT_EQ(Describe(doc.object.path), c.result);
  EXPECT_EQ(doc.selection.segment, c.after.segment);
  EXPECT_EQ(doc.selection.point, c.after.point);
  EXPECT_EQ(doc.selection.shown, c.after.shown);
}

// The tool can decide a command's scope or whether it runs at all: in the rows below a flip turns
// the whole path with A but one sub path with S, and the reverse that succeeds with S is refused
// with A.
constexpr int A = kArrowTool;
constexpr int S = kSubPathTool;
// EditCase keeps its command as an int, so that the rows can also hold the two sub path numbers
// that are not PathCommand values.
constexpr int Cmd(C c) { return static_cast<int>(c); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PathCommands, ::testing::Values(
    EditCase{"CloseAppendsAClosepath", "M 0 0 L 10 0 L 10 10", 3, 1, Cmd(C::kCloseSubPath), A,
             "M 0 0 L 10 0 L 10 10 Z", {3, 1, 4}},
    EditCase{"CloseRefusedOnAClosedSubPath", "M 0 0 L 10 0 L 10 10 Z", 3, 1, Cmd(C::kCloseSubPath), A, nullptr, {}},
    EditCase{"CloseRefusedOnALoneLine", "M 0 0 L 10 0", 1, 1, Cmd(C::kCloseSubPath), A, nullptr, {}},
    EditCase{"OpenRemovesTheClosepath", "M 0 0 L 10 0 L 10 10 Z", 3, 1, Cmd(C::kOpenSubPath), A,
             "M 0 0 L 10 0 L 10 10", {3, 1, 3}},
    EditCase{"OpenRefusedOnANonFinalSubPath", "M 0 0 L 10 0 L 10 10 Z M 20 0 L 30 0", 1, 1, Cmd(C::kOpenSubPath), A,
             nullptr, {}},
    EditCase{"WeldMovesTheLastLineEnd", "M 0 0 L 10 0 L 10 10 L 1 1", 2, 1, Cmd(C::kWeldSubPath), A,
             "M 0 0 L 10 0 L 10 10 L 0 0", {2, 1, 3}},
    EditCase{"WeldMovesTheLastCurveEnd", "M 0 0 L 10 0 C 10 5 5 10 1 1 Z", 1, 1, Cmd(C::kWeldSubPath), A,
             "M 0 0 L 10 0 C 10 5 5 10 0 0 Z", {1, 1, 2}},
    EditCase{"WeldRefusedWhenTheEndsMeet", "M 0 0 L 10 0 L 10 10 L 0 0", 2, 1, Cmd(C::kWeldSubPath), A, nullptr, {}},
    // Delete SubPath Segment, its six cases.
    EditCase{"DeleteSegmentOfATwoSegmentSubPath", "M 0 0 L 5 5 M 10 0 L 20 0", 4, 1,
             Cmd(C::kDeleteSubPathSegment), A, "M 0 0 L 5 5", {1, 1, 2}},
    EditCase{"DeleteSegmentOfAClosedCurve", "M 0 0 L 5 5 M 10 0 C 10 10 20 10 20 0 Z", 4, 1,
             Cmd(C::kDeleteSubPathSegment), A, "M 0 0 L 5 5", {1, 1, 2}},
    EditCase{"DeleteSegmentOfTheOnlySubPathEmptiesThePath", "M 0 0 L 5 5", 2, 1,
             Cmd(C::kDeleteSubPathSegment), A, "", {2, 1, 2}},
    EditCase{"DeleteSegmentLast", "M 0 0 L 10 0 L 10 10 L 0 10", 4, 1, Cmd(C::kDeleteSubPathSegment), A,
             "M 0 0 L 10 0 L 10 10", {3, 1, 3}},
    EditCase{"DeleteSegmentBeforeTheClosepathOfATriangle", "M 0 0 L 10 0 L 10 10 Z", 2, 1,
             Cmd(C::kDeleteSubPathSegment), A, "M 0 0 L 10 0", {2, 1, 2}},
    EditCase{"DeleteSegmentFirstOfATriangle", "M 0 0 L 10 0 L 10 10 Z", 1, 1, Cmd(C::kDeleteSubPathSegment), A,
             "M 10 0 Z", {1, 1, 2}},
    EditCase{"DeleteSegmentFirstCurveOfATriangle", "M 0 0 C 3 3 6 3 10 0 L 10 10 Z", 2, 1,
             Cmd(C::kDeleteSubPathSegment), A, "M 10 0 Z", {1, 1, 2}},
    EditCase{"DeleteSegmentFirst", "M 0 0 L 10 0 L 10 10 L 0 10", 1, 1, Cmd(C::kDeleteSubPathSegment), A,
             "M 10 0 L 10 10 L 0 10", {1, 1, 2}},
    EditCase{"DeleteSegmentInner", "M 0 0 L 10 0 L 10 10 L 0 10", 2, 1, Cmd(C::kDeleteSubPathSegment), A,
             "M 0 0 L 10 0 L 0 10", {1, 1, 2}},
    EditCase{"DeleteSegmentRefusedOnANonFinalSubPath", "M 0 0 L 10 0 L 10 10 M 20 0 L 30 0", 1, 1,
             Cmd(C::kDeleteSubPathSegment), A, nullptr, {}},
    EditCase{"MoveToTopPutsTheSubPathLastAndFollowsThePoint",
             "M 0 0 L 10 0 L 10 10 Z M 20 20 L 30 20 L 30 30 Z", 2, 1, Cmd(C::kMoveSubPathToTop), A,
             "M 20 20 L 30 20 L 30 30 Z M 0 0 L 10 0 L 10 10 Z", {6, 1, 7}},
    EditCase{"MoveToTopRefusedForTheFinalSubPath", "M 0 0 L 10 0 Z M 20 20 L 30 20 Z", 5, 1,
             Cmd(C::kMoveSubPathToTop), A, nullptr, {}},
    EditCase{"LineToBezierOnThirds", "M 0 0 L 30 0 L 30 30", 1, 1, Cmd(C::kLineToBezier), A,
             "M 0 0 C 10 0 20 0 30 0 L 30 30", {2, 1, 2}},
    EditCase{"LineToBezierAfterAClosepathStartsAtItsMoveto", "M 0 0 L 9 0 Z L 0 9", 4, 1, Cmd(C::kLineToBezier), A,
             "M 0 0 L 9 0 Z C 0 3 0 6 0 9", {4, 1, 4}},
    EditCase{"BezierToLine", "M 0 0 C 10 10 20 10 30 0 L 30 30", 2, 1, Cmd(C::kBezierToLine), A,
             "M 0 0 L 30 0 L 30 30", {1, 1, 2}},
    EditCase{"BezierToLineRefusedOnALine", "M 0 0 L 30 0", 1, 1, Cmd(C::kBezierToLine), A, nullptr, {}},
    EditCase{"SplitLineAtItsMidpoint", "M 0 0 L 10 0 L 10 10", 1, 1, Cmd(C::kSplitLine), A,
             "M 0 0 L 5 0 L 10 0 L 10 10", {1, 1, 2}},
    EditCase{"SplitZeroLengthLine", "M 5 5 L 5 5", 1, 1, Cmd(C::kSplitLine), A, "M 5 5 L 5 5 L 5 5", {1, 1, 2}},
    EditCase{"SplitBezierIntoHalves", "M 0 0 C 0 8 8 8 8 0", 2, 1, Cmd(C::kSplitBezier), A,
             "M 0 0 C 0 4 2 6 4 6 C 6 6 8 4 8 0", {2, 1, 2}},
    EditCase{"CombineRecoversTheHalves", "M 0 0 C 0 4 2 6 4 6 C 6 6 8 4 8 0", 2, 1, Cmd(C::kCombineBeziers), A,
             "M 0 0 C 0 8 8 8 8 0", {2, 1, 2}},
    EditCase{"CombineRefusedWhenTheEndsMeet", "M 0 0 C 0 10 10 10 10 0 C 10 -10 0 -10 0 0 Z", 2, 1,
             Cmd(C::kCombineBeziers), A, nullptr, {}},
    EditCase{"CombineRefusedWhenTheEndsNearlyMeet", "M 0 0 C 0 10 10 10 10 0 C 10 -10 0 -10 1e-10 0", 2, 1,
             Cmd(C::kCombineBeziers), A, nullptr, {}},
    EditCase{"CombineRefusedWhenTheJointSitsNearAnEnd", "M 0 0 C 0.3 0 0.6 0 1 0 C -30 0 -60 0 -100 0", 2, 1,
             Cmd(C::kCombineBeziers), A, nullptr, {}},
    EditCase{"CombineRefusedOnACurveBeforeALine", "M 0 0 C 0 4 2 6 4 6 L 8 0", 2, 1, Cmd(C::kCombineBeziers), A,
             nullptr, {}},
    EditCase{"FlipHorizontalWholePath", "M 0 0 L 10 0 L 10 20 Z M 30 5 L 40 5", 1, 1, Cmd(C::kFlipHorizontal), A,
             "M 40 0 L 30 0 L 30 20 Z M 10 5 L 0 5", {2, 1, 3}},
    EditCase{"FlipHorizontalSubPath", "M 0 0 L 10 0 L 10 20 Z M 30 5 L 40 5", 5, 1, Cmd(C::kFlipHorizontal), S,
             "M 0 0 L 10 0 L 10 20 Z M 40 5 L 30 5", {6, 1, 6}},
    EditCase{"FlipVerticalKeepsTheBox", "M 0 0 C 0 30 10 30 10 20 Z", 1, 1, Cmd(C::kFlipVertical), A,
             "M 0 30 C 0 0 10 0 10 10 Z", {2, 1, 2}},
    EditCase{"FlipRefusedWithADrawingTool", "M 0 0 L 10 0", 1, 1, Cmd(C::kFlipVertical), kLineTool, nullptr, {}},
    EditCase{"FlipOfASquareTurnsItsFrame", "square M 0 0 L 0 10 L 10 10 L 10 0 Z", 1, 1, Cmd(C::kFlipHorizontal), A,
             "square flip -1 1 M 0 0 L 0 10 L 10 10 L 10 0 Z", {2, 1, 3}},
    EditCase{"SquareToPath", "square M 0 0 L 0 10 L 10 10 L 10 0 Z", 1, 1, Cmd(C::kSquareToPath), A,
             "M 0 0 L 0 10 L 10 10 L 10 0 Z", {1, 1, 2}},
    EditCase{"SquareRefusesSegmentEdits", "square M 0 0 L 0 10 L 10 10 L 10 0 Z", 1, 1, Cmd(C::kLineToBezier), A,
             nullptr, {}},
    EditCase{"ReverseOfMoveCurveLineClose", "M 0 0 C 1 1 2 1 3 0 L 4 4 Z", 1, 1, Cmd(C::kReversePath), S,
             "M 4 4 L 3 0 C 2 1 1 1 0 0 Z", {1, 1, 2}},
    EditCase{"ReverseOfAnOpenSecondSubPath", "M 0 0 L 1 0 M 5 5 L 6 6 C 7 7 8 7 9 5", 3, 1, Cmd(C::kReversePath), S,
             "M 0 0 L 1 0 M 9 5 C 8 7 7 7 6 6 L 5 5", {3, 1, 4}},
    EditCase{"ReverseNeedsTheSubPathTool", "M 0 0 L 1 0", 1, 1, Cmd(C::kReversePath), A, nullptr, {}},
    EditCase{"ReduceMergesSplitHalves", "M 0 0 C 0 2 0.5 3.5 1.25 4.5 C 2 5.5 3 6 4 6 C 6 6 8 4 8 0 L 8 -5",
             2, 1, Cmd(C::kReducePath), A, "M 0 0 C 0 8 8 8 8 0 L 8 -5", {2, 1, 2}},
    EditCase{"ReduceKeepsAnS", "M 0 0 C 0 10 10 10 10 0 C 10 -10 20 -10 20 0", 2, 1, Cmd(C::kReducePath), A, nullptr,
             {}},
    EditCase{"DeleteFinalSubPath", "M 0 0 L 10 0 Z M 20 0 L 30 0 L 30 10 Z", 5, 1, kDeleteSubPath, S,
             "M 0 0 L 10 0 Z", {1, 1, 2}},
    EditCase{"DeleteFirstSubPath", "M 0 0 L 10 0 Z M 20 0 L 30 0 L 30 10 Z", 1, 1, kDeleteSubPath, S,
             "M 20 0 L 30 0 L 30 10 Z", {1, 1, 2}},
    EditCase{"DuplicateAppendsAnExactCopy", "M 0 0 L 10 0 L 10 10 Z", 1, 1, kDuplicateSubPath, S,
             "M 0 0 L 10 0 L 10 10 Z M 0 0 L 10 0 L 10 10 Z", {7, 1, 8}}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

// Puts path in a fresh object and selects point 1 of segment.
void Select(DocumentState& doc, const PathBlock& path, int32_t segment, int32_t point = 1) {
  // The object added in SetUp is reused and its path replaced whole, kind and frame included, so
  // each round of a loop starts from the given path whatever the last command left.
  doc.object.path = path;
  doc.selection.segment = segment;
  doc.selection.point = point;
  // Has to follow the two assignments, since the shown segment is worked out from them.
  ComputeHandles(doc);
}

class PathEdits : public DocumentTest {
 protected:
  // GoogleTest calls only the most derived SetUp, so the base one must be called here, and before
  // Add, which works on the fixture's document.
  void SetUp() override {
    DocumentTest::SetUp();
    Add(ObjectRecord{});
  }
  // Uses the arrow tool unless told otherwise; kReversePath needs kSubPathTool passed in.
  bool run(C command, int tool = kArrowTool) {
    return RunPathCommand(doc, command, PathEditContext{tool, ViewMapping{}});
  }
};

TEST_F(PathEdits, OpenThenCloseGivesBackThePath) {
  for (const char* text : {"M 0 0 L 10 0 L 10 10 Z", "M 1 2 C 3 4 5 6 7 8 Z",
                           "M 0 0 L 5 0 Z M 20 0 C 25 5 30 5 35 0 L 30 -10 Z"}) {
    const PathBlock path = ParsePath(text);
    // Selects the segment just before the final closepath. That lies in the last sub path, the one
    // kOpenSubPath accepts, and it still exists once the closepath is gone: the third text has 7
    // segments, so 6 is selected and 6 remain. The close can then run on the selection the open
    // left.
    Select(doc, path, path.count - 1);
    ASSERT_TRUE(run(C::kOpenSubPath)) << text;
    EXPECT_NE(Describe(doc.object.path), text);
    ASSERT_TRUE(run(C::kCloseSubPath)) << text;
    EXPECT_TRUE(SamePath(doc.object.path, path)) << text << " became " << Describe(doc.object.path);
  }
}

// A flip mirrors within the path's box, control points included, so x becomes left + right - x: in
// the table a box from 0 to 40 sends 30 to 10. Integers of this size add and subtract in a double
// without rounding, which is why two flips can be held to the starting path with no tolerance.
TEST_F(PathEdits, FlipTwiceRestoresIntegerPointsExactly) {
  // The seed fixes the generator's output, but how a distribution maps it to values is up to the
  // standard library, so a failing round repeats only with the same library.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-5000, 5000);
  for (int round = 0; round < 50; ++round) {
    PathBlock path;
    path.kind = kPlainPath;
    const auto p = [&] { return Point{static_cast<double>(coordinate(random)), static_cast<double>(coordinate(random))}; };
    path.segment(++path.count) = MakeSegment(kMoveTo, p());
    // Even k gives a curve and odd k a line, three of each after the moveto. The order in which a
    // curve's three p() calls run is unspecified, which does no harm here because any points will
    // do.
    for (int k = 0; k < 6; ++k) path.segment(++path.count) = k % 2 ? MakeSegment(kLineTo, p()) : MakeSegment(kCurveTo, p(), p(), p());
    for (C flip : {C::kFlipHorizontal, C::kFlipVertical}) {
      Select(doc, path, 1);
      ASSERT_TRUE(run(flip));
      // Guards against a flip that reports success but does nothing, which would pass the check
      // after the second flip.
      EXPECT_FALSE(SamePath(doc.object.path, path));
      ASSERT_TRUE(run(flip));
      EXPECT_TRUE(SamePath(doc.object.path, path)) << Describe(path) << " became " << Describe(doc.object.path);
    }
  }
}

// Builds a path of exactly kMaxSegments segments: a moveto, lines up to one short of the limit,
// and a closing curve. Splitting, closing and duplicating would each need at least one segment
// more and must be refused.
TEST_F(PathEdits, PathsAtTheLimitDoNotGrow) {
  PathBlock path;
  path.kind = kPlainPath;
  path.segment(++path.count) = MakeSegment(kMoveTo, {0, 0});
  while (path.count < kMaxSegments - 1) path.segment(++path.count) = MakeSegment(kLineTo, {path.count * 1.0, 0});
  path.segment(++path.count) = MakeSegment(kCurveTo, {300, 1}, {301, 1}, {302, 0});
  Select(doc, path, kMaxSegments);  // the last curve is the anchor
  EXPECT_FALSE(run(C::kSplitBezier));
  EXPECT_FALSE(run(C::kCloseSubPath));
  // The anchor is a line followed by another line, so the segment to be split is of the right kind
  // and the full path is what stands in the way.
  Select(doc, path, kMaxSegments - 2);
  EXPECT_FALSE(run(C::kSplitLine));
  EXPECT_FALSE(DuplicateSelectedSubPath(doc));
  EXPECT_TRUE(SamePath(doc.object.path, path));
  // Turns one segment into another in place, so a full path is no obstacle. It has to come after
  // the SamePath check because it changes the path.
  ASSERT_TRUE(run(C::kLineToBezier)) << "edits that keep the count still run";
}

// A random point on the page, or one of a few awkward ones.
struct RandomPaths {
  std::mt19937 random{20261222};
  Point point() {
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_real_distribution<double> page(-100, 900);
    // Seven draws in ten are ordinary page points; each awkward case gets one in ten.
    switch (pick(random)) {
      case 0: return {0, 0};
      // Finite, but far beyond the page, so that arithmetic on it strains the range that Storable
      // checks.
      case 1: return {1e37, -1e37};
      // Repeats the latest page point, which gives zero-length lines and curves whose ends meet.
      // Only the default case updates last, so the origin and the huge point are not what it
      // repeats, apart from its initial zero.
      case 2: return last;
      default: return last = Point{page(random), page(random)};
    }
  }
  // One segment in ten is a moveto, one a closepath, three are lines and five curves. Nothing
  // checks what came before, so closepaths or movetos may follow one another.
  PathSegment segment() {
    std::uniform_int_distribution<int> kind(0, 9);
    const int k = kind(random);
    if (k == 0) return MakeSegment(kMoveTo, point());
    if (k == 1) return MakeSegment(kClosePath);
    if (k < 5) return MakeSegment(kLineTo, point());
    // Drawn in separate declarators to fix their order. As call arguments they could be evaluated
    // in any order, and the same seed could give different curves, the more so as point() reads
    // and writes last.
    const Point p1 = point(), p2 = point(), p3 = point();
    return MakeSegment(kCurveTo, p1, p2, p3);
  }
  // The path starts with a moveto whatever the count asked for, so it has at least one segment.
  PathBlock path(int segments) {
    PathBlock path;
    path.kind = kPlainPath;
    path.segment(++path.count) = MakeSegment(kMoveTo, point());
    while (path.count < segments) path.segment(++path.count) = segment();
    return path;
  }
  // A curve whose ends lie at least a point apart.
  PathSegment curveFrom(Point start) {
    std::uniform_real_distribution<double> page(-100, 900);
    // Draws again until the end is far enough from start. Only the end is tested, and the control
    // points may fall anywhere. On a page 1000 by 1000 the rejected disc has an area of about
    // 3.14, so a retry comes about three times in a million.
    for (;;) {
      const PathSegment c = MakeSegment(kCurveTo, {page(random), page(random)}, {page(random), page(random)},
                                        {page(random), page(random)});
      if (std::hypot(c.p3.x - start.x, c.p3.y - start.y) >= 1) return c;
    }
  }
  Point last{};
};

// True when each point visited is finite and within plat::Real6Max in magnitude. The visit goes on
// after a bad point, so the flag is and-ed with its old value to keep an earlier failure.
bool Storable(const PathBlock& path) {
  bool storable = true;
  ForEachPoint(path, WholePath(path), [&](const Point& p) {
    storable = storable && std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= plat::Real6Max() &&
               std::fabs(p.y) <= plat::Real6Max();
  });
  return storable;
}

// Kept by hand: a new PathCommand is tried by the random test below only once it is added here.
constexpr C kEveryCommand[] = {C::kCloseSubPath,  C::kOpenSubPath,     C::kWeldSubPath,   C::kDeleteSubPathSegment,
                               C::kMoveSubPathToTop, C::kLineToBezier, C::kBezierToLine,  C::kSplitLine,
                               C::kSplitBezier,   C::kCombineBeziers,  C::kFlipHorizontal, C::kFlipVertical,
                               C::kReversePath,   C::kSquareToPath,    C::kReducePath};

// Runs one random command per round on a path of 2 to 13 segments, with an anchor inside the path
// and a point from 1 to 3 whatever the segment's kind. The result of run is ignored, since a
// refusal is as good as an edit as long as what is left can be stored.
TEST_F(PathEdits, NoCommandStoresANonFiniteOrUnstorableValue) {
  RandomPaths paths;
  std::uniform_int_distribution<int> pick(0, 1000);
  for (int round = 0; round < 3000; ++round) {
    const PathBlock path = paths.path(2 + pick(paths.random) % 12);
    Select(doc, path, 1 + pick(paths.random) % path.count, 1 + pick(paths.random) % 3);
    const C command = kEveryCommand[pick(paths.random) % std::size(kEveryCommand)];
    run(command, pick(paths.random) % 2 ? kArrowTool : kSubPathTool);
    ASSERT_TRUE(Storable(doc.object.path)) << Describe(path) << " command " << static_cast<int>(command);
    ASSERT_LE(doc.object.path.count, kMaxSegments);
  }
}

// The largest distance between two curves at the same parameters, over many.
double Distance(Point s, const PathSegment& a, const PathSegment& b) {
  // Both curves start at s, because a segment holds only its control points and end. Comparing at
  // equal parameters is stricter than comparing outlines: two curves of the same shape traversed
  // at different speeds would still show a distance.
  double most = 0;
  for (int i = 0; i <= 200; ++i) {
    const double t = i / 200.0, u = 1 - t;
    const auto at = [&](const PathSegment& c) {
      return Point{u * u * u * s.x + 3 * u * u * t * c.p1.x + 3 * u * t * t * c.p2.x + t * t * t * c.p3.x,
                   u * u * u * s.y + 3 * u * u * t * c.p1.y + 3 * u * t * t * c.p2.y + t * t * t * c.p3.y};
    };
    const Point p = at(a), q = at(b);
    most = std::max(most, std::hypot(p.x - q.x, p.y - q.y));
  }
  return most;
}

TEST_F(PathEdits, SplitBezierThenCombineRecoversTheCurve) {
  RandomPaths paths;
  for (int round = 0; round < 2000; ++round) {
    const Point start = paths.point();
    PathBlock path = ParsePath("M 0 0");
    // Replaces the huge point by the origin, since a page-sized curve would be lost beside 1e37.
    // Testing x is enough, as that point is huge in both coordinates.
    path.segment(1).p1 = std::isfinite(start.x) && std::fabs(start.x) < 1e4 ? start : Point{0, 0};
    const PathSegment curve = paths.curveFrom(path.segment(1).p1);
    path.segment(++path.count) = curve;
    Select(doc, path, 2);
    ASSERT_TRUE(run(C::kSplitBezier));
    ASSERT_EQ(doc.object.path.count, 3);
    // Anchors the first half, because combining joins the anchored curve with the one after it.
    SelectSegment(doc, 2);
    ASSERT_TRUE(run(C::kCombineBeziers)) << Describe(path);
    ASSERT_EQ(doc.object.path.count, 2);
    const Point s = path.segment(1).p1;
    const double chord = std::hypot(curve.p3.x - s.x, curve.p3.y - s.y);
    // The allowance is one percent of the distance between the curve's ends. curveFrom keeps that
    // at 1 or more, so it never falls below 0.01.
    EXPECT_LE(Distance(s, curve, doc.object.path.segment(2)), 0.01 * chord) << Describe(path);
  }
}

// Each path leaves s on one curve and returns to it on a second, so a merged curve would start and
// end at the same point. MergeCurves is asked directly first, then the two commands that could
// merge the pair.
TEST_F(PathEdits, CurvesWhoseEndsMeetAreNeverMerged) {
  RandomPaths paths;
  for (int round = 0; round < 500; ++round) {
    PathBlock path = ParsePath("M 0 0");
    path.segment(1).p1 = {static_cast<double>(round), 3.0 * round};
    const Point s = path.segment(1).p1;
    path.segment(++path.count) = paths.curveFrom(s);
    PathSegment back = paths.curveFrom(path.segment(2).p3);
    // Overrides the random end, so the gap curveFrom ensured for this curve no longer counts; its
    // ends still lie at least a point apart because the first curve's do.
    back.p3 = s;
    path.segment(++path.count) = back;
    path.segment(++path.count) = MakeSegment(kClosePath);
    EXPECT_FALSE(MergeCurves(s, path.segment(2), path.segment(3)).merged);
    for (C command : {C::kCombineBeziers, C::kReducePath}) {
      Select(doc, path, 2);
      EXPECT_FALSE(run(command));
      EXPECT_TRUE(SamePath(doc.object.path, path));
    }
  }
}

}  // namespace
}  // namespace editor::testing
