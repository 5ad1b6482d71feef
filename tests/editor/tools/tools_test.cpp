// The drawing tools in the running editor, headless: presses, moves and releases sent to
// the canvas with the fake clock and the key state, the objects they make read back
// from the document, Undo after each, and drags cut short by a lost capture or a paint.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/shape_file.h"
#include "document/undo.h"
#include "editor/shell/main_window.h"
#include "editor_fixture.h"
#include "framework/editor_module.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/menus.h"
#include "render/page_render.h"
#include "resources/editor/strings.h"
#include "tools/tool_drag.h"
#include "tools/tools.h"
#include "tools/type_box_xy.h"
#include "view/view_transform.h"

namespace {

using namespace plat;
using namespace editor;
namespace cmd = editor::resources::cmd;
namespace ids = editor::resources::type_box_xy;

// Page coordinates are doubles worked out through the view transform, so they are compared to
// within a millionth of a page unit, not for equality.
constexpr double kTolerance = 1e-6;

// A point of the canvas window in whole pixels, with y growing downwards. Page points have y
// growing upwards, so a drag to a smaller y is a drag up the page.
struct Pixel {
  int x, y;
};

// The fixture drives the tools from outside: a menu command picks the tool, mouse messages make
// the drag, and the result is read from the live document. The input helpers pump the message loop
// until it is idle, so a test can check the state straight after a call.
class ToolsTest : public shell_test::EditorTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(start(), kExitNormal);
    session.pumpUntilIdle();
  }

  HWND canvas() { return state().windows.canvas; }
  DocumentState& doc() { return state().doc; }
  // A reference to the current object's path in the live document. It shows whatever the next drag
  // or Undo puts there, so a test that compares before and after must take a copy first.
  const PathBlock& path() { return doc().object.path; }

  // Built afresh from the view at each call, so the conversions below follow the zoom and scroll
  // of that moment.
  ViewGeometry geometry() {
    const ViewState& v = state().view;
    return ViewGeometry{v.zoom, v.deviceScaleX, v.deviceScaleY, v.scrollX, v.scrollY, v.pageHeightPx};
  }
  // Expected positions are made with the same conversion from canvas to page that the view offers,
  // which keeps the tests free of a fixed zoom or scroll.
  Point pageAt(Pixel p) {
    const CanvasPoint c = CanvasToPage(geometry(), p.x, p.y);
    return Point{c.x, c.y};
  }
  // Rounds to the nearest pixel, so going to a pixel and back can land up to half a pixel from the
  // page point given.
  Pixel pixelOf(Point p) {
    const CanvasPoint c = PageToCanvas(geometry(), p.x, p.y);
    return Pixel{static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y))};
  }

  // The tool commands are numbered in the order of the tool numbers, starting with the Arrow, so
  // the tool number is simply added to the first command.
  void choose(int tool) { command(cmd::kToolArrow + static_cast<UINT>(tool)); }
  // MK_LBUTTON is added because a real button-down message reports its own button as held. The
  // keys argument carries just the modifiers, such as MK_CONTROL.
  void press(Pixel p, WPARAM keys = 0) {
    session.mouse(canvas(), WM_LBUTTONDOWN, p.x, p.y, keys | MK_LBUTTON);
    session.pumpUntilIdle();
  }
  // The clock moves on before the message is sent, so the tool sees the move as coming that much
  // later than the press. The default of 150 ms takes a drag past the click time; a test of a
  // click passes a smaller value.
  void moveTo(Pixel p, WPARAM keys = 0, DWORD after = 150) {
    session.advance(after);
    session.mouse(canvas(), WM_MOUSEMOVE, p.x, p.y, keys | MK_LBUTTON);
    session.pumpUntilIdle();
  }
  // The button is no longer in the key state here, as in a real button-up message.
  void release(Pixel p, WPARAM keys = 0, DWORD after = 10) {
    session.advance(after);
    session.mouse(canvas(), WM_LBUTTONUP, p.x, p.y, keys);
    session.pumpUntilIdle();
  }
  // Press, a move half-way and one to the end, release.
  void drag(Pixel from, Pixel to, WPARAM keys = 0) {
    press(from, keys);
    // The halves are whole pixels: from (200, 300) to (260, 220) the first move goes to (230,
    // 260). With the default times the release comes 150 + 150 + 10 = 310 ms after the press, well
    // past a click.
    moveTo(Pixel{(from.x + to.x) / 2, (from.y + to.y) / 2}, keys);
    moveTo(to, keys);
    release(to, keys);
  }
  void draw(int tool, Pixel from, Pixel to, WPARAM keys = 0) {
    choose(tool);
    drag(from, to, keys);
  }
  // A key put down stays down for the drags that follow, so each call with true needs a later one
  // with false.
  void holdKey(int key, bool down) {
    session.key(down ? WM_KEYDOWN : WM_KEYUP, key);
    session.pumpUntilIdle();
  }

  // The whole work file on disk, read as binary so that no byte is translated. Comparing two of
  // these shows whether a tool wrote anything in between.
  std::vector<char> workBytes() {
    std::ifstream in(doc().work.temp.path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  }

  // Adds a plain path of the page points, as lines from the first (closed when asked).
  void addPath(std::initializer_list<Point> points, bool closed = false) {
    ObjectRecord object = NewObjectWithDefaults(PathBlock{}, ColorSettings{}, "Arial");
    PathBlock& p = object.path;
    p.kind = kPlainPath;
    for (const Point& q : points) {
      // Segments are numbered from 1, so the count goes up before it is used as the index. Three
      // points with closed set give segments 1 to 4, read by KindsOf as MLLZ.
      ++p.count;
      p.segment(p.count) = MakeSegment(p.count == 1 ? kMoveTo : kLineTo, q);
    }
    if (closed) p.segment(++p.count) = MakeSegment(kClosePath);
    // The object goes into the document directly and not through a tool, so the selection and the
    // repaint are asked for here too. A failed ASSERT returns from this helper alone; the calling
    // test runs on.
    ASSERT_TRUE(AddObject(doc(), object));
    SelectPathEnd(doc());
    RepaintAll(state());
    session.pumpUntilIdle();
  }
};

void ExpectPoint(const Point& actual, const Point& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

// Turns a path into one letter per segment, so that a whole shape is checked with one string: a
// closed square reads MLLLZ. The kind is the index into the four letters, and the cap at 3 keeps a
// larger value inside them by reading it as Z.
std::string KindsOf(const PathBlock& p) {
  std::string kinds;
  for (int i = 1; i <= p.count; ++i) kinds += "MLCZ"[std::min<int>(p.segment(i).kind, 3)];
  return kinds;
}

Point Lerp(Point a, Point b, double t) { return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// ---- The shape tools ---------------------------------------------------------------

struct ShapeCase {
  int tool;
  const char* kinds;
  uint8_t pathKind;
  // Gets the new path with the press point a and the release point b, both already in page
  // coordinates.
  std::function<void(const PathBlock&, Point a, Point b)> check;
};

TEST_F(ToolsTest, EachShapeToolMakesOneNewObjectOfItsSegmentsAndUndoTakesItAway) {
  // The drag is 60 pixels wide and 80 high on purpose: with unequal sides the checks can tell the
  // longer from the shorter. The circle must take 80 as its radius and the round box a quarter of
  // 60, which is 15.
  const Pixel from{200, 300}, to{260, 220};
  const ShapeCase cases[] = {
      {kLineTool, "ML", kPlainPath,
       [](const PathBlock& p, Point a, Point b) {
         ExpectPoint(p.segment(1).p1, a, "line start");
         ExpectPoint(p.segment(2).p1, b, "line end");
       }},
      {kBezierTool, "MC", kPlainPath,
       [](const PathBlock& p, Point a, Point b) {
         ExpectPoint(p.segment(1).p1, a, "start");
         // With its control points at the thirds of the line from a to b, the new curve is drawn
         // as a straight line.
         ExpectPoint(p.segment(2).p1, Lerp(a, b, 1.0 / 3), "p1 a third of the way");
         ExpectPoint(p.segment(2).p2, Lerp(a, b, 2.0 / 3), "p2 two thirds");
         ExpectPoint(p.segment(2).p3, b, "end");
       }},
      {kSquareTool, "MLLLZ", kSquarePath,
       [](const PathBlock& p, Point a, Point b) {
         // The corners are sorted from the two drag points, so A is the lower left one whichever
         // way the mouse went. B, C and D follow clockwise as seen on the page.
         const Point ll{std::min(a.x, b.x), std::min(a.y, b.y)}, ur{std::max(a.x, b.x), std::max(a.y, b.y)};
         ExpectPoint(p.segment(1).p1, ll, "A lower left");
         ExpectPoint(p.segment(2).p1, {ll.x, ur.y}, "B upper left");
         ExpectPoint(p.segment(3).p1, ur, "C upper right");
         ExpectPoint(p.segment(4).p1, {ur.x, ll.y}, "D lower right");
         ExpectPoint(p.frame.origin, ll, "frame origin");
         EXPECT_NEAR(p.frame.width, ur.x - ll.x, kTolerance);
         EXPECT_NEAR(p.frame.height, ur.y - ll.y, kTolerance);
         EXPECT_EQ(p.frame.rotation, 0);
         EXPECT_EQ(p.frame.flipX, 1);
       }},
      {kRoundBoxTool, "MLCLCLCLCZ", kPlainPath,
       [](const PathBlock& p, Point a, Point b) {
         const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
         const double bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
         // The corner radius is a quarter of the shorter side. Even segments are the straight
         // sides and odd ones from 3 on are the corners, whose end point is p3.
         const double r = std::min(right - left, top - bottom) / 4;
         ExpectPoint(p.segment(1).p1, {left, bottom + r}, "start on the left side");
         ExpectPoint(p.segment(2).p1, {left, top - r}, "up the left side");
         ExpectPoint(p.segment(3).p3, {left + r, top}, "round the top-left corner");
         ExpectPoint(p.segment(5).p3, {right, top - r}, "top-right");
         ExpectPoint(p.segment(7).p3, {right - r, bottom}, "bottom-right");
         ExpectPoint(p.segment(9).p3, {left, bottom + r}, "back to the start");
       }},
      {kCircleTool, "MCCCCZ", kPlainPath,
       [](const PathBlock& p, Point a, Point b) {
         // The press is the centre and the larger of the two distances is the radius, so the
         // release point need not lie on the circle.
         const double r = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
         ExpectPoint(p.segment(1).p1, {a.x + r, a.y}, "from 360 degrees");
         ExpectPoint(p.segment(2).p3, {a.x, a.y - r}, "clockwise to 270");
         ExpectPoint(p.segment(3).p3, {a.x - r, a.y}, "180");
         ExpectPoint(p.segment(4).p3, {a.x, a.y + r}, "90");
         ExpectPoint(p.segment(5).p3, {a.x + r, a.y}, "0");
       }},
  };
  // The Undo at the end of a round empties the document again, which is why each round can expect
  // exactly one object.
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.tool);
    draw(c.tool, from, to);
    ASSERT_EQ(ObjectCount(doc()), 1u);
    EXPECT_EQ(KindsOf(path()), c.kinds);
    EXPECT_EQ(path().kind, c.pathKind);
    c.check(path(), pageAt(from), pageAt(to));
    EXPECT_EQ(doc().object.strokeType, 1);
    EXPECT_EQ(doc().object.fillType, 0);
    EXPECT_EQ(doc().object.effectType, 0);
    EXPECT_EQ(state().view.tool, kArrowTool) << "every shape hands back to the Arrow";
    EXPECT_TRUE(doc().modified);
    // A closing segment has no point of its own, so the last point is in the segment before it:
    // segment 4 of the square's 5, but segment 2 of the line's 2.
    const int last = path().segment(path().count).kind == kClosePath ? path().count - 1 : path().count;
    EXPECT_EQ(doc().selection.segment, last) << "the shape's last point is selected";
    EXPECT_EQ(menuState(cmd::kUndo) & MF_GRAYED, 0u);
    command(cmd::kUndo);
    EXPECT_EQ(ObjectCount(doc()), 0u);
    // The mouse capture taken for a drag must have been given back, or later mouse messages would
    // still go to the canvas.
    EXPECT_EQ(GetCapture(), HWND{});
  }
}

TEST_F(ToolsTest, AClickMakesALineFourPixelsLongToTheRight) {
  for (const int tool : {kLineTool, kBezierTool}) {
    SCOPED_TRACE(tool);
    choose(tool);
    press({300, 200});
    // One pixel off and 10 ms after the press, this is a click and not a drag. The end is measured
    // from the press at (300, 200), so the release point must not show in the result.
    release({301, 199});
    ASSERT_EQ(ObjectCount(doc()), 1u);
    const PathSegment& end = path().segment(2);
    // A curve ends at p3, its p1 being a control point, while a line ends at p1.
    ExpectPoint(end.kind == kCurveTo ? end.p3 : end.p1, pageAt({304, 200}), "4 pixels right of the press");
    command(cmd::kUndo);
  }
}

TEST_F(ToolsTest, CtrlAppendsToTheCurrentPathOrRefusesWithoutATrace) {
  // Ctrl on an empty document draws a new object.
  draw(kLineTool, {100, 100}, {200, 100}, MK_CONTROL);
  ASSERT_EQ(ObjectCount(doc()), 1u);
  // A Ctrl line continues the open sub-path from its end.
  const Point end = path().segment(2).p1;
  // The press at (400, 400) leaves no trace in the path: the line starts at the old end, and just
  // the release point is added.
  draw(kLineTool, {400, 400}, {250, 150}, MK_CONTROL);
  ASSERT_EQ(ObjectCount(doc()), 1u);
  EXPECT_EQ(KindsOf(path()), "MLL");
  ExpectPoint(path().segment(3).p1, pageAt({250, 150}), "to the release");
  ExpectPoint(path().segment(2).p1, end, "from the old end");
  command(cmd::kUndo);
  EXPECT_EQ(KindsOf(path()), "ML");

  // A closed shape does not follow an open sub-path: nothing happens, nothing is written.
  const std::vector<char> before = workBytes();
  // Copies of the file and the undo record are taken after the Undo above, so that whatever a
  // refused press wrote would show as a difference.
  const UndoRecord undo = doc().undo;
  // A refused press does not hand back to the Arrow as a finished shape does, so the tool is
  // checked to be the one just chosen.
  for (const int tool : {kSquareTool, kRoundBoxTool, kCircleTool}) {
    draw(tool, {300, 300}, {350, 350}, MK_CONTROL);
    EXPECT_EQ(KindsOf(path()), "ML") << tool;
    EXPECT_EQ(state().view.tool, tool) << "a refused press leaves the tool";
  }
  EXPECT_EQ(workBytes(), before);
  EXPECT_EQ(doc().undo.kind, undo.kind) << "a refused press keeps the undo record";

  // A circle appended to a Square makes a plain path of both.
  draw(kSquareTool, {300, 300}, {360, 360});
  // Drawn without Ctrl, the Square becomes a second object and the current one, so the Ctrl circle
  // that follows goes to it and not to the line.
  ASSERT_EQ(ObjectCount(doc()), 2u);
  draw(kCircleTool, {330, 330}, {340, 330}, MK_CONTROL);
  EXPECT_EQ(ObjectCount(doc()), 2u);
  // The Square's path is closed, so another closed shape may follow it: 5 segments of the Square,
  // then 6 of the circle. The whole is no longer a rectangle, hence the plain kind.
  EXPECT_EQ(KindsOf(path()), "MLLLZMCCCCZ");
  EXPECT_EQ(path().kind, kPlainPath);
  command(cmd::kUndo);
  // Undo has to bring back the kind along with the segments, or the Square would stay a plain
  // path.
  EXPECT_EQ(path().kind, kSquarePath);
  EXPECT_EQ(KindsOf(path()), "MLLLZ");
}

// ---- The Arrow and the sub-path tool -----------------------------------------------

TEST_F(ToolsTest, AnArrowClickWithinTheClickTimeOnlySelects) {
  addPath({pageAt({100, 100}), pageAt({200, 100})});
  addPath({pageAt({100, 300}), pageAt({200, 300})});
  // Cleared after the set-up so that the check below sees what the click alone does.
  doc().modified = false;
  choose(kArrowTool);
  press({100, 100});
  // The move and the release come 40 ms apart, 80 ms after the press in all. Within that time the
  // tool ignores the 50 pixels moved and treats the whole as a click.
  moveTo({150, 150}, 0, 40);
  release({150, 150}, 0, 40);
  EXPECT_EQ(doc().current, 1u) << "the object under the point is current";
  EXPECT_EQ(doc().selection.segment, 1);
  ExpectPoint(path().segment(1).p1, pageAt({100, 100}), "not moved");
  EXPECT_FALSE(doc().modified);

  // After the click time the drag moves the whole path.
  press({200, 100});
  moveTo({230, 140});
  release({230, 140});
  // The picked point goes from (200, 100) to (230, 140), a shift of 30 and 40, so the first point
  // lands at (130, 140).
  ExpectPoint(path().segment(1).p1, pageAt({130, 140}), "moved with the picked point");
  ExpectPoint(path().segment(2).p1, pageAt({230, 140}), "the picked point follows the mouse");
  EXPECT_TRUE(doc().modified);
  command(cmd::kUndo);
  ExpectPoint(path().segment(1).p1, pageAt({100, 100}), "undone");
  ExpectPoint(path().segment(2).p1, pageAt({200, 100}), "undone");
}

struct PickCase {
  const char* name;
  WPARAM keys;
  int skewKey;
  Pixel to;
  // picked and other are the page positions from before the drag, against which the changed path
  // is measured.
  std::function<void(const PathBlock&, Point picked, Point other)> check;
};

TEST_F(ToolsTest, TheArrowMovesAPointRotatesSkewsAndScalesAboutThePickedPoint) {
  // A line from O (the picked point, segment 2) back to R (segment 1, the scale's reference).
  const Pixel picked{300, 300}, other{200, 300};
  // The tangent of the largest skew angle, about 57.3. It stands in for the tangent of the halved
  // drag angle once that is over 89 degrees.
  const double kSkewLimit = std::tan(89 * 3.14159265358979 / 180);
  const PickCase cases[] = {
      {"Ctrl moves the point alone", MK_CONTROL, 0, {320, 250},
       [&](const PathBlock& p, Point, Point r) {
         ExpectPoint(p.segment(2).p1, pageAt({320, 250}), "moved");
         ExpectPoint(p.segment(1).p1, r, "stays");
       }},
      {"Shift rotates by the drag's direction", MK_SHIFT, 0, {300, 200},
       [&](const PathBlock& p, Point o, Point r) {
         // Dragged straight up: 90 degrees counter-clockwise about O.
         ExpectPoint(p.segment(1).p1, {o.x, o.y - (o.x - r.x)}, "R turned about O");
         ExpectPoint(p.segment(2).p1, o, "O fixed");
       }},
      {"Ctrl and Shift scale by the distance from the reference", MK_CONTROL | MK_SHIFT, 0, {400, 300},
       [&](const PathBlock& p, Point o, Point r) {
         // |R - mouse| / |R - O| = 2: R moves to twice its distance from O.
         ExpectPoint(p.segment(1).p1, {o.x - 2 * (o.x - r.x), r.y}, "scaled about O");
         // In pixels: R is at x 200, O at 300 and the mouse ends at 400. The ratio is 200 / 100 =
         // 2, so R goes out to x 100 while O stays at 300.
         ExpectPoint(p.segment(2).p1, o, "O fixed");
       }},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: the picked point comes second, so the point before it is the reference
    // for the scale.
    addPath({pageAt(other), pageAt(picked)});
    choose(kArrowTool);
    if (c.skewKey) holdKey(c.skewKey, true);
    drag(picked, c.to, c.keys);
    if (c.skewKey) holdKey(c.skewKey, false);
    c.check(path(), pageAt(picked), pageAt(other));
    EXPECT_EQ(path().kind, kPlainPath);
    // A copy, because path() shows the restored path once Undo has run.
    const PathBlock changed = path();
    command(cmd::kUndo);
    EXPECT_FALSE(SamePath(path(), changed)) << "Undo puts the path back";
    ExpectPoint(path().segment(1).p1, pageAt(other), "undone");
    // Undo took back the drag but not the object added for it. Removing that leaves the document
    // empty for the next case.
    RemoveObject(doc(), 1);
  }

  // Shift with X skews along x by half the drag's angle: a point above O moves by its
  // height times the tangent. Dragged left and a pixel up, about 179.4 degrees halve to
  // 89.7, limited to 89.
  const Point o = pageAt(picked), top = pageAt({300, 200});
  for (const int key : {'X', 'Y'}) {
    SCOPED_TRACE(key);
    addPath({top, o});
    choose(kArrowTool);
    holdKey(key, true);
    // The drag goes 100 pixels left and 1 up, which gives the angle near 179.4 degrees and so puts
    // the halved angle over the limit.
    drag(picked, {200, 299}, MK_SHIFT);
    holdKey(key, false);
    // A skew along x shifts a point by its height above O, one along y by its sideways distance
    // from O. The top point has no sideways distance, so the Y case must leave it alone.
    if (key == 'X') ExpectPoint(path().segment(1).p1, {top.x + (top.y - o.y) * kSkewLimit, top.y}, "x + y tan 89");
    else ExpectPoint(path().segment(1).p1, top, "along y: a point straight above O stays");
    command(cmd::kUndo);
    ExpectPoint(path().segment(1).p1, top, "undone");
    RemoveObject(doc(), 1);
  }
}

// A Square keeps a frame (origin, size, rotation) beside its corner points. The drags here check
// that the frame follows and stays in step with corner A.
TEST_F(ToolsTest, ASquareIsMovedRotatedAndScaledThroughItsFrame) {
  draw(kSquareTool, {200, 300}, {300, 200});
  // Copied before the first drag as the reference for the three changes, each of which starts from
  // this frame again after an Undo.
  const BoxFrame frame = path().frame;
  choose(kArrowTool);
  drag({300, 200}, {340, 180});  // corner C
  ASSERT_EQ(path().kind, kSquarePath);
  // The shift is the difference of two converted points. Converting (40, -20) by itself would mix
  // in the page's position in the window.
  const Point shift{pageAt({340, 180}).x - pageAt({300, 200}).x, pageAt({340, 180}).y - pageAt({300, 200}).y};
  ExpectPoint(path().frame.origin, {frame.origin.x + shift.x, frame.origin.y + shift.y}, "the frame moves");
  ExpectPoint(path().segment(1).p1, path().frame.origin, "A stays the frame's origin");
  EXPECT_NEAR(path().frame.width, frame.width, kTolerance);

  command(cmd::kUndo);
  // The corner's pixel is read back from the restored path, so the press lands on C where it is
  // now.
  const Pixel c = pixelOf(path().segment(3).p1);
  drag(c, {c.x, c.y - 50}, MK_SHIFT);  // straight up: 90 degrees
  EXPECT_NEAR(path().frame.rotation, 90, kTolerance);
  // Corner C was picked, yet the pivot is the frame's origin A. A plain path turns about the
  // picked point instead.
  ExpectPoint(path().frame.origin, frame.origin, "rotated about the origin");

  command(cmd::kUndo);
  holdKey('Y', true);
  // A is at (200, 300) and B at (200, 200), so the mouse goes to (200, 100). That is 200 pixels
  // from A instead of 100, a factor of 2, and the held Y key keeps it to the height.
  const Pixel a = pixelOf(path().segment(1).p1), b = pixelOf(path().segment(2).p1);
  // B picked, A its reference: the mouse twice as far from A doubles the height only.
  drag(b, {a.x, a.y + 2 * (b.y - a.y)}, MK_CONTROL | MK_SHIFT);
  holdKey('Y', false);
  EXPECT_NEAR(path().frame.height, 2 * frame.height, 1e-3);
  EXPECT_NEAR(path().frame.width, frame.width, kTolerance);
  ExpectPoint(path().frame.origin, frame.origin, "scaled from the origin");
}

TEST_F(ToolsTest, TheSubPathToolMovesOnlyThePickedSubPath) {
  addPath({pageAt({100, 100}), pageAt({200, 100}), pageAt({150, 50})}, true);
  // A second sub-path appended to the same object.
  draw(kLineTool, {100, 300}, {200, 300}, MK_CONTROL);
  // The triangle is closed, so the Ctrl line starts a sub-path of its own at the press: segments 1
  // to 4 are the triangle, 5 and 6 the line.
  ASSERT_EQ(KindsOf(path()), "MLLZML");
  choose(kSubPathTool);
  drag({200, 300}, {220, 350});
  // The point picked is the line's end, dragged by 20 and 50 pixels. Its start moves by the same
  // amount, from (100, 300) to (120, 350).
  ExpectPoint(path().segment(5).p1, pageAt({120, 350}), "the picked sub-path moved");
  ExpectPoint(path().segment(6).p1, pageAt({220, 350}), "the picked sub-path moved");
  ExpectPoint(path().segment(1).p1, pageAt({100, 100}), "the other stays");
  ExpectPoint(path().segment(2).p1, pageAt({200, 100}), "the other stays");
}

// AppendEnginePath takes the path built in the engine and adds it behind the segments already in a
// PathBlock. It works on a local path here, so the document plays no part.
TEST_F(ToolsTest, AnEngineOutlineIsCopiedWholeOrNotAtAll) {
  const int16_t e = state().engine;
  PathBlock path;
  path.count = 3;
  path.segment(1) = MakeSegment(kMoveTo, {1, 1});
  path.segment(2) = MakeSegment(kLineTo, {2, 2});
  path.segment(3) = MakeSegment(kClosePath);
  const PathBlock before = path;
  VX_NEWPATH(e);
  VX_MOVETO(e, 0, 0);
  // With the move this makes kMaxSegments segments, which would fill an empty path; it is the
  // three already there that make it too long. y alternates between 0 and 1.
  for (int i = 1; i < kMaxSegments; ++i) VX_LINETO(e, i, i % 2);
  EXPECT_FALSE(AppendEnginePath(e, path)) << "3 + 255 segments do not fit";
  EXPECT_TRUE(SamePath(path, before)) << "and nothing of them was copied";
  VX_NEWPATH(e);
  VX_MOVETO(e, 5, 5);
  VX_LINETO(e, 5, 5);  // goes nowhere
  VX_CURVETO(e, 6, 6, 7, 7, 8, 5);
  VX_CLOSEPATH(e);
  ASSERT_TRUE(AppendEnginePath(e, path));
  // The line to the point where it already stood is left out, so after the first three segments
  // come just the move, the curve and the close.
  EXPECT_EQ(KindsOf(path), "MLZMCZ");
  // Segment 5 is the curve: three old segments, the new move as 4, then the curve.
  ExpectPoint(path.segment(5).p3, {8, 5}, "the curve's end");
  // Empties the engine's path again so that nothing of this test is left in it.
  VX_NEWPATH(e);
}

// ---- Drags cut short ----------------------------------------------------------------

TEST_F(ToolsTest, ALostCaptureOrAPaintMidDragLeavesTheWorkFileByteIdentical) {
  addPath({pageAt({100, 100}), pageAt({200, 100})});
  for (const int tool : {kLineTool, kCircleTool, kArrowTool}) {
    SCOPED_TRACE(tool);
    // The state before the drag is copied for each tool: object, count, file bytes and kind of
    // undo record. All four must be found again after the drag is cut short.
    const ObjectRecord object = doc().object;
    const uint32_t count = ObjectCount(doc());
    const std::vector<char> bytes = workBytes();
    const uint16_t undo = doc().undo.kind;
    choose(tool);
    // The press is on the end of the line, so the Arrow has a point to pick up while the other two
    // tools start a new shape there.
    press({200, 100});
    moveTo({260, 160});
    RepaintAll(state());
    session.pumpUntilIdle();
    moveTo({300, 200});
    // Neither the moves nor the paint may write to the work file; a drag that is cancelled later
    // could otherwise leave a half-made object behind.
    EXPECT_EQ(workBytes(), bytes) << "a paint in the middle";
    session.loseCapture();
    session.pumpUntilIdle();
    EXPECT_FALSE(state().tools.tracking);
    EXPECT_EQ(GetCapture(), HWND{});
    RECT clip;
    GetClipCursor(&clip);
    EXPECT_EQ(clip.left, 0) << "the cursor is free";
    // The button still comes up after the capture is gone. That late release must not finish the
    // cancelled drag.
    release({300, 200});
    EXPECT_EQ(workBytes(), bytes);
    EXPECT_EQ(ObjectCount(doc()), count);
    EXPECT_TRUE(SameObject(doc().object, object));
    EXPECT_EQ(doc().undo.kind, undo) << "the undo record is the one before the drag";
  }
  // A paint alone does not stop the drag.
  choose(kLineTool);
  press({300, 300});
  moveTo({320, 320});
  RepaintAll(state());
  session.pumpUntilIdle();
  moveTo({350, 300});
  release({350, 300});
  // The line from the set-up and the one just drawn: the three cancelled drags added nothing.
  ASSERT_EQ(ObjectCount(doc()), 2u);
  ExpectPoint(path().segment(2).p1, pageAt({350, 300}), "drawn to the release");
}

TEST_F(ToolsTest, AModalBoxInTheMiddleOfADragCancelsIt) {
  choose(kSquareTool);
  press({300, 300});
  moveTo({350, 350});
  // The answer is queued first because MessageBox does not return until the box is closed.
  session.answerMessageBox(IDOK);
  MessageBox(state().windows.main, "text", "caption", MB_OK);
  session.pumpUntilIdle();
  EXPECT_FALSE(state().tools.tracking);
  release({350, 350});
  // The release comes after the box has ended the drag, so it must not make the Square.
  EXPECT_EQ(ObjectCount(doc()), 0u);
}

// ---- The Lasso ----------------------------------------------------------------------

TEST_F(ToolsTest, ALassoMovesOnlyThePointsInsideItAndUndoMovesThemBack) {
  // Two lines whose right ends lie inside the lasso, and a Square with one corner in it.
  addPath({pageAt({100, 100}), pageAt({300, 100})});
  addPath({pageAt({100, 200}), pageAt({300, 200})});
  // The corners are at x 280 and 400, y 300 and 400. The lasso below covers x 250 to 350 and y 50
  // to 320, so of the four just the upper left one, (280, 300), is inside.
  draw(kSquareTool, {280, 300}, {400, 400});
  const BoxFrame frame = path().frame;
  choose(kLassoTool);
  drag({250, 50}, {350, 320});
  ASSERT_TRUE(HasLassoRegion(doc()));
  // The lasso's region is itself kept as an object, the fourth here, and it is the current one.
  // That is why path() below is the region's outline.
  ASSERT_EQ(ObjectCount(doc()), 4u);
  EXPECT_EQ(state().view.tool, kLassoTool);

  // Drag the region by its corner C.
  const Pixel corner = pixelOf(path().segment(3).p1);
  drag(corner, {corner.x + 30, corner.y + 20});
  const Point shift{pageAt({130, 120}).x - pageAt({100, 100}).x, pageAt({130, 120}).y - pageAt({100, 100}).y};
  // The lines and the Square are not current now, so they are read from the document by number,
  // counting from 1.
  ObjectRecord o;
  ASSERT_TRUE(ReadObject(doc(), 1, o));
  ExpectPoint(o.path.segment(1).p1, pageAt({100, 100}), "outside: stays");
  // The point at (300, 100) moves by the drag of 30 and 20 pixels to (330, 120), while the line's
  // other end at x 100 is outside and stays.
  ExpectPoint(o.path.segment(2).p1, pageAt({330, 120}), "inside: moved");
  ASSERT_TRUE(ReadObject(doc(), 2, o));
  ExpectPoint(o.path.segment(2).p1, pageAt({330, 220}), "inside: moved");
  ASSERT_TRUE(ReadObject(doc(), 3, o));
  ExpectPoint(o.path.frame.origin, {frame.origin.x + shift.x, frame.origin.y + shift.y},
              "the Square moves whole, its frame in step");
  ExpectPoint(o.path.segment(1).p1, o.path.frame.origin, "A is the frame's origin");

  // One Undo takes back the changes in all three objects together.
  command(cmd::kUndo);
  ASSERT_TRUE(ReadObject(doc(), 1, o));
  ExpectPoint(o.path.segment(2).p1, pageAt({300, 100}), "moved back");
  ASSERT_TRUE(ReadObject(doc(), 2, o));
  ExpectPoint(o.path.segment(2).p1, pageAt({300, 200}), "moved back");
  ASSERT_TRUE(ReadObject(doc(), 3, o));
  ExpectPoint(o.path.frame.origin, frame.origin, "the frame moved back");
  ExpectPoint(o.path.segment(1).p1, frame.origin, "and the corners with it");

  // Another tool drops the region.
  choose(kArrowTool);
  // The region goes with the change of tool, which leaves the two lines and the Square.
  EXPECT_EQ(ObjectCount(doc()), 3u);
}

TEST_F(ToolsTest, ALassoListThatCannotBeWrittenCancelsTheLasso) {
  addPath({pageAt({100, 100}), pageAt({300, 100})});
  std::vector<std::string> announced;
  onDialog("ANNOUNCE", [&](HWND dialog) {
    announced.push_back(text(dialog, resources::kMessageText));
    click(dialog, IDOK);
  });
  // With the spare file closed and its handle marked HFILE_ERROR, the list of points in the lasso
  // has nowhere to be written. The mark also keeps the closed handle from being used again.
  _lclose(doc().spare.file);
  doc().spare.file = HFILE_ERROR;
  choose(kLassoTool);
  drag({50, 50}, {350, 150});
  EXPECT_FALSE(HasLassoRegion(doc()));
  EXPECT_EQ(ObjectCount(doc()), 1u);
  // Comparing the whole list checks the text and also that the message came exactly once.
  EXPECT_EQ(announced, std::vector<std::string>{"Lasso Failed"});
}

// ---- CharPath -----------------------------------------------------------------------

class CharPathTest : public ToolsTest {
 protected:
  // Answers BTNBOX with its preset choice and TYPEBOXXY with the text in Liberation Sans.
  void script(const std::string& text) {
    // The handlers must be in place before the press, since the tool opens its boxes while it
    // handles the click.
    onDialog("BTNBOX", [this](HWND d) {
      EXPECT_EQ(caption(d), "Path Type To Use");
      click(d, IDOK);
    });
    // text is captured by value because the handler runs after script() has returned. It hides the
    // method of the same name, which is why that one is called through this.
    onDialog("TYPEBOXXY", [this, text](HWND d) {
      EXPECT_EQ(this->text(d, ids::kTextEdit), "Enter Text");
      EXPECT_EQ(this->text(d, ids::kWidthValue), "144");
      EXPECT_EQ(this->text(d, ids::kRotateValue), "0.0");
      // A start index of -1 searches the list from its beginning. CB_ERR means the font is not
      // there, and the ASSERT then leaves the handler before it picks anything.
      const LRESULT font = SendDlgItemMessage(d, ids::kFontCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>("Liberation Sans"));
      ASSERT_NE(font, CB_ERR);
      chooseCombo(d, ids::kFontCombo, static_cast<int>(font));
      SetDlgItemText(d, ids::kTextEdit, text.c_str());
      click(d, IDOK);
    });
  }
  // The objects CharPath makes of text clicked at page point p.
  std::vector<ObjectRecord> charPath(const std::string& text, Pixel p) {
    // Starting from an empty document lets the loop below take objects 1 to the count as the
    // letters of this click, one per number.
    RemoveAll();
    script(text);
    choose(kCharPathTool);
    press(p);
    release(p);
    std::vector<ObjectRecord> made;
    for (uint32_t i = 1; i <= ObjectCount(doc()); ++i) {
      ObjectRecord o;
      EXPECT_TRUE(ReadObject(doc(), i, o));
      made.push_back(o);
    }
    return made;
  }
  void RemoveAll() {
    while (ObjectCount(doc()) > 0) RemoveObject(doc(), ObjectCount(doc()));
  }
};

// Liberation Sans has Arial's metrics: "A" advances 1366 of 2048 units per em.
constexpr double kAdvanceA = 144.0 * 1366 / 2048;

TEST_F(CharPathTest, TextMakesOneObjectPerCharacterEachAtTheAdvanceOfThoseBefore) {
  const Pixel at{150, 300};
  // A and B are first made alone at the same click point. They serve as the reference outlines for
  // the two letters of AB.
  const std::vector<ObjectRecord> a = charPath("A", at), b = charPath("B", at), ab = charPath("AB", at);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  ASSERT_EQ(ab.size(), 2u);
  // Each letter is the outline it has alone, the second moved on by the first's advance
  // (the engine keeps advances in 64ths of a pixel of its raster size).
  const auto expectMoved = [](const PathBlock& letter, const PathBlock& alone, double dx, const char* what) {
    ASSERT_EQ(letter.count, alone.count) << what;
    // More than 4 segments shows that real letter outlines came back and not something empty or a
    // bare box.
    ASSERT_GT(letter.count, 4) << what;
    EXPECT_EQ(KindsOf(letter), KindsOf(alone)) << what;
    for (int i = 1; i <= letter.count; ++i) {
      // A closing segment holds no point, so there is nothing to compare in it.
      if (alone.segment(i).kind == kClosePath) continue;
      EXPECT_NEAR(letter.segment(i).p1.x, alone.segment(i).p1.x + dx, 0.005) << what << " " << i;
      EXPECT_NEAR(letter.segment(i).p1.y, alone.segment(i).p1.y, 1e-6) << what << " " << i;
    }
  };
  expectMoved(ab[0].path, a[0].path, 0, "A where the click was");
  // The advance comes to 144 * 1366 / 2048, about 96.05 points, so the B of AB lies that far to
  // the right of the B made alone.
  expectMoved(ab[1].path, b[0].path, kAdvanceA, "B at A's advance");
  EXPECT_EQ(ab[1].strokeType, 1);
  EXPECT_EQ(ab[1].path.kind, kPlainPath);
  EXPECT_EQ(doc().current, 2u) << "the last letter is current";
  EXPECT_EQ(state().view.tool, kArrowTool);
  EXPECT_TRUE(doc().modified);
  // Here the grayed bit must be set: Undo is not offered, unlike after the shape tools.
  EXPECT_NE(menuState(cmd::kUndo) & MF_GRAYED, 0u) << "CharPath leaves no undo record";
}

TEST_F(CharPathTest, ACharacterLeavingThePageIsDropped) {
  const PageSize page = DisplayedPageSize(doc().page.orientation, doc().page.sizeX, doc().page.sizeY);
  // "A" fits before the right edge, "B" after it would not.
  const Pixel at = pixelOf({page.width - kAdvanceA - 20, 300});
  // The click leaves room for one advance and 20 points. A needs about 96 of those 116 points, and
  // B would start 20 points from the edge and run over it.
  const std::vector<ObjectRecord> made = charPath("AB", at);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LT(BoundsOfPoints(made[0].path).maxX, page.width);
  // Nothing at all on the page: no object, no change.
  doc().modified = false;
  // With 5 points left, A does not fit either. The flag cleared above must then stay false, since
  // nothing was added.
  EXPECT_TRUE(charPath("AB", pixelOf({page.width - 5, 300})).empty());
  EXPECT_FALSE(doc().modified);
}

// Cancel in the first box ends the tool at once, so the second box gets no handler here.
TEST_F(CharPathTest, CancelMakesNothingAndHandsBackToTheArrow) {
  onDialog("BTNBOX", [this](HWND d) { click(d, IDCANCEL); });
  choose(kCharPathTool);
  press({200, 200});
  release({200, 200});
  EXPECT_EQ(ObjectCount(doc()), 0u);
  EXPECT_EQ(state().view.tool, kArrowTool);
}


TEST_F(CharPathTest, AShapeFileBecomesAnObjectFittedToThePointSizeAtTheClick) {
  PathBlock shape;
  MakeDefaultShape(shape);  // the square of a 1000-point page
  const std::string file = folder.path() + "/square.geo";
  ASSERT_TRUE(SaveShapeFile(file.c_str(), shape, kShapePageSide, kShapePageSide));
  const std::string other = folder.path() + "/other.geo";
  // The unnamed stream is closed at the end of the statement, so the text is on disk before the
  // tool opens the file.
  std::ofstream(other) << "not a shape";
  std::vector<std::string> announced;
  onDialog("ANNOUNCE", [&](HWND d) {
    announced.push_back(text(d, resources::kMessageText));
    click(d, IDOK);
  });
  // The second choice takes the shape file way through the tool; OK alone would keep the preset,
  // which leads to the text box.
  onDialog("BTNBOX", [this](HWND d) {
    click(d, resources::kSecondChoice);
    click(d, IDOK);
  });
  onDialog("REALSCROLLER", [this](HWND d) {
    EXPECT_EQ(caption(d), "Enter PointSize");
    click(d, IDOK);  // 144
  });
  const Pixel at{200, 300};
  // The file name is queued before the press because the open dialog is answered while the click
  // is being handled.
  session.nextOpenFile(other);
  choose(kCharPathTool);
  press(at);
  release(at);
  EXPECT_EQ(ObjectCount(doc()), 0u);
  EXPECT_EQ(announced, std::vector<std::string>{"Not A Shape File"});

  session.nextOpenFile(file);
  choose(kCharPathTool);
  press(at);
  release(at);
  ASSERT_EQ(ObjectCount(doc()), 1u);
  const Point p = pageAt(at);
  EXPECT_EQ(KindsOf(path()), "MLLLZ");
  ExpectPoint(path().segment(1).p1, p, "the shape's corner at the click");
  // Segment 3 is the corner opposite the one at the click, so this checks the size in both
  // directions and that the shape grows up and to the right.
  ExpectPoint(path().segment(3).p1, {p.x + 144, p.y + 144}, "1000 points fitted to 144");
  EXPECT_NE(menuState(cmd::kUndo) & MF_GRAYED, 0u) << "no undo record";
  EXPECT_EQ(state().view.tool, kArrowTool);
}

// ---- The grid and TYPEBOXXY's bars -------------------------------------------------

// x goes to the nearer multiple of its step, y to the nearer multiple counted down from
// the page's top edge; the point is rounded first and a tie goes to the upper multiple.
TEST(SnapToGrid, EachAxisGoesToTheNearerMultipleOfItsStep) {
  // The height of the page in points, from which the y steps are counted. It is no multiple of
  // 100, so the case at y 700 tells counting from the top from counting from 0: 92 below goes to
  // 100 below, which is 692.
  constexpr double kTop = 792;
  struct Case {
    const char* name;
    Point p;
    // A step of 0 turns the grid off for that axis, and the coordinate is then not rounded to a
    // whole number either: 12.3 stays 12.3.
    int32_t stepX, stepY;
    Point snapped;
  };
  // A tie goes to the larger multiple on x, so -15 becomes -10. On y the larger one is the
  // distance from the top: 15 below becomes 20 below, which is lower on the page.
  const Case cases[] = {
      {"no grid", {12.3, 45.6}, 0, 0, {12.3, 45.6}},
      {"x alone", {12.3, 45.6}, 10, 0, {10, 45.6}},
      {"x nearer the multiple above", {17.2, 45.6}, 10, 0, {20, 45.6}},
      {"x rounded first: 14.6 is 15, a tie", {14.6, 0}, 10, 0, {20, 0}},
      {"x rounded first: 14.4 is 14", {14.4, 0}, 10, 0, {10, 0}},
      {"x below 0", {-12, 0}, 10, 0, {-10, 0}},
      {"x below 0, a tie", {-15, 0}, 10, 0, {-10, 0}},
      {"y alone, 13 below the top", {3.3, kTop - 13}, 0, 12, {3.3, kTop - 12}},
      {"y a tie 15 below the top: 20 below", {0, kTop - 15}, 0, 10, {0, kTop - 20}},
      {"y on a page of no whole steps: 92 below the top", {0, 700}, 0, 100, {0, kTop - 100}},
      {"y above the page", {0, kTop + 4}, 0, 10, {0, kTop}},
      {"both grids at once", {26, kTop - 26}, 12, 5, {24, kTop - 25}},
  };
  for (const Case& c : cases) {
    const Point got = SnapToGrid(c.p, c.stepX, c.stepY, kTop);
    EXPECT_NEAR(got.x, c.snapped.x, kTolerance) << c.name;
    EXPECT_NEAR(got.y, c.snapped.y, kTolerance) << c.name;
  }
}

// Width and height step in whole points whatever the resolution, the angles by 1 and 10
// degrees or, at "High", by tenths; a thumb stands for points or for tenths of a degree.
TEST(TypeBoxXYSteps, SizesStepInPointsAnglesInDegreesOrTenthsAtHigh) {
  struct Step {
    XYValue which;
    double value;
    WORD code;
    // Read for the two thumb codes alone. The SB_ENDSCROLL case passes 1234 as well and must leave
    // the value at 7.
    int position;
    bool high;
    double expected;
  };
  // The cases also pin the limits. Sizes stay within 1 and 1000: 5 less 10 gives 1. A skew stops
  // at -89 and a rotation at 0 and 360: 359.95 plus a tenth gives 360. At "High" a page step is 1
  // degree and a line step 0.1, but sizes step by 1 and 10 points either way.
  const Step steps[] = {
      {XYValue::Width, 144, SB_LINEDOWN, 0, false, 145},
      {XYValue::Width, 144, SB_LINEDOWN, 0, true, 145},
      {XYValue::Height, 144, SB_PAGEUP, 0, true, 134},
      {XYValue::Height, 144, SB_PAGEDOWN, 0, false, 154},
      {XYValue::Width, 1000, SB_LINEDOWN, 0, false, 1000},
      {XYValue::Height, 5, SB_PAGEUP, 0, false, 1},
      {XYValue::Width, 144, SB_THUMBTRACK, 250, false, 250},
      {XYValue::SkewX, 0, SB_LINEUP, 0, true, -0.1},
      {XYValue::SkewX, 0, SB_LINEUP, 0, false, -1},
      {XYValue::SkewY, 0, SB_PAGEDOWN, 0, true, 1},
      {XYValue::SkewY, 0, SB_PAGEDOWN, 0, false, 10},
      {XYValue::SkewX, -88.5, SB_PAGEUP, 0, false, -89},
      {XYValue::Rotate, 359.95, SB_LINEDOWN, 0, true, 360},
      {XYValue::Rotate, 0.05, SB_LINEUP, 0, true, 0},
      {XYValue::Rotate, 0, SB_THUMBPOSITION, 1234, false, 123.4},
      {XYValue::Rotate, 7, SB_ENDSCROLL, 1234, false, 7},
  };
  for (const Step& s : steps)
    EXPECT_NEAR(StepXYValue(s.which, s.value, s.code, s.position, s.high), s.expected, 1e-9)
        << static_cast<int>(s.which) << " from " << s.value << " by " << s.code;
  // Sizes are shown as whole points and angles with one decimal, both rounded.
  EXPECT_EQ(XYValueText(XYValue::Width, 144.4), "144");
  EXPECT_EQ(XYValueText(XYValue::Height, 99.5), "100");
  EXPECT_EQ(XYValueText(XYValue::SkewY, -12.34), "-12.3");
  // Rounded to one decimal this is zero, and it must be shown without the minus sign.
  EXPECT_EQ(XYValueText(XYValue::Rotate, -0.04), "0.0");
}

}  // namespace
